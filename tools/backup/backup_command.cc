// The backup and restore commands over the backup library: the same module
// table, utilities and checks as the backup program, one set folder per
// module, drive A: mapped onto each in turn.
#include "tools/backup/backup_command.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "lib/backup/backup_modules.h"
#include "lib/backup/module_backup.h"
#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/security/password_store.h"
#include "services/dos/backup_set.h"
#include "services/dos/disk_utilities.h"
#include "services/dos/drives.h"
#include "services/recfile/recfile.h"

namespace desk::tools {
namespace {

namespace fs = std::filesystem;
namespace rl = desk::records;
using backup::BackupModule;

// Backs up a company's modules into one folder each, and restores them from there. Both commands
// parse into Options and run as one Job, which holds the drive mapping, the record layer and the
// cached company header. Drive A: is remapped before each set is written, checked or read, so the
// DOS-style utilities always see the current set. Backup builds each set aside and swaps it in
// when complete; restore checks all sets first, then restores module by module, and credentials
// last. Failures are printed through fail() and end in exit status 1.
constexpr char kSetDrive = 'A';
constexpr const char* kCredentialsSet = "PASSWORD";

struct Options {
  std::string dir;
  std::string data = "./data";
  std::string company = "01";
};

bool parse(const std::vector<std::string>& args, const char* command, Options* o, std::ostream& err) {
  const std::string usage = std::string("usage: desk ") + command + " DIR [--data ROOT] [--company CC]";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option given last, without its value, fails this test and also the next one because of
    // its dash, so it is reported as unexpected. Otherwise the next argument is taken as the
    // value, whatever it looks like.
    if ((a == "--data" || a == "--company") && i + 1 < args.size()) {
      (a == "--data" ? o->data : o->company) = args[++i];
    } else if (!a.empty() && a[0] != '-' && o->dir.empty()) {
      // Only the first plain argument is the directory; a second one finds dir filled and is
      // refused.
      o->dir = a;
    } else {
      err << "desk " << command << ": unexpected " << a << '\n' << usage << '\n';
      return false;
    }
  }
  if (o->dir.empty()) {
    err << "desk " << command << ": no backup directory\n" << usage << '\n';
    return false;
  }
  // Done before the check and before any file name is built, so "a1" and "A1" mean the same
  // COMPANY.DA1.
  o->company = format::to_upper(o->company);
  if (o->company.size() != 2 || !std::isalnum(static_cast<unsigned char>(o->company[0])) ||
      !std::isalnum(static_cast<unsigned char>(o->company[1]))) {
    err << "desk " << command << ": the company code is two letters or digits\n";
    return false;
  }
  return true;
}

std::string absolute_path(const std::string& p) {
  std::error_code ec;
  // weakly_canonical resolves links in the part of the path that exists and accepts a missing
  // tail, which a new backup directory has. Comparing paths by their text in within() relies on
  // this.
  fs::path a = fs::weakly_canonical(fs::absolute(p), ec);
  return (ec ? fs::absolute(p) : a).lexically_normal().string();
}

// True when a lies inside b (or is b).
bool within(const std::string& a, const std::string& b) {
  // For b = /data, a = /data/x gives "x" and a = /data gives ".", both inside; a = /backup gives
  // "../backup", whose first part is "..", so outside.
  fs::path rel = fs::path(a).lexically_relative(b);
  return !rel.empty() && *rel.begin() != "..";
}

// One run of either command: the data root's drives, the record layer over
// the company file, the disk utilities.
class Job {
 public:
  // Members are built in the order they are declared, not the order listed here: drives_ before
  // rf_, whose resolver calls it, and ctx_ and rf_ before layer_. Keep that order when adding or
  // moving a member.
  Job(const Options& o, std::ostream& out, std::ostream& err)
      : options_(o),
        out_(out),
        err_(err),
        drives_(*dos::posix_env(), absolute_path(o.data)),
        rf_(*dos::posix_env(),
            [this](const std::string& n) {
              // A name that does not resolve on the mapped drives becomes an empty host path.
              dos::DosPath p;
              return drives_.resolve(n, &p).ok() ? p.host : std::string();
            }),
        layer_(ctx_, rf_),
        utilities_(drives_, [this](const std::string& n) { (void)rf_.check_file(n); }) {
    ctx_.company_code = o.company;
    layer_.initialise();
  }
  // Some paths return with the company file still open, open_company() among them; this closes it
  // while layer_ and rf_ still exist.
  ~Job() { layer_.close_all_files(); }

