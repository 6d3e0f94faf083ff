// The ledger's files made under temporary names, renamed into place, then
// the set-up records and the installed flag in one group.
#include "programs/ldin/installation.h"

#include <functional>
#include <optional>

#include "lib/format/text.h"
#include "lib/format/quoted_text.h"
#include "lib/records/company_file.h"
#include "lib/records/errors.h"
#include "lib/records/cursor.h"
#include "lib/records/file_handle.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/posting_group.h"
#include "lib/records/record_layer.h"
#include "lib/records/single_file.h"
#include "programs/ldin/sizing.h"
#include "services/dos/drives.h"
#include "services/dos/whole_file.h"
#include "services/recfile/recfile.h"

namespace desk::programs::ldin {

namespace rl = desk::records;

namespace {

// Each file is opened alone, in slot 1: the file being filled, the copied
// company's chart or the company file.
constexpr int kFillSlot = 1;

// An empty string is refused first, because find_first_not_of would find no offending character in
// it and it would pass as a number. A sign, a blank or a decimal point also fails.
bool digits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Returns the column trimmed at both ends. A line with too few values gives "" for the columns it
// lacks, so the callers index freely and then test for empty.
std::string item(const std::vector<std::string>& items, size_t n) {
  return n < items.size() ? format::trim_left(format::trim_right(items[n])) : "";
}

// The switch has no default; a value outside the four falls through to the null pointer.
const rl::Layout* layout_of(InstallFile f) {
  switch (f) {
    case InstallFile::kMaster: return &rl::gl_account_layout();
    case InstallFile::kTransactions: return &rl::gl_transaction_layout();
    case InstallFile::kBudget: return &rl::gl_budget_layout();
    case InstallFile::kDepartments: return &rl::gl_department_layout();
  }
  return nullptr;
}

// One keyed file being made: its real and temporary names, title, size.
struct NewFile {
  // run() fills these by position when it queues a file, with temp empty. The temporary name and
  // the layout are set later, just before the file is made.
  InstallFile which;
  std::string name, temp, title, header_title;
  int record_length = 0;
  int64_t units = 0;
  const rl::Layout* layout = nullptr;
  bool made = false;  // the temporary file exists
};

// Carries one installation from queue to result. files_ is the working list that run() fills and
// discard_all() walks after a failure, while fill_ is reused for each file in turn. The plan is
// held by reference, so it must outlive run(). An object is meant for one run, since files_ is not
// emptied afterwards.
class Installer {
 public:
  Installer(rl::RecordLayer& layer, dos::Drives& drives, const InstallPlan& plan,
            const InstallProgress& progress)
      : layer_(layer), drives_(drives), plan_(plan), progress_(progress) {}

  InstallResult run();
  // Makes the files only, without the set-up records and the flag.
  void files_only() { records_ = false; }

 private:
  bool create(NewFile& f);
  bool open_alone(const NewFile& f);
  bool fill_chart(NewFile& f);
  bool fill_departments(NewFile& f);
  bool add(const rl::Layout& layout, const std::string& record);
  bool replace(const NewFile& f);
  bool write_setup_records();
  void discard_all();
  // Cleans up before building the result, so by the time the message reaches the operator the
  // temporary files have been dealt with. The missing-departments flag goes out on failure too,
  // because the list may have been read before the step that failed.
  InstallResult fail(const std::string& message) {
    discard_all();
    InstallResult r;
    r.message = message;
    r.standard_departments_missing = departments_missing_;
    return r;
  }

