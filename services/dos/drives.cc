// DOS drives and paths over host directories, confined to each drive root.
#include "services/dos/drives.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "services/dos/host_path.h"
#include "services/dos/wildcard.h"

namespace desk::dos {
namespace {

// The cast to unsigned char matters because toupper is undefined for negative values, and host
// names may hold bytes above 0x7F. parse, to_host and list all fold names through here, so they
// agree on which spellings are the same name.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

IoStatus fail(IoStatus::Code code, const std::string& path, const char* why) {
  return IoStatus::Error(code, path + ": " + why);
}

// A component DOS can name: allowed characters (and '.'), not only dots.
bool valid_component(const std::string& s, bool allow_wild) {
  if (s.empty()) return false;
  // Dots are accepted one by one below, so a name such as "..." would pass on characters alone;
  // this flag refuses it, while "A.B" clears it at the first letter.
  bool only_dots = true;
  for (char c : s) {
    if (c != '.') only_dots = false;
    if (c == '.' || dos_name_char(c)) continue;
    if (allow_wild && (c == '?' || c == '*')) continue;
    return false;
  }
  return !only_dots;
}

// The separator goes before each part but the first, so no parts give "C:\" and {DATA, X.D01}
// gives "C:\DATA\X.D01" with no doubled backslash.
std::string dos_text(char drive, const std::vector<std::string>& parts) {
  std::string s(1, drive);
  s += ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) s += '\\';
    s += parts[i];
  }
  return s;
}

}  // namespace

bool dos_name_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Bytes outside ASCII are refused before isalnum, whose answer for them would depend on the
  // locale.
  if (u >= 0x80) return false;
  if (std::isalnum(u)) return true;
  // strchr also finds the terminating NUL of its string, so '\0' has to be ruled out separately.
  return std::strchr("$%'-_@~`!(){}^#&", c) != nullptr && c != '\0';
}

Drives::Drives(Env& env, std::string data_root) : env_(env) {
  std::string root = normalize_host_path(data_root);
  drive('C').root = root;
  drive('A').root = join_path(join_path(root, "DRIVES"), "A");
  // on_demand lets ready() create the folder, and also makes ready() refuse it when it is a link.
  drive('A').on_demand = true;
  drive('B').root = join_path(join_path(root, "DRIVES"), "B");
  drive('B').on_demand = true;
}

IoStatus Drives::map_drive(char letter, const std::string& host_dir) {
  char d = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // This range check must come before drive(d), which indexes the 26-entry array with letter - 'A'
  // and checks nothing itself.
  if (d < 'A' || d > 'Z') return fail(IoStatus::kBadDrive, std::string(1, letter), "not a drive letter");
  // An empty root is the mark of an unmapped drive, so it cannot be accepted as a mapping.
  if (host_dir.empty()) return fail(IoStatus::kInvalid, std::string(1, d) + ":", "empty host directory");
  Drive& dr = drive(d);
  dr.root = normalize_host_path(host_dir);
  // A mapped folder is not created on use: if it is missing, ready() reports kBadDrive.
  dr.on_demand = false;
  // The old current directory was a path below the previous root and need not exist under the new
  // one.
  dr.cwd.clear();
  return IoStatus::Ok();
}

std::string Drives::drive_root(char letter) const {
  char d = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (d < 'A' || d > 'Z') return "";
  return drive(d).root;
}

// Works on the text alone and writes the outputs only on success. With C: current and its
// directory at DATA, "..\new\a.txt" starts as {DATA}, ".." empties it, and the result is {NEW,
// A.TXT}.
IoStatus Drives::parse(const std::string& path, bool allow_wild_last, char* out_drive,
                       std::vector<std::string>* parts) {
  if (path.empty()) return fail(IoStatus::kBadName, path, "empty path");
  // The message says "path" instead of quoting the argument, which keeps the NUL out of the error
  // text.
  if (path.find('\0') != std::string::npos) return fail(IoStatus::kBadName, "path", "holds a NUL");
  if (path[0] == '/') return fail(IoStatus::kOutside, path, "absolute host paths are not allowed");
  char d = current_;
  std::string rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    d = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    if (d < 'A' || d > 'Z') return fail(IoStatus::kBadDrive, path, "invalid drive");
    rest = path.substr(2);
  }
  if (drive(d).root.empty()) return fail(IoStatus::kBadDrive, path, "no such drive");
  std::vector<std::string> out;
  // Each drive has its own current directory: "A:X" starts from the one of A:, while "A:\X" starts
  // from the root.
  if (rest.empty() || !is_separator(rest[0])) out = drive(d).cwd;
  std::vector<std::string> comps;
  std::string cur;
  for (char c : rest) {
    if (is_separator(c)) {
      // Empty pieces are dropped, so doubled and trailing separators have no effect: "DATA\\SUB\"
      // gives DATA and SUB.
      if (!cur.empty()) comps.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) comps.push_back(cur);
  for (size_t i = 0; i < comps.size(); ++i) {
    const std::string& comp = comps[i];
    if (comp == ".") continue;
    if (comp == "..") {
      // Tested at every step, not on the final result: from the root, "DATA\..\..\DATA" is refused
      // although it would end inside the drive.
      if (out.empty()) return fail(IoStatus::kOutside, path, "leaves the drive root");
      out.pop_back();
      continue;
    }
    bool last = i + 1 == comps.size();
    if (!valid_component(comp, allow_wild_last && last))
      return fail(IoStatus::kBadName, path, "invalid file name");
    // Only checked names get here, so "." and ".." cannot reach the host path built by to_host.
    out.push_back(upper(comp));
  }
  *out_drive = d;
  *parts = std::move(out);
  return IoStatus::Ok();
}