  int backup();
  int restore();

 private:
  // The result is always false, so a bool method can report and return in one statement. backup()
  // and restore() call it for the message and return 1 themselves.
  bool fail(const std::string& message) {
    err_ << "desk " << command_ << ": " << message << '\n';
    return false;
  }
  // The data root exists and DIR lies outside it; false with a message.
  bool check_directories();
  // The company file open and its header read; false with a message.
  bool open_company();
  std::string header_field(std::string_view field) const {
    // Works on a copy brought to the full record length, so a field beyond the end of a short
    // record reads as blanks. Before open_company() has filled header_, every field is blank.
    std::string co = header_;
    co.resize(rl::kCompanyRecordLength, ' ');
    return rl::get_text(co, rl::company_header, field);
  }
  // The module's set-up record, when the company has one.
  bool read_setup(const BackupModule& m, backup::ModuleSetup* setup);
  bool replace_set(const std::string& name, const std::function<std::string()>& fill);
  bool back_up_one(const BackupModule& m);
  bool back_up_credentials();
  bool restore_credentials();
  // C: is the data root, so this names a file directly under it.
  std::string credentials_file() const { return "C:\\" + std::string(security::kCredentialsFileName); }
  bool check_set(const BackupModule& m);
  bool restore_one(const BackupModule& m);
  std::string set_dir(const BackupModule& m) const { return dir_ + "/" + std::string(m.code); }