  rl::RecordLayer& layer_;
  dos::Drives& drives_;
  const InstallPlan& plan_;
  // Held by value, unlike the plan: create_department_file passes a temporary {} that is gone once
  // the constructor call ends.
  InstallProgress progress_;
  std::vector<NewFile> files_;
  rl::FileHandle fill_;  // the file being filled
  bool departments_missing_ = false;
  bool records_ = true;
  int accounts_ = 0;
};

// Works in three stages whose order matters: make and fill under temporary names, rename, then
// write the records with the flag. The flag comes last, so it is not set unless the files before
// it succeeded. With nothing to make and records_ off, the run still reports installed, as when
// the department file already exists.
InstallResult Installer::run() {
  layer_.close_all_files();
  const ledger::GlSetup& s = plan_.setup;
  const std::string& cc = plan_.company;
  const LedgerSizes sizes = ledger_sizes(s.account_count, s.budget_account_count, s.journal_entry_count);
  const std::string created = " - CREATED " + plan_.created_date;
  // A file the plan does not ask for never enters files_, so the making, renaming and discarding
  // loops all pass it by.
  if (plan_.make_master)
    files_.push_back({InstallFile::kMaster, ledger::master_file_name(s, cc), "", ledger::kMasterFileTitle,
                      "GENERAL LEDGER COA FILE" + created, rl::kGlAccountRecordLength,
                      creation_units(sizes.master, s.account_count, rl::kGlAccountRecordLength)});
  if (plan_.make_transactions)
    files_.push_back({InstallFile::kTransactions, ledger::transaction_file_name(s, cc), "",
                      ledger::kTransactionFileTitle, "GENERAL LEDGER TRN FILE" + created,
                      rl::kGlTransactionRecordLength,
                      creation_units(sizes.transactions, s.journal_entry_count,
                                     rl::kGlTransactionRecordLength)});
  if (plan_.make_budget)
    files_.push_back({InstallFile::kBudget, ledger::budget_file_name(s, cc), "", ledger::kBudgetFileTitle,
                      "GENERAL LEDGER BGT FILE" + created, rl::kGlBudgetRecordLength,
                      creation_units(sizes.budget, s.budget_account_count, rl::kGlBudgetRecordLength)});
  const std::string department_name = ledger::department_file_name(s, cc);
  // There is no plan switch for departments; existence alone decides, so an existing list is never
  // overwritten. The size is queued as 0 because it depends on how many standard departments are
  // read, and fill_departments works it out.
  if (!drives_.exists(department_name))
    files_.push_back({InstallFile::kDepartments, department_name, "", ledger::kDepartmentFileTitle,
                      "GENERAL LEDGER DEPT FILE - CREATE:" + plan_.created_date,
                      rl::kGlDepartmentRecordLength, 0});

  // 1. Every file complete under its temporary name. A status the record
  // layer does not hand back (a failed group commit, an I/O error) ends the
  // stage as a refusal like the out-of-space ones.
  std::string failure;
  // Runs one piece of work and turns both a false return and a record status error into the given
  // message. Other exceptions are not caught here. The message is kept in failure, since the
  // lambda itself can only say yes or no, and the caller hands it to fail().
  auto stage = [&](const std::string& message, const std::function<bool()>& work) {
    try {
      if (work()) return true;
    } catch (const rl::RecordStatusError&) {
    }
    failure = message;
    return false;
  };
  for (NewFile& f : files_) {
    f.temp = temporary_name(f.name);
    f.layout = layout_of(f.which);
    if (progress_) progress_(f.which);
    bool ok = true;
    switch (f.which) {
      case InstallFile::kMaster:
        // The && keeps fill_chart from running on a file that could not be created, and leaves the
        // message of whichever part failed first.
        ok = stage("OUT OF SPACE WHILE CREATING G/L MASTER FILE", [&] { return create(f); }) &&
             stage("OUT OF SPACE CREATING " + f.title, [&] { return fill_chart(f); });
        break;
      case InstallFile::kTransactions:
        ok = stage("OUT OF SPACE WHILE CREATING G/L TRANSACTION FILE", [&] { return create(f); });
        break;
      case InstallFile::kBudget:
        ok = stage("OUT OF SPACE WHILE CREATING G/L BUDGET FILE", [&] { return create(f); });
        break;
      case InstallFile::kDepartments:
        ok = stage("OUT OF SPACE CREATING " + f.title, [&] { return fill_departments(f); });
        break;
    }
    if (!ok) return fail(failure);
  }
  // 2. Into place.
  for (NewFile& f : files_) {
    // Renaming starts once the whole queue has been made, so a lack of space for the last file is
    // found while the real names are still untouched.
    if (!replace(f)) return fail("CANNOT REPLACE " + f.name);
    // The temporary name no longer exists after the rename. Clearing the flag keeps a later
    // failure from trying to delete it.
    f.made = false;
  }
  // 3. The set-up records and the flag together.
  if (records_ && !stage("OUT OF SPACE WHILE WRITING THE G/L SYSTEM RECORDS", [&] { return write_setup_records(); }))
    return fail(failure);
  InstallResult r;
  r.installed = true;
  r.standard_departments_missing = departments_missing_;
  r.accounts_filled = accounts_;
  return r;
}

// The header title goes in twice: its first 22 characters as the short title and then the full
// text.
bool Installer::create(NewFile& f) {
  int16_t st = 0;
  layer_.service().rf_create(f.temp, f.header_title.substr(0, 22), 128,
                             static_cast<int32_t>(f.units), f.header_title, st);
  // Set before the status is looked at, so a creation that failed part way is still deleted by
  // discard_all().
  f.made = true;
  return st == 0;
}

// The handle is built anew for each file because the layout differs between accounts and
// departments. create() must have run first, as the file is opened under its temporary name.
bool Installer::open_alone(const NewFile& f) {
  fill_ = rl::FileHandle(f.layout);
  return rl::open_alone(layer_, fill_, f.temp, f.title) == rl::OpenOutcome::kOpened;
}

// The key is derived from the record itself, so the two cannot disagree. Any outcome but kFound
// counts as failure, which makes the caller leave before its group is committed.
bool Installer::add(const rl::Layout& layout, const std::string& record) {
  return fill_.add(rl::build_key(layout, record, 1), record) == rl::Found::kFound;
}

// The accounts go in inside one group: the file is either filled or, after
// a failure, removed whole.
bool Installer::fill_chart(NewFile& f) {
  // Accounts are gathered in memory first, whatever the source, and written by one common loop.
  // For an empty chart the list stays empty and the file is just opened and closed.
  std::vector<ledger::GlAccount> accounts;
  if (plan_.source == ChartSource::kStandard) {
    if (!read_standard_chart(drives_, &accounts)) return false;
  } else if (plan_.source == ChartSource::kCopy) {
    rl::FileHandle source(&rl::gl_account_layout());
    if (rl::open_alone(layer_, source, plan_.copy_master_file, ledger::kMasterFileTitle) !=
        rl::OpenOutcome::kOpened)
      return false;
    rl::Cursor walk(source, rl::KeyRange::all());
    while (walk.next()) {
      ledger::GlAccount a = ledger::read_account(walk.record());
      // The account structure is carried over, but the other company's amounts must not be. The
      // period amounts and the prior-year figure are zeroed here, before the account joins the
      // list.
      a.periods.fill(0);
      a.prior_year_to_last_period = 0;
      accounts.push_back(a);
    }
    // The source chart is closed before the new file is opened, so the two are never open
    // together. The accounts are already in memory by then.
    layer_.close_all_files();
  }
  if (!open_alone(f)) return false;
  if (!accounts.empty()) {
    rl::PostingGroup group(layer_, {&fill_});
    for (const ledger::GlAccount& a : accounts)
      if (!add(rl::gl_account_layout(), ledger::account_record(a))) return false;
    group.commit();
  }
  accounts_ = static_cast<int>(accounts.size());
  layer_.close_all_files();
  // Checked after the close, so a status left by closing the file also fails the stage.
  return layer_.status == 0;
}

bool Installer::fill_departments(NewFile& f) {
  std::vector<ledger::GlDepartment> departments;
  // A missing list is not an error: the vector stays empty, the file is made without records and
  // the flag tells the caller.
  departments_missing_ = !read_standard_departments(drives_, &departments);
  // Room for the standard list and as many again.
  const int64_t count = static_cast<int64_t>(departments.size()) * 2 + 100;
  f.units = creation_units(file_size(count, f.record_length), count, f.record_length);
  if (!create(f) || !open_alone(f)) return false;
  if (!departments.empty()) {
    rl::PostingGroup group(layer_, {&fill_});
    for (const ledger::GlDepartment& d : departments)
      if (!add(rl::gl_department_layout(), ledger::department_record(d))) return false;
    group.commit();
  }
  layer_.close_all_files();
  return layer_.status == 0;
}

// Both DOS names are resolved to host paths because the rename works on the host file system. The
// directory is synced afterwards so that the new name itself is durable, not just the file's
// contents.
bool Installer::replace(const NewFile& f) {
  dos::DosPath from, to;
  if (!drives_.resolve(f.temp, &from).ok() || !drives_.resolve(f.name, &to).ok()) return false;
  dos::Env& env = drives_.env();
  if (!env.rename(from.host, to.host).ok()) return false;
  // For a host path such as "data/GLDPT.D01" the directory synced is "data"; a path without a
  // slash uses the current directory.
  const size_t slash = to.host.find_last_of('/');
  return env.sync_directory(slash == std::string::npos ? "." : to.host.substr(0, slash)).ok();
}

// The three changes share one group on the company file, and the early returns leave before
// commit(). A company file without a header record is refused, as there would be nowhere to set
// the flag.
bool Installer::write_setup_records() {
  rl::FileHandle company(&rl::company_header);
  if (rl::open_alone(layer_, company, "COMPANY.D" + plan_.company, "COMPANY FILE FOR " + plan_.company) !=
      rl::OpenOutcome::kOpened)
    return false;
  const rl::MoneyForm money = rl::money_form(layer_.context());
  rl::PostingGroup group(layer_, {&company});
  // Adds the record, or rewrites the one a partial earlier installation left.
  auto put = [&](const std::string& key, const std::string& record) {
    // A successful find makes that record the current one, which is the one write() then replaces.
    // Adding without looking first would meet the key of the earlier record.
    if (company.find_exact(key) == rl::Found::kFound) {
      company.write(record);
      return true;
    }
    return company.add(key, record) == rl::Found::kFound;
  };
  if (!put("GL", ledger::gl_setup_record(plan_.setup, money)) ||
      !put("G2", ledger::gl_ranges_record(plan_.ranges)) ||
      company.find_exact(rl::kCompanyHeaderKey) != rl::Found::kFound)
    return false;
  // This reads the header, because the last find in the condition above was for the header key.
  // Another find placed between them would change which record is read and rewritten.
  std::string co = company.read();
  rl::set_text(co, rl::company_header, "gl_installed", "Y");
  company.write(co);
  group.commit();
  layer_.close_all_files();
  return true;
}

void Installer::discard_all() {
  // Open files are closed before deletion, since the file being filled may be among them. A status
  // error from the close is swallowed so that the deletions still take place.
  try {
    layer_.close_all_files();
  } catch (const rl::RecordStatusError&) {
  }
  for (NewFile& f : files_) {
    if (!f.made) continue;
    drives_.file_delete(f.temp);
    f.made = false;
  }
}

}  // namespace

// Only the last ".D" is replaced and what follows is kept: "GLDPT.D01" becomes "GLDPT.$01". The
// name stays in the same directory, so the later step is a plain rename. A name without ".D" gets
// ".$" at its end.
std::string temporary_name(const std::string& real_name) {
  const size_t dot = real_name.rfind(".D");
  if (dot == std::string::npos) return real_name + ".$";
  return real_name.substr(0, dot) + ".$" + real_name.substr(dot + 2);
}

InstallResult install_ledger(rl::RecordLayer& layer, dos::Drives& drives, const InstallPlan& plan,
                             const InstallProgress& progress) {
  return Installer(layer, drives, plan, progress).run();
}

bool create_department_file(rl::RecordLayer& layer, dos::Drives& drives,
                            const ledger::GlSetup& setup, const std::string& company,
                            const std::string& created_date, bool* standard_missing,
                            std::string* message) {
  InstallPlan plan;
  plan.company = company;
  plan.created_date = created_date;
  plan.setup = setup;
  // With these three off, the department file is the only one run() can queue, and files_only()
  // below stops it before the company file.
  plan.make_master = plan.make_transactions = plan.make_budget = false;
  Installer installer(layer, drives, plan, {});
  installer.files_only();
  InstallResult r = installer.run();
  *standard_missing = r.standard_departments_missing;
  *message = r.message;
  return r.installed;
}

bool read_data_file(dos::Drives& drives, const std::string& name, std::string* text) {
  dos::DosPath path;
  // A directory also exists under its name, so it is ruled out separately before the read.
  if (!drives.resolve(name, &path).ok() || !drives.exists(name) || drives.is_directory(name)) return false;
  return dos::read_whole_file(drives.env(), path.host, text).ok();
}

std::vector<std::vector<std::string>> quoted_lines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  format::QuotedTextReader reader(text);
  std::vector<format::QuotedValue> values;
  while (!reader.at_end()) {
    if (!reader.next(&values)) continue;  // a bad line is skipped
    std::vector<std::string> items;
    for (const format::QuotedValue& v : values) items.push_back(v.text);
    // Drops lines holding nothing but one blank value. A line of several blank values is kept, and
    // the readers below discard it for lack of a number.
    if (items.size() > 1 || (items.size() == 1 && !format::trim_right(items[0]).empty()))
      lines.push_back(std::move(items));
  }
  return lines;
}