IoStatus Drives::ready(char d) {
  Drive& dr = drive(d);
  if (dr.root.empty()) return fail(IoStatus::kBadDrive, std::string(1, d) + ":", "no such drive");
  // A diskette folder (DRIVES, DRIVES\A) lies below the data root, so like
  // any entry there it must not be a link: the operator chose the data root,
  // not where a link inside it points. Checked before anything is made.
  if (dr.on_demand && (env_.is_symlink(parent_path(dr.root)) || env_.is_symlink(dr.root)))
    return fail(IoStatus::kOutside, std::string(1, d) + ":", "drive folder is a link");
  if (env_.is_directory(dr.root)) return IoStatus::Ok();
  if (dr.on_demand) {
    // The parent, DRIVES, is made first because make_directory is asked for one level at a time;
    // it reports ok for a folder that exists, so using B: after A: works.
    IoStatus st = env_.make_directory(parent_path(dr.root));
    if (st.ok()) st = env_.make_directory(dr.root);
    // A failed creation falls through to the kBadDrive below, and the host's own error text is not
    // passed on.
    if (st.ok()) return st;
  }
  return fail(IoStatus::kBadDrive, std::string(1, d) + ":", "drive folder does not exist");
}

IoStatus Drives::to_host(char d, const std::vector<std::string>& parts, DosPath* out) {
  std::string host = drive(d).root;
  bool looking = true;  // false once a component is missing: the rest is new
  for (const std::string& part : parts) {
    std::string name = part;
    if (looking) {
      std::string exact = join_path(host, part);
      // is_symlink is asked as well, so that a link whose target is missing still counts as found
      // and is refused below instead of being treated as a new name.
      if (!env_.exists(exact) && !env_.is_symlink(exact)) {
        std::vector<std::string> names;
        bool found = false;
        if (env_.list_directory(host, &names).ok()) {
          // Sorting makes the choice between several spellings repeatable. It agrees with the
          // exact test above, since the all-upper-case spelling comes first in byte order.
          std::sort(names.begin(), names.end());
          for (const std::string& n : names) {
            if (upper(n) == part) {
              name = n;
              found = true;
              break;
            }
          }
        }
        // Nothing can exist below a missing component, so the remaining ones are appended in upper
        // case without asking the host.
        if (!found) looking = false;
      }
    }
    host = join_path(host, name);
    // Checked on the host's spelling and at every existing level, the last one included, before
    // the walk goes any deeper.
    if (looking && env_.is_symlink(host))
      return fail(IoStatus::kOutside, dos_text(d, parts), "leads through a link");
  }
  out->drive = d;
  out->parts = parts;
  out->dos = dos_text(d, parts);
  out->host = host;
  return IoStatus::Ok();
}

IoStatus Drives::resolve(const std::string& path, DosPath* out) {
  char d;
  std::vector<std::string> parts;
  IoStatus st = parse(path, false, &d, &parts);
  if (!st.ok()) return st;
  // Must run before to_host, so that a diskette folder exists when its contents are looked up.
  st = ready(d);
  if (!st.ok()) return st;
  return to_host(d, parts, out);
}

IoStatus Drives::directory_change(const std::string& path) {
  DosPath p;
  IoStatus st = resolve(path, &p);
  if (!st.ok()) return st;
  if (!env_.is_directory(p.host)) return fail(IoStatus::kNotFound, p.dos, "no such directory");
  // State changes only here, after every check has passed. For a bare "A:" parse returns A:'s own
  // current directory, so just the current drive changes.
  current_ = p.drive;
  drive(p.drive).cwd = p.parts;
  return IoStatus::Ok();
}

