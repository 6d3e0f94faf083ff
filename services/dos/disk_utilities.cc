// The formatter, the backup program and the restore program.
//
// Write ordering of a backup (what a crash at any point leaves):
//  1. A new set first removes the old control file (directory synced), so
//     from then on the drive holds no set a restore would take.
//  2. Each file is copied to a temporary name in its directory on the set
//     drive, synced, read back against the checksum of what was read from
//     the source, and renamed to its name.
//  3. The control file is written last, through a temporary name, synced
//     and renamed; only then does the set exist. An appending backup keeps
//     the old control file until step 3 replaces it; a file it replaced in
//     step 2 then no longer matches the old list, so a crash leaves a set a
//     restore refuses rather than a mix.
//
// Write ordering of a restore:
//  1. The whole set is checked first (every file present, its size and
//     checksum), and no target may be in use. Any fault refuses the
//     restore; nothing is written.
//  2. Each file to restore is copied to a temporary name in its target
//     directory, its checksum compared again while copying, and synced.
//     A failure removes every temporary file made: nothing restored.
//  3. Only when every file is staged are they renamed over their targets,
//     one by one (a rename replaces atomically), and each directory synced.
// So each target is at every moment its old bytes or the new ones, whole and
// synced; a crash in step 3 leaves some files old and some new, never a
// part file under a data file's name. Temporary files a crash left behind
// ("~RST*.$$$") are removed by the next restore into that directory.
#include "services/dos/disk_utilities.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "services/dos/host_path.h"
#include "services/dos/wildcard.h"

