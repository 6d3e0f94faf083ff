// WGCK start-up (company, "PR" and "P2" records, the employee and tax
// files), the dialogue (period ending date, paper, pre-check question, the
// employee selection) and the final register's move to status 4.
#include "programs/wgck/wgck.h"

#include "lib/chain/registry.h"
#include "lib/format/report/paper_prompt.h"
#include "lib/format/text.h"
#include "lib/payroll/slot_selection_source.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/record_layer.h"
#include "programs/wgck/register_records.h"
#include "services/dos/printer.h"
#include "services/screen/dates.h"

namespace desk::programs {

void register_wgck(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "WGCK8.OVL";
  info.menu = {{"PAYROLL REGISTER", ""}};
  registry.add(std::move(info), [] { return std::make_unique<wgck::Wgck>(); });
}

namespace wgck {

namespace rl = desk::records;

namespace {

constexpr std::string_view kPeriodPrompt =
    "[M0301LK]PERIOD ENDING DATE:[S15]('ESC' TO END)[H]<D002108>";
constexpr std::string_view kPaperHead = "[M0601LK]";
constexpr std::string_view kPaperField = "[H]<I004401>";
constexpr std::string_view kPreCheckPrompt = "[M0701KL]PRE-CHECK REGISTER (Y/N):[H]<Y002801>";
constexpr std::string_view kPrinting = "[M1520LK]REPORT PRINTING...<>";
constexpr std::string_view kPrintingClear = "[M1520K]<>";
constexpr std::string_view kNoEligible = "NO ELIGIBLE EMPLOYEES";

}  // namespace

void Wgck::fail_start(const std::string& message) {
  ui().show_message_and_wait(message);
  end_program();
}

void Wgck::open_keyed(int slot, int key_length) {
  rl::RecordLayer& layer = records();
  layer.file_slot = slot;
  context().index_numbers[slot] = 1;
  layer.key_length = key_length;
  if (layer.open_keyed_file() != rl::OpenOutcome::kOpened) fail_start(layer.error_in_message());
}

void Wgck::open_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  const std::string& company = c.company_code;

  // The company file alone first: its "PR" record names the other files.
  layer.file_slot = kCompanySlot;
  layer.describe_company_file();
  switch (layer.open_files()) {
    case rl::OpenOutcome::kOpened: break;
    case rl::OpenOutcome::kFilesMissing: fail_start(layer.files_missing_message());
    case rl::OpenOutcome::kFailed: file_open_failure_exit(layer.file_slot);
  }
  open_keyed(kCompanySlot, 2);
  rl::CompanyRecord co = rl::read_company_header(layer);
  if (!co.found) fail_start(co.message);
  company_name_ = rl::get_text(format::pad_right(co.record, rl::kCompanyRecordLength),
                               rl::company_header, "company_name");
  rl::CompanyRecord pr = rl::read_setup_record(layer, "PR", "P/R SYSTEM RECORD FOR ");
  if (!pr.found) fail_start(pr.message);
  (void)rl::read_setup_record(layer, "P2", "P/R SYSTEM RECORD FOR ");
  const rl::Layout& prl = rl::pr_system_layout();
  const std::string prr = format::pad_right(pr.record, prl.record_length);
  const std::string path = rl::pr_data_path(rl::get_text(prr, prl, "data_path"));
  const std::string generation = rl::get_text(prr, prl, "generation");
  departments_ = rl::get_text(prr, prl, "department_flag") == "Y";
  setup_.departments = departments_;
  setup_.income_names[0] = "TIPS";
  for (int n = 1; n <= 4; ++n) {
    if (n > 1) setup_.income_names[n - 1] = rl::get_text(prr, prl, rl::pr_misc_field(n, "name"));
    setup_.disbursed[n - 1] = rl::get_text(prr, prl, rl::pr_misc_field(n, "disbursed")) == "Y";
  }
  setup_.normal_print = c.normal_print;
  setup_.tax_name = [this](int record) { return tax_name(record); };
  layer.close_all_files();

