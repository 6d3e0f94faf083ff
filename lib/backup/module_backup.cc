// One module's backup and restore, and its set-up records moved from the old
// company file into the current one.
#include "lib/backup/module_backup.h"

#include <cctype>
#include <optional>

#include "lib/records/layout.h"
#include "lib/records/company_file.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/posting_group.h"
#include "lib/security/password_store.h"
#include "services/dos/whole_file.h"

namespace desk::backup {
namespace rl = desk::records;

std::string current_directory_text(const dos::Drives& drives) {
  std::string dir = drives.current_directory();
  dir = dir.substr(0, dir.find(' '));
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

// Order matters: required files are checked, then the company file copy starts the set, then the
// password copy and the data patterns are added to it. The first failure ends the work, and its
// kind tells the caller which stage it was.
BackupOutcome back_up_module(dos::Drives& drives, dos::DiskUtilities& utilities,
                             const BackupModule& module, const ModuleSetup& setup,
                             std::string_view company, bool invoicing, char drive) {
  BackupOutcome out;
  // Checked before anything is copied or run, so a missing file leaves the target drive untouched.
  // Only the first one missing, in table order, is reported.
  for (const RequiredFile* f : required_files(module, invoicing)) {
    if (!drives.exists(required_file_name(*f, setup.data_path, setup.generation, company))) {
      out.kind = BackupOutcome::kFileMissing;
      out.missing = f;
      return out;
    }
  }
  const std::string target = std::string(1, drive) + ":";
  // Arguments are recorded before the run, so after a failure the last entry in calls is the one
  // that failed.
  auto run = [&](const std::string& arguments) {
    out.calls.push_back(arguments);
    out.utility = utilities.backup(arguments);
    return out.utility.ok();
  };

  // The company file first: its copy starts the set.
  const std::string dir = current_directory_text(drives);
  const std::string copy = dir + company_copy_name(module, company);
  const std::string company_file = dir + "COMPANY.D" + std::string(company);
  // The in-use test comes first, and when it is true no copy is attempted.
  if (utilities.in_use(company_file) || !drives.file_copy(company_file, copy).ok()) {
    out.kind = BackupOutcome::kCompanyCopyFailed;
    return out;
  }
  // The only run without /A, so it begins a new set. The temporary copy is deleted before the
  // result is looked at, so it goes on failure too.
  bool ok = run(copy + " " + target);
  (void)drives.file_delete(copy);
  if (!ok) {
    out.kind = BackupOutcome::kBackupFailed;
    return out;
  }
  // The module's password hashes, beside the company-file copy.
  const security::PasswordStore store(drives.env(), drives.drive_root('C'));
  std::string entries;
  try {
    // A store that cannot be read ends the backup under the same kind as a failed company copy,
    // rather than leaving the passwords out silently.
    entries = store.module_entries(std::string(company), std::string(module.code));
  } catch (const security::PasswordStoreError&) {
    out.kind = BackupOutcome::kCompanyCopyFailed;
    return out;
  }
  // With no entries the set gets no password copy, and a later restore then leaves the stored
  // passwords as they are.
  if (!entries.empty()) {
    const std::string passwords = dir + password_copy_name(module, company);
    dos::DosPath p;
    // A failed write may leave part of a file behind, so the name is deleted on this path as well.
    if (!drives.resolve(passwords, &p).ok() || !dos::write_whole_file(drives.env(), p.host, entries).ok()) {
      (void)drives.file_delete(passwords);
      out.kind = BackupOutcome::kCompanyCopyFailed;
      return out;
    }
    // /A adds to the set already on the target; without it this run would replace the company copy
    // written first.
    ok = run(passwords + " " + target + "/A");
    (void)drives.file_delete(passwords);
    if (!ok) {
      out.kind = BackupOutcome::kBackupFailed;
      return out;
    }
  }
  for (const FilePattern& p : module.patterns) {
    const std::string text = pattern_text(p, setup.data_path, setup.generation, company);
    // Tests the filled-in name, not the pattern. In the table only APGLT and ARGLT are marked this
    // way, and their absence is no error.
    if (p.only_if_exists && !drives.exists(text)) continue;
    if (!run(text + " " + target + "/A")) {
      out.kind = BackupOutcome::kBackupFailed;
      return out;
    }
  }
  return out;
}

// The name has a drive but no directory, such as A:GLCOMP.D01, so it is looked up in that drive's
// current directory. A directory of that name does not count.
bool has_company_copy(dos::Drives& drives, const BackupModule& module, std::string_view company,
                      char drive) {
  const std::string name = std::string(1, drive) + ":" + company_copy_name(module, company);
  return drives.exists(name) && !drives.is_directory(name);
}

namespace {

// "C:" for a data path naming a drive, else the current drive.
std::string data_drive(const dos::Drives& drives, const ModuleSetup& setup) {
  const std::string& p = setup.data_path;
  if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])))) + ":";
  return drives.current_directory().substr(0, 2);
}

}  // namespace