namespace desk::dos {
namespace {

constexpr size_t kChunk = 1 << 16;
constexpr const char* kBackupTempPrefix = "~BAK";
constexpr const char* kRestoreTempPrefix = "~RST";
constexpr const char* kRestoreTempPattern = "~RST*.$$$";

UtilityResult failed(std::string message) {
  UtilityResult r;
  r.rc = kUtilityFailed;
  r.message = std::move(message);
  return r;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> split_words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The drive letter of a token "X:" or "X:/opt...", and the rest after ':'.
bool drive_token(const std::string& token, char* letter, std::string* rest) {
  if (token.size() < 2 || token[1] != ':' || !std::isalpha(static_cast<unsigned char>(token[0])))
    return false;
  *letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
  *rest = token.substr(2);
  return true;
}

// Options of the form "/X" or "/X:n", several per word ("/N:9/T:80").
// false when a word holds something that is not an option.
bool collect_options(const std::string& text, std::vector<std::string>* out) {
  if (text.empty()) return true;
  if (text[0] != '/') return false;
  std::string cur;
  for (size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '/') {
      if (cur.empty()) return false;
      out->push_back(upper(cur));
      cur.clear();
    } else {
      cur += text[i];
    }
  }
  return true;
}

bool digits_after(const std::string& option, const std::string& head) {
  if (option.rfind(head, 0) != 0 || option.size() == head.size()) return false;
  return option.find_first_not_of("0123456789", head.size()) == std::string::npos;
}

std::string drive_text(char letter) { return std::string(1, letter) + ":"; }

std::string join_dos(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

std::vector<std::string> split_dos(const std::string& path) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : path) {
    if (c == '\\') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Copies host file `from` into a new temporary file in host directory
// `dir` (prefix + number + ".$$$"), synced; *size and *hex describe the
// bytes copied. On failure no temporary file is left.
IoStatus copy_to_temp(Env& env, const std::string& from, const std::string& dir, const char* prefix,
                      std::string* tmp, uint64_t* size, std::string* hex) {
  std::unique_ptr<File> in;
  IoStatus st = env.open(from, OpenMode::kRead, &in);
  if (!st.ok()) return st;
  std::unique_ptr<File> out;
  for (int i = 0; i < 1000 && !out; ++i) {
    *tmp = join_path(dir, std::string(prefix) + std::to_string(i) + ".$$$");
    st = env.open(*tmp, OpenMode::kCreateNew, &out);
    if (!st.ok() && st.code != IoStatus::kExists) return st;
  }
  if (!out) return st;
  Sha256 h;
  std::string buf(kChunk, '\0');
  uint64_t offset = 0;
  for (;;) {
    size_t got = 0;
    st = in->read(offset, buf.size(), buf.data(), &got);
    if (!st.ok() || got == 0) break;
    h.update(buf.data(), got);
    st = out->write(offset, buf.data(), got);
    if (!st.ok()) break;
    offset += got;
  }
  if (st.ok()) st = out->sync();
  out.reset();
  if (!st.ok()) {
    (void)env.remove(*tmp);
    return st;
  }
  *size = offset;
  *hex = h.hex();
  return IoStatus::Ok();
}

// Makes every missing directory of parts on a drive.
IoStatus make_directories(Drives& drives, char letter, const std::vector<std::string>& parts) {
  std::string path = drive_text(letter) + "\\";
  for (const std::string& p : parts) {
    path += p;
    if (!drives.is_directory(path)) {
      IoStatus st = drives.make_directory(path);
      if (!st.ok()) return st;
    }
    path += '\\';
  }
  return IoStatus::Ok();
}

// Removes everything below a host directory; links are removed, not followed.
IoStatus remove_contents(Env& env, const std::string& dir) {
  std::vector<std::string> names;
  IoStatus st = env.list_directory(dir, &names);
  if (!st.ok()) return st;
  for (const std::string& n : names) {
    if (n == "." || n == "..") continue;
    std::string p = join_path(dir, n);
    if (!env.is_symlink(p) && env.is_directory(p)) {
      st = remove_contents(env, p);
      if (!st.ok()) return st;
    }
    st = env.remove(p);
    if (!st.ok()) return st;
  }
  return env.sync_directory(dir);
}

}  // namespace

DiskUtilities::DiskUtilities(Drives& drives, std::function<void(const std::string&)> settle)
    : drives_(drives), settle_(std::move(settle)) {}

bool DiskUtilities::is_data_drive(char letter) const {
  char d = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (d == 'C') return true;
  const std::string data = drives_.drive_root('C');
  const std::string root = drives_.drive_root(d);
  if (root.empty() || data.empty()) return false;
  auto inside = [](const std::string& path, const std::string& dir) {
    return dir == "/" ? path != "/" : path.rfind(dir + "/", 0) == 0;
  };
  if (root == data || inside(data, root)) return true;
  if (!inside(root, data)) return false;
  const std::string drives_dir = join_path(data, "DRIVES");
  for (const char* folder : {"A", "B"}) {
    const std::string diskette = join_path(drives_dir, folder);
    if (root == diskette || inside(root, diskette)) return false;
  }
  return true;
}

bool DiskUtilities::in_use(const std::string& dos_path) {
  DosPath p;
  if (!drives_.resolve(dos_path, &p).ok()) return false;
  Env& env = drives_.env();
  if (env.exists(p.host + kSideFileSuffix) && settle_) settle_(dos_path);
  return env.exists(p.host + kSideFileSuffix);
}

// --- the formatter ----------------------------------------------------------

UtilityResult DiskUtilities::format(const std::string& arguments) {
  std::vector<std::string> words = split_words(arguments);
  char letter = 0;
  std::string rest;
  if (words.empty() || !drive_token(words[0], &letter, &rest))
    return failed("REQUIRED PARAMETER MISSING - DRIVE");
  std::vector<std::string> options;
  bool well_formed = collect_options(rest, &options);
  for (size_t i = 1; i < words.size() && well_formed; ++i)
    well_formed = collect_options(words[i], &options);
  if (!well_formed) return failed("INVALID PARAMETER - " + upper(arguments));
  for (const std::string& o : options) {
    bool known = o == "1" || o == "4" || o == "8" || o == "B" || o == "S" || o == "V" ||
                 digits_after(o, "N:") || digits_after(o, "T:") || digits_after(o, "F:");
    if (!known) return failed("INVALID PARAMETER - /" + o);
  }
  if (!drives_.is_directory(drive_text(letter) + "\\"))
    return failed("INVALID DRIVE SPECIFICATION " + drive_text(letter));
  if (is_data_drive(letter))
    return failed("DRIVE " + drive_text(letter) + " HOLDS THE DATA FILES - NOT FORMATTED");

  Env& env = drives_.env();
  const std::string root = drives_.drive_root(letter);
  IoStatus st = remove_contents(env, root);
  std::string record = "FORMAT " + drive_text(letter);
  for (const std::string& o : options) record += " /" + o;
  record += "\n";
  std::unique_ptr<File> f;
  if (st.ok()) st = env.open(join_path(root, kFormatRecord), OpenMode::kCreate, &f);
  if (st.ok()) st = f->write(0, record.data(), record.size());
  if (st.ok()) st = f->sync();
  f.reset();
  if (st.ok()) st = env.sync_directory(root);
  if (!st.ok()) return failed("FORMAT FAILED ON DRIVE " + drive_text(letter) + " - " + st.message);
  UtilityResult r;
  r.message = "FORMAT COMPLETE";
  return r;
}

// --- the backup program -------------------------------------------------------

UtilityResult DiskUtilities::backup(const std::string& arguments) {
  std::vector<std::string> words = split_words(arguments);
  char letter = 0;
  std::string rest;
  if (words.size() < 2 || !drive_token(words[1], &letter, &rest))
    return failed("REQUIRED PARAMETER MISSING - SOURCE AND TARGET DRIVE");
  std::vector<std::string> options;
  bool well_formed = collect_options(rest, &options);
  for (size_t i = 2; i < words.size() && well_formed; ++i)
    well_formed = collect_options(words[i], &options);
  if (!well_formed) return failed("INVALID PARAMETER - " + upper(arguments));
  bool append = false;
  for (const std::string& o : options) {
    if (o != "A") return failed("INVALID PARAMETER - /" + o);
    append = true;
  }
  const std::string target = drive_text(letter);
  if (!drives_.is_directory(target + "\\")) return failed("INVALID DRIVE SPECIFICATION " + target);
  if (is_data_drive(letter))
    return failed("DRIVE " + target + " HOLDS THE DATA FILES - CANNOT BACK UP TO IT");

  // The source: its directory and the matching files.
  const std::string source = words[0];
  std::string dir_text;
  if (drives_.is_directory(source)) {
    dir_text = source;
  } else {
    size_t cut = source.find_last_of("\\/");
    if (cut != std::string::npos) dir_text = source.substr(0, cut + 1);
    else if (source.size() >= 2 && source[1] == ':') dir_text = source.substr(0, 2);
    if (dir_text.empty()) dir_text = ".";
  }
  DosPath dir;
  IoStatus st = drives_.resolve(dir_text, &dir);
  std::vector<DirEntry> listed;
  if (st.ok()) st = drives_.list(source, &listed);
  if (!st.ok()) return failed("INVALID PATH OR FILE NAME - " + upper(source));
  if (dir.drive == letter || drives_.drive_root(dir.drive) == drives_.drive_root(letter))
    return failed("SOURCE AND TARGET DRIVES ARE THE SAME");
  struct Source {
    std::string dos;  // "C:\DATA\GLMST000.D01"
    std::string rel;  // "DATA\GLMST000.D01"
  };
  std::vector<Source> files;
  for (const DirEntry& e : listed) {
    if (e.is_directory) continue;
    std::vector<std::string> parts = dir.parts;
    parts.push_back(e.name);
    files.push_back({drive_text(dir.drive) + "\\" + join_dos(parts), join_dos(parts)});
  }
  if (files.empty()) return failed("NO FILES FOUND TO BACK UP - " + upper(source));

  Env& env = drives_.env();
  for (const Source& f : files) {
    if (f.rel == kBackupControlFile) return failed("CANNOT BACK UP " + f.dos);
    if (in_use(f.dos)) return failed("FILE IN USE OR NOT CLOSED - " + f.dos);
  }

  BackupSet set;
  st = read_backup_set(drives_, letter, &set);
  if (append) {
    if (st.code == IoStatus::kNotFound) return failed("NO BACKUP SET ON DRIVE " + target + " TO ADD TO");
    if (!st.ok()) return failed(st.message);
  } else {
    // A new set: the old control file goes first (step 1), then the files
    // it listed.
    BackupSet old;
    if (st.ok()) old = set;
    set.entries.clear();
    DosPath control;
    st = drives_.resolve(target + "\\" + kBackupControlFile, &control);
    if (st.ok() && env.exists(control.host)) {
      st = env.remove(control.host);
      if (st.ok()) st = env.sync_directory(parent_path(control.host));
    }
    if (!st.ok()) return failed("CANNOT START A BACKUP SET ON DRIVE " + target);
    for (const SetEntry& e : old.entries) (void)drives_.file_delete(set_file_path(letter, e.path));
  }

  // Step 2: each file, checked after the copy.
  for (const Source& f : files) {
    std::vector<std::string> parts = split_dos(f.rel);
    std::vector<std::string> dirs(parts.begin(), parts.end() - 1);
    st = make_directories(drives_, letter, dirs);
    DosPath from, to;
    if (st.ok()) st = drives_.resolve(f.dos, &from);
    if (st.ok()) st = drives_.resolve(set_file_path(letter, f.rel), &to);
    if (!st.ok()) return failed("CANNOT WRITE " + set_file_path(letter, f.rel));
    std::string tmp, hex, check;
    uint64_t size = 0, check_size = 0;
    st = copy_to_temp(env, from.host, parent_path(to.host), kBackupTempPrefix, &tmp, &size, &hex);
    if (st.ok()) {
      st = env.rename(tmp, to.host);
      if (!st.ok()) (void)env.remove(tmp);
    }
    if (st.ok()) st = env.sync_directory(parent_path(to.host));
    if (st.code == IoStatus::kNoSpace) return failed("TARGET DISK FULL - " + f.dos + " NOT BACKED UP");
    if (!st.ok()) return failed("CANNOT BACK UP " + f.dos + " - " + st.message);
    st = file_sha256(drives_, set_file_path(letter, f.rel), &check_size, &check);
    if (!st.ok() || check_size != size || check != hex)
      return failed("COPY OF " + f.dos + " DOES NOT READ BACK");
    set.put({f.rel, size, hex});
  }

  // Step 3: the control file, last.
  st = write_backup_set(drives_, letter, set);
  if (!st.ok()) return failed("CANNOT WRITE THE BACKUP SET CONTROL FILE ON " + target);
  UtilityResult r;
  r.files = static_cast<int>(files.size());
  r.message = std::to_string(files.size()) + " FILE(S) BACKED UP";
  return r;
}

// --- the restore program -------------------------------------------------------

UtilityResult DiskUtilities::restore(const std::string& arguments) {
  std::vector<std::string> words = split_words(arguments);
  char letter = 0;
  std::string rest;
  if (words.size() < 2 || !drive_token(words[0], &letter, &rest) || !rest.empty())
    return failed("REQUIRED PARAMETER MISSING - SOURCE DRIVE AND TARGET");
  std::vector<std::string> options;
  std::string spec = words[1];
  // Options may follow the target directly ("C:\*.*/S").
  size_t slash = spec.find('/');
  bool well_formed = true;
  if (slash != std::string::npos) {
    well_formed = collect_options(spec.substr(slash), &options);
    spec = spec.substr(0, slash);
  }
  for (size_t i = 2; i < words.size() && well_formed; ++i)
    well_formed = collect_options(words[i], &options);
  if (!well_formed || spec.empty()) return failed("INVALID PARAMETER - " + upper(arguments));
  bool subdirectories = false;
  for (const std::string& o : options) {
    if (o == "S") subdirectories = true;
    else if (o != "P") return failed("INVALID PARAMETER - /" + o);
  }
  const std::string source = drive_text(letter);
  if (!drives_.is_directory(source + "\\")) return failed("INVALID DRIVE SPECIFICATION " + source);

  // Step 1: the whole set, before anything is written.
  BackupSet set;
  IoStatus st = read_backup_set(drives_, letter, &set);
  if (st.code == IoStatus::kNotFound) return failed("NO BACKUP SET ON DRIVE " + source);
  if (!st.ok()) return failed("BACKUP SET ON DRIVE " + source + " IS DAMAGED - " + st.message);
  std::vector<std::string> faults = verify_backup_set(drives_, letter, set);
  if (!faults.empty()) {
    UtilityResult r = failed("BACKUP SET ON DRIVE " + source + " IS DAMAGED - " + faults[0]);
    for (size_t i = 1; i < faults.size(); ++i) r.message += "\n" + faults[i];
    return r;
  }

  // The target: a directory and a name pattern.
  std::string target_dir = spec, pattern = spec;
  size_t cut = spec.find_last_of('\\');
  if (cut != std::string::npos) {
    target_dir = spec.substr(0, cut + 1);
    pattern = spec.substr(cut + 1);
  } else if (spec.size() >= 2 && spec[1] == ':') {
    target_dir = spec.substr(0, 2);
    pattern = spec.substr(2);
  } else {
    target_dir = ".";
  }
  if (pattern.empty()) pattern = "*.*";
  DosPath tdir;
  st = drives_.resolve(target_dir, &tdir);
  // The directory need not exist: the files' directories are made as needed.
  if (!st.ok()) return failed("INVALID PATH - " + upper(spec));
  if (tdir.drive == letter || drives_.drive_root(tdir.drive) == drives_.drive_root(letter))
    return failed("SOURCE AND TARGET DRIVES ARE THE SAME");

  std::vector<const SetEntry*> chosen;
  for (const SetEntry& e : set.entries) {
    std::vector<std::string> parts = split_dos(e.path);
    std::vector<std::string> dirs(parts.begin(), parts.end() - 1);
    bool under = dirs.size() >= tdir.parts.size() &&
                 std::equal(tdir.parts.begin(), tdir.parts.end(), dirs.begin());
    if (!under || (!subdirectories && dirs.size() != tdir.parts.size())) continue;
    if (!dos_match(pattern, parts.back())) continue;
    chosen.push_back(&e);
  }
  if (chosen.empty()) return failed("NO FILES FOUND TO RESTORE - " + upper(spec));

  // A target another program is writing (or a crash left unrecovered, which
  // settle mends first) is not replaced under it.
  for (const SetEntry* e : chosen) {
    const std::string target = drive_text(tdir.drive) + "\\" + e->path;
    if (drives_.exists(target) && in_use(target))
      return failed("FILE IN USE - " + target + " - NOTHING RESTORED");
  }

  // Step 2: stage every file beside its target.
  Env& env = drives_.env();
  struct Staged {
    std::string tmp, host, dir;
  };
  std::vector<Staged> staged;
  auto undo = [&]() {
    for (const Staged& s : staged) (void)env.remove(s.tmp);
  };
  std::set<std::string> cleaned;
  for (const SetEntry* e : chosen) {
    std::vector<std::string> parts = split_dos(e->path);
    std::vector<std::string> dirs(parts.begin(), parts.end() - 1);
    const std::string target = drive_text(tdir.drive) + "\\" + e->path;
    DosPath from, to;
    st = make_directories(drives_, tdir.drive, dirs);
    if (st.ok()) st = drives_.resolve(set_file_path(letter, e->path), &from);
    if (st.ok()) st = drives_.resolve(target, &to);
    if (!st.ok() || env.is_directory(to.host)) {
      undo();
      return failed("CANNOT RESTORE " + target + " - NOTHING RESTORED");
    }
    const std::string dir = parent_path(to.host);
    if (cleaned.insert(dir).second) {
      std::vector<DirEntry> leftovers;
      std::string dos_dir = drive_text(tdir.drive) + "\\" + join_dos(dirs);
      if (!dirs.empty()) dos_dir += "\\";
      if (drives_.list(dos_dir + kRestoreTempPattern, &leftovers).ok())
        for (const DirEntry& l : leftovers)
          if (!l.is_directory) (void)drives_.file_delete(dos_dir + l.name);
    }
    Staged s{"", to.host, dir};
    uint64_t size = 0;
    std::string hex;
    st = copy_to_temp(env, from.host, dir, kRestoreTempPrefix, &s.tmp, &size, &hex);
    if (st.ok() && (size != e->size || hex != e->sha256)) {
      (void)env.remove(s.tmp);
      undo();
      return failed("BACKUP SET ON DRIVE " + source + " CHANGED WHILE READ - NOTHING RESTORED");
    }
    if (!st.ok()) {
      undo();
      if (st.code == IoStatus::kNoSpace) return failed("DISK FULL - NOTHING RESTORED");
      return failed("CANNOT RESTORE " + target + " - NOTHING RESTORED");
    }
    staged.push_back(s);
  }

  // Step 3: into place. A side file still beside an old file (one that
  // appeared since the check) belongs to that file, not to the restored
  // one: it is set aside under the name the service itself uses for such
  // files.
  size_t done = 0;
  for (const Staged& s : staged) {
    st = env.rename(s.tmp, s.host);
    if (st.ok()) {
      const std::string side = s.host + kSideFileSuffix;
      if (env.exists(side)) st = env.rename(side, side + "-stale");
    }
    if (st.ok()) st = env.sync_directory(s.dir);
    if (!st.ok()) break;
    ++done;
  }
  if (done < staged.size()) {
    for (size_t i = done; i < staged.size(); ++i) (void)env.remove(staged[i].tmp);
    return failed("RESTORE INCOMPLETE - " + std::to_string(done) + " OF " +
                  std::to_string(staged.size()) + " FILES RESTORED");
  }
  UtilityResult r;
  r.files = static_cast<int>(staged.size());
  r.message = std::to_string(staged.size()) + " FILE(S) RESTORED";
  return r;
}

}  // namespace desk::dos