std::string Drives::current_directory() const { return dos_text(current_, drive(current_).cwd); }

bool Drives::exists(const std::string& path) {
  DosPath p;
  return resolve(path, &p).ok() && env_.exists(p.host);
}

bool Drives::is_directory(const std::string& path) {
  DosPath p;
  return resolve(path, &p).ok() && env_.is_directory(p.host);
}

IoStatus Drives::open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) {
  DosPath p;
  IoStatus st = resolve(path, &p);
  if (!st.ok()) return st;
  // No parts means the drive root itself, which has no file name to open.
  if (p.parts.empty()) return fail(IoStatus::kInvalid, p.dos, "is a directory");
  return env_.open(p.host, mode, out);
}

IoStatus Drives::file_delete(const std::string& path) {
  DosPath p;
  IoStatus st = resolve(path, &p);
  if (!st.ok()) return st;
  if (env_.is_directory(p.host)) return fail(IoStatus::kInvalid, p.dos, "is a directory");
  if (!env_.exists(p.host)) return fail(IoStatus::kNotFound, p.dos, "file not found");
  return env_.remove(p.host);
}

IoStatus Drives::file_rename(const std::string& from, const std::string& to) {
  DosPath f, t;
  IoStatus st = resolve(from, &f);
  if (!st.ok()) return st;
  st = resolve(to, &t);
  if (!st.ok()) return st;
  if (f.drive != t.drive) return fail(IoStatus::kInvalid, t.dos, "rename across drives");
  if (f.parts.empty() || t.parts.empty()) return fail(IoStatus::kInvalid, t.dos, "cannot rename a root");
  if (!env_.exists(f.host)) return fail(IoStatus::kNotFound, f.dos, "file not found");
  // Must precede the exists test: renaming "a.txt" to "A.TXT" resolves both to one host entry,
  // which would otherwise be reported as taken.
  if (f.host == t.host) return IoStatus::Ok();  // the same entry (perhaps in another case)
  // Env::rename replaces an existing target, so this test is what makes a taken name an error.
  if (env_.exists(t.host)) return fail(IoStatus::kExists, t.dos, "file exists");
  return env_.rename(f.host, t.host);
}

IoStatus Drives::file_copy(const std::string& from, const std::string& to) {
  DosPath f, t;
  IoStatus st = resolve(from, &f);
  if (!st.ok()) return st;
  st = resolve(to, &t);
  if (!st.ok()) return st;
  if (env_.is_directory(f.host)) return fail(IoStatus::kInvalid, f.dos, "is a directory");
  if (!env_.exists(f.host)) return fail(IoStatus::kNotFound, f.dos, "file not found");
  if (env_.is_directory(t.host)) {
    std::vector<std::string> parts = t.parts;
    // The source has at least one part here, because a drive root is a directory and was refused
    // above.
    parts.push_back(f.parts.back());
    // Going through to_host again applies the case-insensitive lookup and the link check to the
    // added name too.
    st = to_host(t.drive, parts, &t);
    if (!st.ok()) return st;
  }
  if (t.parts.empty()) return fail(IoStatus::kInvalid, t.dos, "is a directory");
  // Compared after the directory case is settled, so copying C:\A.TXT to "C:\" is caught as well.
  if (f.host == t.host) return fail(IoStatus::kInvalid, t.dos, "a file cannot be copied onto itself");
  // The target directory may itself hold a subdirectory with the source's name.
  if (env_.is_directory(t.host)) return fail(IoStatus::kInvalid, t.dos, "is a directory");

  std::unique_ptr<File> in;
  st = env_.open(f.host, OpenMode::kRead, &in);
  if (!st.ok()) return st;
  std::string dir = parent_path(t.host);
  if (!env_.is_directory(dir)) return fail(IoStatus::kNotFound, t.dos, "no such directory");

  // Write beside the target, then rename over it: the old target stays
  // whole until the new one is complete and durable.
  std::unique_ptr<File> out;
  std::string tmp;
  // kCreateNew never takes over an existing file, so a clash moves on to the next number and any
  // other error ends the copy. With all 100 names taken, the last kExists is returned.
  for (int i = 0; i < 100 && !out; ++i) {
    tmp = join_path(dir, "~COPY" + std::to_string(i) + ".$$$");
    st = env_.open(tmp, OpenMode::kCreateNew, &out);
    if (!st.ok() && st.code != IoStatus::kExists) return st;
  }
  if (!out) return st;
  std::vector<char> buf(1 << 16);
  uint64_t offset = 0;
  for (;;) {
    size_t got = 0;
    st = in->read(offset, buf.size(), buf.data(), &got);
    // Reading nothing with an ok status is the end of the file; st then stays ok and lets the sync
    // and rename go ahead.
    if (!st.ok() || got == 0) break;
    st = out->write(offset, buf.data(), got);
    if (!st.ok()) break;
    offset += got;
  }
  if (st.ok()) st = out->sync();
  // The temporary file is closed before it is renamed or removed.
  out.reset();
  if (st.ok()) st = env_.rename(tmp, t.host);
  if (!st.ok()) {
    (void)env_.remove(tmp);
    return st;
  }
  // The rename itself is durable only once the directory has been synced.
  return env_.sync_directory(dir);
}