// Source drive, then everything on the data drive, with /S to take in subdirectories. Drive A and
// a data path on D: give A: D:\*.* /S.
std::string restore_arguments(const dos::Drives& drives, const ModuleSetup& setup, char drive) {
  return std::string(1, drive) + ": " + data_drive(drives, setup) + "\\*.*" + " /S";
}

// Runs the restore, then makes sure the company and password copies stand in the current
// directory, where the later steps read them. The set-up records and passwords themselves are not
// changed here.
RestoreOutcome restore_module_files(dos::Drives& drives, dos::DiskUtilities& utilities,
                                    const BackupModule& module, const ModuleSetup& setup,
                                    std::string_view company, char drive) {
  RestoreOutcome out;
  const std::string cur = current_directory_text(drives);  // "C:\SUB\"
  const std::string name = company_copy_name(module, company);
  const std::string passwords = password_copy_name(module, company);
  const std::string restored_drive = data_drive(drives, setup);
  // A password copy found after the restore is the set's own: one an
  // interrupted run left goes first.
  (void)drives.file_delete(cur + passwords);
  if (restored_drive != cur.substr(0, 2)) (void)drives.file_delete(restored_drive + cur.substr(2) + passwords);
  out.arguments = restore_arguments(drives, setup, drive);
  out.utility = utilities.restore(out.arguments);
  if (!out.utility.ok()) {
    out.kind = RestoreOutcome::kRestoreFailed;
    return out;
  }
  // Set before the move below, so it is filled in on kMoveFailed too; callers must go by kind, not
  // by this path.
  out.copy_path = cur + name;
  if (restored_drive != cur.substr(0, 2)) {
    // The copies came back onto the data drive, in the directory they were
    // taken from; they are read from the current directory.
    const std::string restored = restored_drive + cur.substr(2) + name;
    const std::string restored_passwords = restored_drive + cur.substr(2) + passwords;
    // The company copy must arrive, but the password copy is optional: a set without one still
    // counts as moved.
    const bool moved =
        drives.file_copy(restored, out.copy_path).ok() &&
        (!drives.exists(restored_passwords) || drives.file_copy(restored_passwords, cur + passwords).ok());
    (void)drives.file_delete(restored_passwords);
    if (!moved) {
      (void)drives.file_delete(cur + passwords);
      out.kind = RestoreOutcome::kMoveFailed;
      return out;
    }
    (void)drives.file_delete(restored);
  }
  // An empty path tells restore_module_passwords that there is nothing to put back, which it takes
  // as success.
  if (drives.exists(cur + passwords)) out.password_copy_path = cur + passwords;
  return out;
}

