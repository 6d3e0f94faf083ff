// The ledger's files made under temporary names, renamed into place, then
// the set-up records and the installed flag in one group.
#include "programs/ldin/installation.h"

#include <optional>

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/record_layer.h"
#include "programs/ldin/sizing.h"
#include "programs/ldin/text_items.h"
#include "services/dos/drives.h"
#include "services/recfile/recfile.h"

namespace desk::programs::ldin {

namespace rl = desk::records;

namespace {

// Each file is opened alone, in slot 1: the file being filled, the copied
// company's chart or the company file.
constexpr int kFillSlot = 1;

// Statuses handed back instead of thrown while installing.
class QuietLayer {
 public:
  explicit QuietLayer(rl::RecordLayer& layer) : layer_(layer), was_(layer.trap_errors) {
    layer_.trap_errors = false;
  }
  ~QuietLayer() { layer_.trap_errors = was_; }

 private:
  rl::RecordLayer& layer_;
  bool was_;
};

bool digits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string item(const std::vector<std::string>& items, size_t n) {
  return n < items.size() ? format::trim_left(format::trim_right(items[n])) : "";
}

// One keyed file being made: its real and temporary names, title, size.
struct NewFile {
  InstallFile which;
  std::string name, temp, title, header_title;
  int record_length = 0;
  int64_t units = 0;
  bool made = false;  // the temporary file exists
};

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
  InstallProgress progress_;
  std::vector<NewFile> files_;
  bool departments_missing_ = false;
  bool records_ = true;
  int accounts_ = 0;
};

InstallResult Installer::run() {
  QuietLayer quiet(layer_);
  layer_.close_all_files();
  const ledger::GlSetup& s = plan_.setup;
  const std::string& cc = plan_.company;
  const LedgerSizes sizes = ledger_sizes(s.account_count, s.budget_account_count, s.journal_entry_count);
  const std::string created = " - CREATED " + plan_.created_date;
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
  if (!drives_.exists(department_name))
    files_.push_back({InstallFile::kDepartments, department_name, "", ledger::kDepartmentFileTitle,
                      "GENERAL LEDGER DEPT FILE - CREATE:" + plan_.created_date,
                      rl::kGlDepartmentRecordLength, 0});

  // 1. Every file complete under its temporary name.
  for (NewFile& f : files_) {
    f.temp = temporary_name(f.name);
    if (progress_) progress_(f.which);
    switch (f.which) {
      case InstallFile::kMaster:
        if (!create(f)) return fail("OUT OF SPACE WHILE CREATING G/L MASTER FILE");
        if (!fill_chart(f)) return fail("OUT OF SPACE CREATING " + f.title);
        break;
      case InstallFile::kTransactions:
        if (!create(f)) return fail("OUT OF SPACE WHILE CREATING G/L TRANSACTION FILE");
        break;
      case InstallFile::kBudget:
        if (!create(f)) return fail("OUT OF SPACE WHILE CREATING G/L BUDGET FILE");
        break;
      case InstallFile::kDepartments:
        if (!fill_departments(f)) return fail("OUT OF SPACE CREATING " + f.title);
        break;
    }
  }
  // 2. Into place.
  for (NewFile& f : files_) {
    if (!replace(f)) return fail("CANNOT REPLACE " + f.name);
    f.made = false;
  }
  // 3. The set-up records and the flag together.
  if (records_ && !write_setup_records()) return fail("OUT OF SPACE WHILE WRITING THE G/L SYSTEM RECORDS");
  InstallResult r;
  r.installed = true;
  r.standard_departments_missing = departments_missing_;
  r.accounts_filled = accounts_;
  return r;
}

bool Installer::create(NewFile& f) {
  int16_t st = 0;
  layer_.service().rf_create(f.temp, f.header_title.substr(0, 22), 128,
                             static_cast<int32_t>(f.units), f.header_title, st);
  f.made = true;
  return st == 0;
}

bool Installer::open_alone(const NewFile& f) {
  layer_.close_all_files();
  layer_.file_slot = kFillSlot;
  layer_.describe_file(f.temp, f.title, f.record_length);
  if (layer_.open_files() != rl::OpenOutcome::kOpened) return false;
  layer_.context().index_numbers[kFillSlot] = 1;
  return layer_.open_keyed_file() == rl::OpenOutcome::kOpened;
}

bool Installer::add(const rl::Layout& layout, const std::string& record) {
  chain::ChainContext& c = layer_.context();
  layer_.file_slot = kFillSlot;
  c.file_full[kFillSlot] = 0;
  c.index_numbers[kFillSlot] = 1;
  layer_.key_length = layout.key_length(1);
  c.key_texts[kFillSlot] = rl::build_key(layout, record, 1);
  c.record_texts[kFillSlot] = record;
  layer_.add_record();
  return layer_.status == 0 && c.file_full[kFillSlot] == 0 && layer_.record_numbers[kFillSlot] != 0;
}

// The accounts go in inside one group: the file is either filled or, after
// a failure, removed whole.
bool Installer::fill_chart(NewFile& f) {
  std::vector<ledger::GlAccount> accounts;
  if (plan_.source == ChartSource::kStandard) {
    if (!read_standard_chart(drives_, &accounts)) return false;
  } else if (plan_.source == ChartSource::kCopy) {
    layer_.close_all_files();
    layer_.file_slot = kFillSlot;
    layer_.describe_file(plan_.copy_master_file, ledger::kMasterFileTitle, rl::kGlAccountRecordLength);
    if (layer_.open_files() != rl::OpenOutcome::kOpened) return false;
    if (layer_.open_keyed_file() == rl::OpenOutcome::kFailed) return false;
    chain::ChainContext& c = layer_.context();
    c.index_numbers[1] = 1;
    layer_.key_length = rl::kGlAccountKeyLength;
    c.key_texts[1] = "";
    layer_.find_mode = 1;
    layer_.find();
    while (layer_.status == 0 || layer_.status == recfile::kNextKey) {
      layer_.read_record();
      if (layer_.status != 0) break;
      ledger::GlAccount a = ledger::read_account(c.record_texts[1]);
      a.periods.fill(0);
      a.prior_year_to_last_period = 0;
      accounts.push_back(a);
      layer_.find_mode = 2;
      layer_.find();
    }
    if (layer_.status != recfile::kEndForward && layer_.status != recfile::kEndBackward) return false;
  }
  if (!open_alone(f)) return false;
  if (accounts.empty()) {
    layer_.close_all_files();
    return layer_.status == 0;
  }
  layer_.begin_group();
  if (layer_.status != 0) return false;
  for (const ledger::GlAccount& a : accounts) {
    if (!add(rl::gl_account_layout(), ledger::account_record(a))) {
      layer_.rollback_group();
      return false;
    }
  }
  layer_.commit_group();
  if (layer_.status != 0) return false;
  accounts_ = static_cast<int>(accounts.size());
  layer_.close_all_files();
  return layer_.status == 0;
}

bool Installer::fill_departments(NewFile& f) {
  std::vector<ledger::GlDepartment> departments;
  departments_missing_ = !read_standard_departments(drives_, &departments);
  // Room for the standard list and as many again.
  const int64_t count = static_cast<int64_t>(departments.size()) * 2 + 100;
  f.units = creation_units(file_size(count, f.record_length), count, f.record_length);
  if (!create(f)) return false;
  if (!open_alone(f)) return false;
  if (!departments.empty()) {
    layer_.begin_group();
    if (layer_.status != 0) return false;
    for (const ledger::GlDepartment& d : departments) {
      if (!add(rl::gl_department_layout(), ledger::department_record(d))) {
        layer_.rollback_group();
        return false;
      }
    }
    layer_.commit_group();
    if (layer_.status != 0) return false;
  }
  layer_.close_all_files();
  return layer_.status == 0;
}

bool Installer::replace(const NewFile& f) {
  dos::DosPath from, to;
  if (!drives_.resolve(f.temp, &from).ok() || !drives_.resolve(f.name, &to).ok()) return false;
  dos::Env& env = drives_.env();
  if (!env.rename(from.host, to.host).ok()) return false;
  const size_t slash = to.host.find_last_of('/');
  return env.sync_directory(slash == std::string::npos ? "." : to.host.substr(0, slash)).ok();
}

bool Installer::write_setup_records() {
  chain::ChainContext& c = layer_.context();
  layer_.close_all_files();
  layer_.file_slot = 1;
  layer_.describe_company_file(rl::kCompanyRecordLength);
  if (layer_.open_files() != rl::OpenOutcome::kOpened) return false;
  c.index_numbers[1] = 1;
  if (layer_.open_keyed_file() != rl::OpenOutcome::kOpened) return false;
  const rl::MoneyForm money = rl::money_form(c);
  layer_.begin_group();
  if (layer_.status != 0) return false;
  auto put = [&](const std::string& key, const std::string& record) {
    layer_.file_slot = 1;
    layer_.key_length = 2;
    c.key_texts[1] = key;
    layer_.find_mode = 0;
    layer_.find();
    if (layer_.status == 0) {
      c.record_texts[1] = record;
      layer_.write_record();
      return layer_.status == 0;
    }
    c.file_full[1] = 0;
    c.key_texts[1] = key;
    c.record_texts[1] = record;
    layer_.add_record();
    return layer_.status == 0 && c.file_full[1] == 0 && layer_.record_numbers[1] != 0;
  };
  bool ok = put("GL", ledger::gl_setup_record(plan_.setup, money)) &&
            put("G2", ledger::gl_ranges_record(plan_.ranges));
  if (ok) {
    rl::CompanyRecord header = rl::read_company_header(layer_);
    ok = header.found;
    if (ok) {
      std::string co = header.record;
      co.resize(rl::kCompanyRecordLength, ' ');
      rl::set_text(co, rl::company_header, "gl_installed", "Y");
      c.record_texts[1] = co;
      layer_.write_record();
      ok = layer_.status == 0;
    }
  }
  if (!ok) {
    layer_.rollback_group();
    layer_.close_all_files();
    return false;
  }
  layer_.commit_group();
  ok = layer_.status == 0;
  layer_.close_all_files();
  return ok;
}

void Installer::discard_all() {
  layer_.close_all_files();
  for (NewFile& f : files_) {
    if (!f.made) continue;
    drives_.file_delete(f.temp);
    f.made = false;
  }
}

}  // namespace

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
  plan.make_master = plan.make_transactions = plan.make_budget = false;
  Installer installer(layer, drives, plan, {});
  installer.files_only();
  InstallResult r = installer.run();
  *standard_missing = r.standard_departments_missing;
  *message = r.message;
  return r.installed;
}

