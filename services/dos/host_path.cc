// Lexical host-path helpers.
#include "services/dos/host_path.h"

namespace desk::dos {

// Breaks paths into their non-empty components and puts them back together in one spelling.
// parent_path() and base_name() normalise first and then cut at the last '/', so "/a//b/" gives
// "/a" and "b".
std::vector<std::string> split_path(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The last component has no '/' after it to push it: in "/a/b" the loop ends with "b" still in
  // cur.
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

std::string normalize_host_path(const std::string& path) {
  if (path.empty()) return path;
  bool absolute = path[0] == '/';
  std::string out = absolute ? "/" : "";
  for (const std::string& part : split_path(path)) {
    if (part == ".") continue;
    // An absolute path starts with its own "/", which must not be doubled before the first
    // component.
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
  }
  // A relative path made only of "." components leaves nothing: "./." becomes ".".
  if (out.empty()) out = ".";
  return out;
}

std::string parent_path(const std::string& path) {
  std::string p = normalize_host_path(path);
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string base_name(const std::string& path) {
  std::string p = normalize_host_path(path);
  if (p == "/") return "";
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (name.empty()) return dir;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace desk::dos