namespace {

// Keeps every status in `status` while the records are moved, and puts the
// caller's setting back.
struct StatusesBack {
  // With trapping off, the code below can test each status itself. The destructor restores the
  // setting on every return path.
  explicit StatusesBack(rl::RecordLayer& l) : layer(l), saved(l.trap_errors) { l.trap_errors = false; }
  ~StatusesBack() { layer.trap_errors = saved; }
  rl::RecordLayer& layer;
  bool saved;
};

// Find mode 0 of a two-character key in slot s: 0 found, 101 not, other
// statuses as they came.
int find_key(rl::RecordLayer& layer, int s, std::string_view key) {
  // The layer works on the slot in file_slot, so the slot, index, mode, key length and key text
  // must all be set before find is called.
  chain::ChainContext& c = layer.context();
  layer.file_slot = s;
  c.index_numbers[s] = 1;
  layer.find_mode = 0;
  layer.key_length = static_cast<int>(key.size());
  c.key_texts[s] = std::string(key);
  layer.find();
  return layer.status;
}

// The record under key in slot s; false when missing or unreadable.
bool read_key(rl::RecordLayer& layer, int s, std::string_view key, std::string* record) {
  // On failure the caller's record is left unchanged. Finding only locates the record; the
  // separate read brings its text into the slot.
  if (find_key(layer, s, key) != 0) return false;
  layer.read_record();
  if (layer.status != 0) return false;
  *record = layer.context().record_texts[s];
  return true;
}

}  // namespace

// The whole copy is read before the store is touched, so an unreadable copy replaces nothing. Any
// copy named is deleted afterwards, whether or not the replacement worked.
bool restore_module_passwords(dos::Drives& drives, const BackupModule& module,
                              std::string_view company, const std::string& copy_path) {
  if (copy_path.empty()) return true;
  dos::DosPath p;
  std::string entries;
  bool ok = drives.resolve(copy_path, &p).ok() && dos::read_whole_file(drives.env(), p.host, &entries).ok();
  if (ok) {
    try {
      security::PasswordStore store(drives.env(), drives.drive_root('C'));
      store.replace_module_entries(std::string(company), std::string(module.code), entries);
    } catch (const security::PasswordStoreError&) {
      ok = false;
    }
  }
  (void)drives.file_delete(copy_path);
  return ok;
}

// Closes every open file first, so callers must be finished with the old company file. Returns the
// first outcome that is not kOpened; on success file_slot is left on the current company file.
rl::OpenOutcome open_company_file(rl::RecordLayer& layer) {
  layer.close_all_files();
  layer.file_slot = kCurrentCompanySlot;
  layer.describe_company_file(rl::kCompanyRecordLength);
  layer.context().index_numbers[kCurrentCompanySlot] = 1;
  rl::OpenOutcome out = layer.open_files();
  if (out != rl::OpenOutcome::kOpened) return out;
  layer.file_slot = kCurrentCompanySlot;
  return layer.open_keyed_file();
}