bool read_standard_chart(dos::Drives& drives, std::vector<ledger::GlAccount>* accounts) {
  std::string text;
  if (!read_text_file(drives, kStandardChartFile, &text)) return false;
  for (const std::vector<std::string>& items : text_lines(text)) {
    ledger::GlAccount a;
    a.number = ledger::normal_account_number(item(items, 0));
    if (a.number.empty()) continue;
    a.description = format::pad_right(format::left(item(items, 1), 25), 25);
    const std::string type = item(items, 2), md = item(items, 3), ge = item(items, 4),
                      col = item(items, 5);
    if (type.size() != 1 || type[0] < '1' || type[0] > '9') continue;
    a.type = type[0];
    a.master_dept = md.empty() ? ' ' : md[0];
    a.group_end = ge.empty() ? std::string(6, ' ') : ledger::normal_account_number(ge);
    if (a.group_end.empty()) continue;
    a.balance_column = col.size() == 1 && col[0] >= '0' && col[0] <= '3' ? col[0] : '0';
    accounts->push_back(a);
  }
  return true;
}

bool read_standard_departments(dos::Drives& drives, std::vector<ledger::GlDepartment>* departments) {
  std::string text;
  if (!read_text_file(drives, kStandardDepartmentFile, &text)) return false;
  for (const std::vector<std::string>& items : text_lines(text)) {
    const std::string number = item(items, 0);
    if (number.size() != 2 || !digits(number)) continue;
    departments->push_back({number, format::pad_right(format::left(item(items, 1), 24), 24)});
  }
  return true;
}

}  // namespace desk::programs::ldin