IoStatus Drives::make_directory(const std::string& path) {
  DosPath p;
  IoStatus st = resolve(path, &p);
  if (!st.ok()) return st;
  if (p.parts.empty() || env_.exists(p.host)) return fail(IoStatus::kExists, p.dos, "exists");
  if (!env_.is_directory(parent_path(p.host)))
    return fail(IoStatus::kNotFound, p.dos, "parent directory not found");
  return env_.make_directory(p.host);
}

IoStatus Drives::remove_directory(const std::string& path) {
  DosPath p;
  IoStatus st = resolve(path, &p);
  if (!st.ok()) return st;
  if (p.parts.empty()) return fail(IoStatus::kDenied, p.dos, "cannot remove a drive root");
  if (!env_.is_directory(p.host)) return fail(IoStatus::kNotFound, p.dos, "no such directory");
  const std::vector<std::string>& cwd = drive(p.drive).cwd;
  // Refuses the current directory and its ancestors: with DATA\SUB current, neither DATA nor
  // DATA\SUB can go. The size test comes first because std::equal reads as many elements from cwd
  // as parts has.
  if (cwd.size() >= p.parts.size() && std::equal(p.parts.begin(), p.parts.end(), cwd.begin()))
    return fail(IoStatus::kDenied, p.dos, "is the current directory");
  return env_.remove(p.host);
}

IoStatus Drives::list(const std::string& pattern_path, std::vector<DirEntry>* out) {
  out->clear();
  char d;
  std::vector<std::string> parts;
  // parse refuses an empty path, so an empty pattern is turned into ".", the current directory.
  IoStatus st = parse(pattern_path.empty() ? "." : pattern_path, true, &d, &parts);
  if (!st.ok()) return st;
  st = ready(d);
  if (!st.ok()) return st;
  std::string pattern = "*.*";
  if (!parts.empty() && has_wildcards(parts.back())) {
    pattern = parts.back();
    parts.pop_back();
  } else if (!parts.empty()) {
    DosPath whole;
    // A path without wildcards may name a directory or a single entry, and only the host can tell
    // which.
    st = to_host(d, parts, &whole);
    if (!st.ok()) return st;
    if (!env_.is_directory(whole.host)) {
      pattern = parts.back();  // one plain name: list it when it is there
      parts.pop_back();
    }
  }
  DosPath dir;
  st = to_host(d, parts, &dir);
  if (!st.ok()) return st;
  if (!env_.is_directory(dir.host)) return fail(IoStatus::kNotFound, dir.dos, "no such directory");
  std::vector<std::string> names;
  st = env_.list_directory(dir.host, &names);
  if (!st.ok()) return st;
  // Host entries differing only in case show as one DOS name: the one a
  // lookup of that name uses (the first in byte order, see to_host), or
  // none when that one is hidden, so the listing never shows a file that
  // opening its name would not reach.
  std::sort(names.begin(), names.end());
  std::set<std::string> seen;
  for (const std::string& n : names) {
    std::string dos_name = upper(n);
    // The name is claimed before the filters below. If "A.TXT" is a link and "a.txt" a file, the
    // link takes the name and is hidden, and the file is then skipped as a duplicate.
    if (!seen.insert(dos_name).second) continue;
    if (n.empty() || n[0] == '.' || !valid_component(n, false)) continue;
    std::string host = join_path(dir.host, n);
    if (env_.is_symlink(host)) continue;
    if (!dos_match(pattern, dos_name)) continue;
    DirEntry e;
    e.name = dos_name;
    e.is_directory = env_.is_directory(host);
    if (!e.is_directory) {
      std::unique_ptr<File> f;
      // A file that cannot be opened is still listed, with its size left at 0.
      if (env_.open(host, OpenMode::kRead, &f).ok()) (void)f->size(&e.size);
    }
    out->push_back(e);
  }
  // Host order is not DOS order: "C" sorts before "b" in bytes, but the names shown are B and C.
  std::sort(out->begin(), out->end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return IoStatus::Ok();
}

}  // namespace desk::dos