  // Held by reference: the options and both streams must outlive the Job, as they do in run().
  const Options& options_;
  std::ostream& out_;
  std::ostream& err_;
  // Used only in messages; backup() and restore() set it before anything can fail.
  const char* command_ = "backup";
  // Empty until check_directories() has run, so set_dir() and replace_set() must not be used
  // before it.
  std::string dir_;
  // A copy of the header record, so header_field() works after the files are closed. restore_one()
  // refreshes it when a module gets installed.
  std::string header_;
  dos::Drives drives_;
  recfile::RecordFileService rf_;
  chain::ChainContext ctx_;
  rl::RecordLayer layer_;
  dos::DiskUtilities utilities_;
};

bool Job::check_directories() {
  const std::string data = drives_.drive_root('C');
  dir_ = absolute_path(options_.dir);
  if (!fs::is_directory(data)) return fail("data root " + options_.data + " does not exist");
  // Both directions are refused: a set inside the data root would lie among the files being backed
  // up, and a data root inside DIR would mix with the set folders.
  if (within(dir_, data) || within(data, dir_))
    return fail("the backup directory " + options_.dir + " must lie outside the data root");
  return true;
}

// Leaves the company file open on success; callers close it before the utilities touch the files.
bool Job::open_company() {
  if (backup::open_company_file(layer_) != rl::OpenOutcome::kOpened)
    return fail("cannot open COMPANY.D" + options_.company + " in " + options_.data);
  rl::CompanyRecord header = rl::read_company_header(layer_);
  if (!header.found) return fail(header.message);
  header_ = header.record;
  return true;
}

bool Job::read_setup(const BackupModule& m, backup::ModuleSetup* setup) {
  *setup = records::ModuleSetup{};
  // Returning true with an empty setup is not an error: during a restore the module may be new to
  // this company and have no set-up record yet.
  if (header_field(m.header_field) != "Y") return true;
  if (backup::open_company_file(layer_) != rl::OpenOutcome::kOpened)
    return fail("cannot open COMPANY.D" + options_.company);
  rl::CompanyRecord rec = rl::read_setup_record(layer_, m.code, "");
  // Closed before the result is tested, so the failure path leaves nothing open either.
  layer_.close_all_files();
  if (!rec.found)
    return fail("SYSTEM FILE FOR " + std::string(m.code) + ", COMPANY" + options_.company);
  *setup = records::parse_module_setup(m.code, rec.record);
  return true;
}

// --- backup ---------------------------------------------------------------------

int Job::backup() {
  command_ = "backup";
  if (!check_directories() || !open_company()) return 1;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  // The directory itself is tested instead of ec, which also catches a plain file at that path.
  if (!fs::is_directory(dir_)) {
    fail("cannot make " + options_.dir);
    return 1;
  }
  int installed = 0;
  bool ok = true;
  for (const BackupModule& m : backup::backup_modules()) {
    const std::string flag = header_field(m.header_field);
    // Any flag but "Y" skips the module, and it does not count as installed.
    if (flag != "Y") continue;
    ++installed;
    // A failed module does not stop the others; it only turns the exit status into 1.
    if (!back_up_one(m)) ok = false;
  }
  if (installed == 0) {
    fail("no module of company " + options_.company + " is installed");
    return 1;
  }
  if (!back_up_credentials()) ok = false;
  return ok ? 0 : 1;
}

// Builds a set into a fresh folder beside DIR/name with fill(), which runs
// the backups onto the set drive and returns "" or what went wrong; only a
// complete set replaces the one there, so a failed run keeps the previous
// backup.
bool Job::replace_set(const std::string& name, const std::function<std::string()>& fill) {
  // The working folders sit in DIR as well, so the renames below stay within one directory. For
  // PASSWORD they are .PASSWORD.new and .PASSWORD.old.
  const std::string final_dir = dir_ + "/" + name, new_dir = dir_ + "/." + name + ".new",
                    old_dir = dir_ + "/." + name + ".old";
  std::error_code ec;
  // Clears what an interrupted run may have left, so that stale files cannot end up in the new
  // set.
  fs::remove_all(new_dir, ec);
  fs::create_directories(new_dir, ec);
  // From here on, whatever fill() writes to A: lands in new_dir.
  if (!drives_.map_drive(kSetDrive, new_dir).ok()) return fail("cannot use " + new_dir);
  const std::string problem = fill();
  if (!problem.empty()) {
    fs::remove_all(new_dir, ec);
    return fail(name + ": " + problem);
  }
  // Read for the file count in the message, and before the renames, while A: still points at an
  // existing folder.
  dos::BackupSet set;
  (void)dos::read_backup_set(drives_, kSetDrive, &set);
  fs::remove_all(old_dir, ec);
  // The previous set has to move away first, since a rename cannot replace a folder with files in
  // it. If this rename fails, ec is set, the second is skipped and the previous set stays where it
  // was.
  if (fs::exists(final_dir)) fs::rename(final_dir, old_dir, ec);
  if (!ec) fs::rename(new_dir, final_dir, ec);
  if (ec) return fail(name + ": cannot put the set in place: " + ec.message());
  (void)dos::posix_env()->sync_directory(dir_);
  // The previous set is deleted only once the new one carries its name.
  fs::remove_all(old_dir, ec);
  out_ << name << ": " << set.entries.size() << " files backed up to " << final_dir << '\n';
  return true;
}

bool Job::back_up_one(const BackupModule& m) {
  backup::ModuleSetup setup;
  if (!read_setup(m, &setup)) return false;
  // The company file is copied along with the module's files, so no record file may stay open
  // while the utilities run.
  layer_.close_all_files();
  const bool invoicing = header_field(backup::kInvoicingField) == "Y";
  // Capturing by reference is fine here because replace_set() calls the function before it
  // returns.
  return replace_set(std::string(m.code), [&]() -> std::string {
    backup::BackupOutcome b = backup::back_up_module(drives_, utilities_, m, setup,
                                                     options_.company, invoicing, kSetDrive);
    switch (b.kind) {
      case backup::BackupOutcome::kFileMissing:
        return std::string(b.missing->title) + " NOT FOUND IN " + setup.data_path +
               " - BACKUP CANNOT BE RUN.";
      case backup::BackupOutcome::kCompanyCopyFailed:
        return "COMPANY FILE NOT BACKED UP. BACKUP FOR " + std::string(m.name) + " ABORTED.";
      case backup::BackupOutcome::kBackupFailed:
        return b.utility.message + " - DATA FILES NOT BACKED UP.";
      case backup::BackupOutcome::kDone:
        // The empty string returned below is what tells replace_set() to swap the new set in.
        break;
    }
    return "";
  });
}

// The module passwords' hashes (the credentials file of the data root), in
// a set of their own: brought back only into a data root that lost them.
bool Job::back_up_credentials() {
  const std::string file = credentials_file();
  // Having no credentials file counts as success, and an earlier PASSWORD set is left as it is.
  if (!drives_.exists(file)) return true;
  return replace_set(kCredentialsSet, [&]() -> std::string {
    dos::UtilityResult r = utilities_.backup(file + " " + std::string(1, kSetDrive) + ":");
    return r.ok() ? "" : r.message;
  });
}

// --- restore --------------------------------------------------------------------

int Job::restore() {
  command_ = "restore";
  if (!check_directories()) return 1;
  // A set is recognised by its control file; module folders without one are ignored. The sets keep
  // the order of the module table, which also decides whose company copy is used below.
  std::vector<const BackupModule*> sets;
  for (const BackupModule& m : backup::backup_modules())
    if (fs::exists(set_dir(m) + "/" + dos::kBackupControlFile)) sets.push_back(&m);
  if (sets.empty()) {
    fail("no backup set in " + options_.dir);
    return 1;
  }
  // Every set is checked before anything is restored.
  bool sound = true;
  // The loop goes on after a bad set, so one run reports the faults of them all.
  for (const BackupModule* m : sets)
    if (!check_set(*m)) sound = false;
  if (!sound) {
    fail("nothing restored");
    return 1;
  }
  // A data root that lost its company file gets the first set's copy of it
  // (then every module's own records as usual).
  const std::string company_file = "C:\\COMPANY.D" + options_.company;
  // open_company() below needs this file, so it has to be in place first. An existing company file
  // is never replaced by this copy.
  if (!drives_.exists(company_file)) {
    const BackupModule& first = *sets.front();
    dos::IoStatus st = drives_.map_drive(kSetDrive, set_dir(first));
    if (st.ok()) {
      st = drives_.file_copy(std::string(1, kSetDrive) + ":" +
                                 backup::company_copy_name(first, options_.company),
                             company_file);
    }
    if (!st.ok()) {
      fail("cannot bring back COMPANY.D" + options_.company + ": " + st.message);
      return 1;
    }
    out_ << "COMPANY.D" << options_.company << ": taken from " << set_dir(first) << '\n';
  }
  if (!open_company()) return 1;
  layer_.close_all_files();
  // A separate pass before the first restore, so an inactive module stops the run while the module
  // files are still untouched.
  for (const BackupModule* m : sets) {
    if (header_field(m->header_field) == "I") {
      fail(std::string(m->code) + ": " + std::string(m->name) +
           " INACTIVE. CANNOT RESTORE FILES FOR INACTIVE MODULES");
      fail("nothing restored");
      return 1;
    }
  }
  // The first failure ends the run. Modules restored before it stay restored, and the credentials
  // are not reached.
  for (const BackupModule* m : sets)
    if (!restore_one(*m)) return 1;
  return restore_credentials() ? 0 : 1;
}

bool Job::restore_credentials() {
  const std::string set = dir_ + "/" + kCredentialsSet;
  // Success without doing anything when there is no credentials set, or when the data root still
  // has its file: current passwords are not overwritten by older ones.
  if (!fs::exists(set + "/" + dos::kBackupControlFile) || drives_.exists(credentials_file()))
    return true;
  if (!drives_.map_drive(kSetDrive, set).ok()) return fail(std::string("cannot use ") + set);
  dos::UtilityResult r = utilities_.restore(std::string(1, kSetDrive) + ": " + credentials_file());
  if (!r.ok()) return fail(std::string(kCredentialsSet) + ": " + r.message);
  out_ << kCredentialsSet << ": the module passwords restored from " << set << '\n';
  return true;
}

bool Job::check_set(const BackupModule& m) {
  const std::string code(m.code);
  if (!drives_.map_drive(kSetDrive, set_dir(m)).ok()) return fail(code + ": cannot use " + set_dir(m));
  dos::BackupSet set;
  dos::IoStatus st = dos::read_backup_set(drives_, kSetDrive, &set);
  if (!st.ok()) return fail(code + ": " + set_dir(m) + ": " + st.message);
  std::vector<std::string> faults = dos::verify_backup_set(drives_, kSetDrive, set);
  // fail() is called for its message alone; each fault gets its own line before the set is
  // refused.
  for (const std::string& f : faults) fail(code + ": " + set_dir(m) + ": " + f);
  if (!faults.empty()) return false;
  // The copy is looked up by company code, so an intact set made for another company is refused as
  // well.
  if (!backup::has_company_copy(drives_, m, options_.company, kSetDrive))
    return fail(code + ": " + set_dir(m) + " DOES NOT HAVE " + std::string(m.name) + " FILES ON IT.");
  return true;
}

bool Job::restore_one(const BackupModule& m) {
  const std::string code(m.code);
  backup::ModuleSetup setup;
  // Comes from the company file as it is now, not from the set. For a module that is not installed
  // it is the empty default.
  if (!read_setup(m, &setup)) return false;
  layer_.close_all_files();
  if (!drives_.map_drive(kSetDrive, set_dir(m)).ok()) return fail(code + ": cannot use " + set_dir(m));
  backup::RestoreOutcome r =
      backup::restore_module_files(drives_, utilities_, m, setup, options_.company, kSetDrive);
  if (r.kind == backup::RestoreOutcome::kRestoreFailed)
    return fail(code + ": " + r.utility.message + " - DATA FILES NOT RESTORED.");
  if (r.kind == backup::RestoreOutcome::kMoveFailed)
    return fail(code + ": COMPANY FILE COPY NOT MOVED - RESTORE WAS NOT SUCCESSFUL");
  // Reads the company file copy that the restore left at copy_path, so the copy is deleted only
  // after this call and after the files are closed.
  backup::StoreOutcome s = backup::store_setup_records(layer_, m, r.copy_path);
  layer_.close_all_files();
  (void)drives_.file_delete(r.copy_path);
  // After a successful store the password copy is still needed by restore_module_passwords()
  // below; on any other outcome it is removed here, before the early returns.
  if (s.kind != backup::StoreOutcome::kStored && !r.password_copy_path.empty())
    (void)drives_.file_delete(r.password_copy_path);
  switch (s.kind) {
    case backup::StoreOutcome::kStored:
      if (!backup::restore_module_passwords(drives_, m, options_.company, r.password_copy_path))
        return fail(code + ": the module's passwords were not restored");
      break;
    case backup::StoreOutcome::kOpenFailed:
    case backup::StoreOutcome::kFilesMissing:
      // slot picks the name of the file that did not open from the context's file table.
      return fail(code + ": cannot open " + ctx_.file_names[s.slot]);
    case backup::StoreOutcome::kOldRecordMissing:
    case backup::StoreOutcome::kStoreFailed: {
      std::string text = code + ":";
      // The message arrives as several lines and is joined with blanks into one line of error
      // output.
      for (const std::string& line : s.message) text += " " + line;
      return fail(text);
    }
  }
  // The header may have changed: a module new to the company is installed.
  if (s.installed) {
    (void)backup::open_company_file(layer_);
    // Later modules of the same run read their flags through header_field(), so they need the
    // updated record. If it cannot be read, the earlier copy stays in use.
    rl::CompanyRecord header = rl::read_company_header(layer_);
    layer_.close_all_files();
    if (header.found) header_ = header.record;
  }
  out_ << code << ": " << r.utility.files << " files restored from " << set_dir(m)
       << (s.installed ? "; module installed" : "") << '\n';
  return true;
}

// Shared body of both commands: restore picks the action, while command names it in messages
// printed before or outside the Job.
int run(const std::vector<std::string>& args, const char* command, std::ostream& out,
        std::ostream& err, bool restore) {
  Options o;
  if (!parse(args, command, &o, err)) return 1;
  // The Job lives inside the try block, so on an exception its destructor closes the record files
  // before the message is printed and 1 is returned.
  try {
    Job job(o, out, err);
    return restore ? job.restore() : job.backup();
  } catch (const std::exception& e) {
    err << "desk " << command << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace

int run_backup_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run(args, "backup", out, err, false);
}

int run_restore_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run(args, "restore", out, err, true);
}

}  // namespace desk::tools