// Appends to the caller's vector without clearing it. An unusable number, type or group end drops
// the whole line, while a bad balance column is only replaced.
bool read_standard_chart(dos::Drives& drives, std::vector<ledger::GlAccount>* accounts) {
  std::string text;
  if (!read_data_file(drives, kStandardChartFile, &text)) return false;
  for (const std::vector<std::string>& items : quoted_lines(text)) {
    ledger::GlAccount a;
    a.number = ledger::normal_account_number(item(items, 0));
    if (a.number.empty()) continue;
    a.description = format::pad_right(format::left(item(items, 1), 25), 25);
    const std::string type = item(items, 2), md = item(items, 3), ge = item(items, 4),
                      col = item(items, 5);
    if (type.size() != 1 || type[0] < '1' || type[0] > '9') continue;
    a.type = type[0];
    a.master_dept = md.empty() ? ' ' : md[0];
    // No group end is stored as six blanks. One that is given but cannot be normalised comes back
    // empty, and the next line then skips the account.
    a.group_end = ge.empty() ? std::string(6, ' ') : ledger::normal_account_number(ge);
    if (a.group_end.empty()) continue;
    // Accepts a single character from 0 to 3; "2" stays '2', while "7", "12" or nothing become
    // '0'.
    a.balance_column = col.size() == 1 && col[0] >= '0' && col[0] <= '3' ? col[0] : '0';
    accounts->push_back(a);
  }
  return true;
}

