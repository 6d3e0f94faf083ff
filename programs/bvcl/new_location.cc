// Checking and making the directory of the next payables generation.
#include "programs/bvcl/new_location.h"

#include "lib/format/text.h"
#include "lib/records/layouts/ap_layouts.h"

namespace desk::programs::bvcl {

namespace {

std::string reason(const dos::IoStatus& status) {
  switch (status.code) {
    case dos::IoStatus::kBadDrive: return "NO SUCH DRIVE";
    case dos::IoStatus::kOutside: return "OUTSIDE ITS DRIVE";
    case dos::IoStatus::kBadName: return "NOT A VALID NAME";
    case dos::IoStatus::kExists: return "A FILE HAS THAT NAME";
    case dos::IoStatus::kNoSpace: return "DISK FULL";
    case dos::IoStatus::kDenied: return "ACCESS DENIED";
    default: return "DISK ERROR";
  }
}

}  // namespace

std::string data_path_refusal(const std::string& path) {
  const size_t room = static_cast<size_t>(records::ap_system_layout().field("data_path").length);
  if (path.size() <= room) return "";
  return "PATH " + path + " IS LONGER THAN " + std::to_string(room) + " CHARACTERS";
}

std::string make_location(dos::Drives& drives, const std::string& path) {
  // Each prefix ending before a separator names one level; the drive
  // ("C:") and the root ("\") are not made.
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '\\' && path[i] != '/') continue;
    const std::string level = path.substr(0, i);
    if (level.empty() || level.back() == ':' || drives.is_directory(level)) continue;
    const dos::IoStatus made = drives.make_directory(level);
    if (!made.ok() && !drives.is_directory(level)) return reason(made);
  }
  if (drives.is_directory(path)) return "";
  // Nothing to make ("X:"), yet no directory: the drive layer says why.
  const dos::IoStatus made = drives.make_directory(path);
  return made.ok() ? "" : reason(made);
}

bool same_location(dos::Drives& drives, const std::string& a, const std::string& b) {
  auto canonical = [&](const std::string& path, std::string* out) {
    std::string p = path.empty() ? "." : path;
    if (p.size() > 1 && (p.back() == '\\' || p.back() == '/') && p[p.size() - 2] != ':') p.pop_back();
    dos::DosPath resolved;
    if (!drives.resolve(p, &resolved).ok()) return false;
    *out = resolved.dos;
    return true;
  };
  std::string ca, cb;
  if (canonical(a, &ca) && canonical(b, &cb)) return ca == cb;
  return format::to_upper(a) == format::to_upper(b);
}

}  // namespace desk::programs::bvcl