// Reads the module's records from the old company file first, then writes them to the current one
// as a single group. Except when the opening itself fails, it ends by reopening the current
// company file alone.
StoreOutcome store_setup_records(rl::RecordLayer& layer, const BackupModule& module,
                                 const std::string& old_company_file) {
  chain::ChainContext& c = layer.context();
  const std::string& cc = c.company_code;
  const std::string name(module.name), code(module.code);
  StoreOutcome out;
  StatusesBack statuses(layer);

  // Both company files: the current one in slot 1, the old one in slot 2.
  layer.close_all_files();
  layer.file_slot = kCurrentCompanySlot;
  layer.describe_company_file(rl::kCompanyRecordLength);
  layer.file_slot = kOldCompanySlot;
  layer.describe_file(old_company_file, "OLD COMPANY FILE FOR " + cc, rl::kCompanyRecordLength);
  c.index_numbers[kCurrentCompanySlot] = c.index_numbers[kOldCompanySlot] = 1;
  rl::OpenOutcome opened = layer.open_files();
  // Stops at the first file that fails, which leaves file_slot on it, so the slot reported below
  // names the file at fault.
  for (int s = kCurrentCompanySlot; opened == rl::OpenOutcome::kOpened && s <= kOldCompanySlot; ++s) {
    layer.file_slot = s;
    opened = layer.open_keyed_file();
  }
  if (opened != rl::OpenOutcome::kOpened) {
    out.kind = opened == rl::OpenOutcome::kFilesMissing ? StoreOutcome::kFilesMissing
                                                        : StoreOutcome::kOpenFailed;
    out.slot = layer.file_slot;
    layer.close_all_files();
    return out;
  }

  std::vector<std::pair<std::string, std::string>> moved;  // key, record
  std::string record;
  // The record under the module code is required. Nothing has been written yet, so there is no
  // group to roll back here.
  if (!read_key(layer, kOldCompanySlot, module.code, &record)) {
    out.kind = StoreOutcome::kOldRecordMissing;
    out.message = {"OLD COMPANY FILE RECORD FOR " + code + ", COMPANY" + cc};
    (void)open_company_file(layer);
    return out;
  }
  moved.emplace_back(code, record);
  // A missing or unreadable second record is not an error; second_record simply stays false. For
  // GL the key is G2.
  if (!module.second_key.empty() && read_key(layer, kOldCompanySlot, module.second_key, &record)) {
    moved.emplace_back(std::string(module.second_key), record);
    out.second_record = true;
  }

  // One group: every record and the flag, or nothing.
  std::optional<rl::PostingGroup> group;
  // Rollback has to come before open_company_file, which closes the files the group works on. The
  // flags are cleared because nothing they report was kept.
  auto fail = [&]() {
    if (group) group->rollback();
    out.kind = StoreOutcome::kStoreFailed;
    out.installed = out.second_record = false;
    out.message = {"ERROR READING COMPANY FILE RECORD FOR " + name, "RESTORE WAS NOT SUCCESSFUL"};
    (void)open_company_file(layer);
    return out;
  };
  group.emplace(layer);
  if (layer.status != 0) return fail();
  bool module_was_missing = false;
  // A key already in the current file is overwritten, a key not found is added, and any other
  // status abandons the group.
  for (const auto& [key, rec] : moved) {
    int st = find_key(layer, kCurrentCompanySlot, key);
    layer.file_slot = kCurrentCompanySlot;
    if (st == 0) {
      c.record_texts[kCurrentCompanySlot] = rec;
      layer.write_record();
    } else if (st == recfile::kNotFound) {
      // Only the module's own record counts: adding G2 to a file that already holds GL leaves the
      // header alone.
      if (key == code) module_was_missing = true;
      c.file_full[kCurrentCompanySlot] = 0;
      c.key_texts[kCurrentCompanySlot] = key;
      c.record_texts[kCurrentCompanySlot] = rec;
      layer.key_length = static_cast<int>(key.size());
      layer.add_record();
      // An add can end with status 0 and still have stored nothing; record number 0 shows that.
      if (layer.status == 0 && layer.record_numbers[kCurrentCompanySlot] == 0) return fail();  // full
    } else {
      return fail();
    }
    if (layer.status != 0) return fail();
  }
  // The header flag changes only when the module was new to this company file. For GL,
  // gl_installed becomes Y, inside the same group as the records.
  if (module_was_missing) {
    std::string header;
    if (!read_key(layer, kCurrentCompanySlot, rl::kCompanyHeaderKey, &header)) return fail();
    // A short header is filled out with blanks to the full record length before the flag is set in
    // it.
    if (header.size() < static_cast<size_t>(rl::kCompanyRecordLength))
      header.resize(rl::kCompanyRecordLength, ' ');
    rl::set_text(header, rl::company_header, module.header_field, "Y");
    layer.file_slot = kCurrentCompanySlot;
    c.record_texts[kCurrentCompanySlot] = header;
    layer.write_record();
    if (layer.status != 0) return fail();
    out.installed = true;
  }
  group->commit();
  // A commit that reports an error is handled like any other failure, so installed is cleared
  // again although it was just set.
  if (layer.status != 0) return fail();
  (void)open_company_file(layer);
  return out;
}

}  // namespace desk::backup