// Counts through the same reader that fills the chart, so skipped lines are not counted and the
// figure matches what an installation would add.
int standard_chart_accounts(dos::Drives& drives) {
  std::vector<ledger::GlAccount> accounts;
  return read_standard_chart(drives, &accounts) ? static_cast<int>(accounts.size()) : 0;
}

// Closes the layer's files on both ways out, so a caller must not expect a file of its own to be
// still open. A result of 0 can mean an empty chart as well as one that did not open.
int count_accounts(rl::RecordLayer& layer, const std::string& master_file) {
  rl::FileHandle chart(&rl::gl_account_layout());
  if (rl::open_alone(layer, chart, master_file, ledger::kMasterFileTitle) != rl::OpenOutcome::kOpened) {
    layer.close_all_files();
    return 0;
  }
  int n = 0;
  rl::Cursor walk(chart, rl::KeyRange::all());
  while (walk.next()) ++n;
  layer.close_all_files();
  return n;
}

bool read_standard_departments(dos::Drives& drives, std::vector<ledger::GlDepartment>* departments) {
  std::string text;
  if (!read_data_file(drives, kStandardDepartmentFile, &text)) return false;
  for (const std::vector<std::string>& items : quoted_lines(text)) {
    const std::string number = item(items, 0);
    // The number must be exactly two digits: "07" is taken, "7" and "7A" are skipped.
    if (number.size() != 2 || !digits(number)) continue;
    departments->push_back({number, format::pad_right(format::left(item(items, 1), 24), 24)});
  }
  return true;
}

}  // namespace desk::programs::ldin