  // Company file, employee file, tax file.
  layer.file_slot = kCompanySlot;
  layer.describe_company_file();
  layer.file_slot = kEmployeeSlot;
  layer.describe_file(rl::employee_file_name(path, generation, company),
                      rl::employee_file_title(generation, company), rl::kEmployeeRecordLength);
  layer.file_slot = kTaxSlot;
  layer.describe_file(rl::pr_tax_file_name(path, company), rl::pr_tax_file_title(company),
                      rl::kPrTaxRecordLength);
  switch (layer.open_files()) {
    case rl::OpenOutcome::kOpened: break;
    case rl::OpenOutcome::kFilesMissing: fail_start(layer.files_missing_message());
    case rl::OpenOutcome::kFailed: file_open_failure_exit(layer.file_slot);
  }
  open_keyed(kCompanySlot, 2);
  open_keyed(kEmployeeSlot, rl::kEmployeeKeyLength);
}

std::string Wgck::tax_name(int record) {
  auto it = tax_names_.find(record);
  if (it != tax_names_.end()) return it->second;
  rl::RecordLayer& layer = records();
  layer.file_slot = kTaxSlot;
  layer.direct_numbers[kTaxSlot] = record;
  layer.direct_length = rl::kPrTaxRecordLength;
  layer.direct_read();
  std::string name;
  if (layer.status == 0) {
    const std::string rec = format::pad_right(layer.record_text(), rl::kPrTaxRecordLength);
    name = rl::get_text(rec, rl::pr_tax_code_layout(), "name");
  }
  tax_names_[record] = name;
  return name;
}

std::optional<std::string> Wgck::read_part(const std::string& dept_code, char part, int32_t& rn) {
  context().index_numbers[kEmployeeSlot] = 1;
  if (!find_exact(kEmployeeSlot, dept_code + part, rl::kEmployeeKeyLength)) return std::nullopt;
  rn = records().record_numbers[kEmployeeSlot];
  return read_found(kEmployeeSlot);
}

void Wgck::start_report() {
  if (register_) return;
  chain::ChainContext& c = context();
  target_ = std::make_unique<report::PrinterTarget>(session().printer);
  report_ = std::make_unique<report::Report>(
      *target_, register_report_setup(company_name_, c.run_date, c.form_feed, c.compressed_print,
                                      &ui().printing_flag));
  register_ = std::make_unique<RegisterReport>(*report_, setup_);
  report::begin_printing(ui());
}

void Wgck::register_employee(const payroll::Selected& s) {
  rl::RecordLayer& layer = records();
  const std::string dept_code = s.department + s.code;
  const rl::Layout& p0 = rl::employee_layout();
  const bool final_register = setup_.final_register;
  // The final register moves the employee in one posting group; what it
  // prints is what it read inside the group, and the line is counted only
  // once the group has committed.
  if (final_register) layer.begin_group();
  int32_t rn0 = 0, rn1 = 0;
  std::optional<std::string> part0 = read_part(dept_code, '0', rn0);
  std::optional<std::string> part1 = part0 ? read_part(dept_code, '1', rn1) : std::nullopt;
  if (!part0 || !part1) {
    if (final_register) layer.rollback_group();
    return;
  }
  std::string record0 = format::pad_right(*part0, rl::kEmployeeRecordLength);
  if (final_register) {
    const std::string old_key = rl::build_key(p0, record0, 2);
    // Another terminal may have moved the employee since the walk found it.
    if (payroll::register_eligibility(old_key, true) != payroll::Eligibility::kEligible) {
      layer.rollback_group();
      return;
    }
    rl::set_text(record0, p0, "processing_status", "4");
    const std::string new_key = rl::build_key(p0, record0, 2);
    layer.file_slot = kEmployeeSlot;
    layer.record_numbers[kEmployeeSlot] = rn1;
    write_found(kEmployeeSlot, *part1);
    layer.record_numbers[kEmployeeSlot] = rn0;
    write_found(kEmployeeSlot, record0);
    context().index_numbers[kEmployeeSlot] = 2;
    layer.record_numbers[kEmployeeSlot] = rn0;
    delete_found(kEmployeeSlot, old_key, rl::kEmployeeAlternateKeyLength);
    layer.record_numbers[kEmployeeSlot] = rn0;
    layer.key_length = rl::kEmployeeAlternateKeyLength;
    layer.key_text() = new_key;
    layer.add_key();
    ui().check_status(layer.status);
    context().index_numbers[kEmployeeSlot] = 1;
    layer.commit_group();
  }
  ui().display_screen_string(std::string(kPrinting));
  start_report();
  register_->employee(read_register_employee(record0, *part1, rl::money_form(context())));
}

void Wgck::end_of_run() {
  if (register_ && register_->printed_any()) {
    register_->end_of_run();
    session().printer.end_job();
  } else {
    ui().show_message_and_wait(std::string(kNoEligible));
  }
  ui().printing_flag = "N";
  ui().display_screen_string(std::string(kPrintingClear));
  register_.reset();
  report_.reset();
  target_.reset();
}

void Wgck::dialogue() {
  ui::Ui& u = ui();
  chain::ChainContext& c = context();
  uint16_t period_day = c.run_day;
  Step step = Step::kPeriodDate;
  for (;;) {
    switch (step) {
      case Step::kPeriodDate:  // 1
        u.entry_int = static_cast<int16_t>(period_day);
        u.enter_integer_field(std::string(kPeriodPrompt));
        if (u.key > 1) {
          if (select_next_program()) return;
          break;
        }
        period_day = static_cast<uint16_t>(u.entry_int);
        setup_.period_date = screen::days_to_date_text(period_day).value_or(c.run_date);
        step = paper_asked_ ? Step::kPreCheck : Step::kPaper;
        break;

      case Step::kPaper:  // 2, on the first run only
        if (report::paper_prompt(u, kPaperHead, kPaperField) == report::PaperOutcome::kEscape)
          end_program();
        paper_asked_ = true;
        step = Step::kPreCheck;
        break;

      case Step::kPreCheck:  // 3
        u.entry_yes = -1;
        u.enter_yes_no_field(std::string(kPreCheckPrompt));
        if (u.key > 1) {
          step = Step::kPeriodDate;
          break;
        }
        setup_.final_register = u.entry_yes == 0;
        step = Step::kSelect;
        break;

      case Step::kSelect: {  // 4 and 5: select, print, select again
        payroll::SlotSelectionSource source(
            records(), kEmployeeSlot, 2, rl::kEmployeeAlternateKeyLength,
            [final_register = setup_.final_register](const std::string& key) {
              return payroll::register_eligibility(key, final_register);
            });
        payroll::EmployeeSelection selection(u, source, payroll::register_selection_texts(),
                                             departments_, c.selection_key);
        while (selection.run([this](const payroll::Selected& s) { register_employee(s); })) {
        }
        context().index_numbers[kEmployeeSlot] = 1;
        step = Step::kEndOfRun;
        break;
      }

      case Step::kEndOfRun:
        end_of_run();
        step = Step::kPreCheck;
        break;
    }
  }
}

}  // namespace wgck
}  // namespace desk::programs
