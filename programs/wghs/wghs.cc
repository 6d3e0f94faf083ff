// WGHS start-up (the payroll system record handed over in the chain
// context, the company header, the transaction, employee and tax files),
// the dialogue and the printing of each selected transaction.
#include "programs/wghs/wghs.h"

#include "lib/chain/registry.h"
#include "lib/format/report/paper_prompt.h"
#include "lib/format/text.h"
#include "lib/payroll/slot_selection_source.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/record_layer.h"
#include "programs/wghs/transaction_records.h"
#include "services/dos/printer.h"

namespace desk::programs {

void register_wghs(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "WGHS8.OVL";
  info.menu = {{"PAYROLL TRANSACTION FILE LIST", ""}};
  registry.add(std::move(info), [] { return std::make_unique<wghs::Wghs>(); });
}

namespace wghs {

namespace rl = desk::records;

namespace {

constexpr std::string_view kPaperHead = "[M0601LK]";
constexpr std::string_view kPaperField = "[H]<I004401>";
constexpr std::string_view kPrinting = "[M1520LK]REPORT PRINTING...<>";
constexpr std::string_view kPrintingClear = "[M1520K]<>";

}  // namespace

void Wghs::fail_start(const std::string& message) {
  ui().show_message_and_wait(message);
  end_program();
}

void Wghs::open_keyed(int slot, int key_length) {
  rl::RecordLayer& layer = records();
  layer.file_slot = slot;
  context().index_numbers[slot] = 1;
  layer.key_length = key_length;
  if (layer.open_keyed_file() != rl::OpenOutcome::kOpened) fail_start(layer.error_in_message());
}

void Wghs::open_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  const std::string& company = c.company_code;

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
  // The payroll system record comes in the chain context from the program
  // that chained here, and is cleared there; started from the menu, it is
  // read from the company file.
  std::string pr = c.payroll_system_record;
  c.payroll_system_record.clear();
  if (format::trim_right(pr).empty()) {
    rl::CompanyRecord read = rl::read_setup_record(layer, "PR", "P/R SYSTEM RECORD FOR ");
    if (!read.found) fail_start(read.message);
    pr = read.record;
  }
  const rl::Layout& prl = rl::pr_system_layout();
  pr = format::pad_right(pr, prl.record_length);
  const std::string path = rl::pr_data_path(rl::get_text(pr, prl, "data_path"));
  const std::string generation = rl::get_text(pr, prl, "generation");
  departments_ = rl::get_text(pr, prl, "department_flag") == "Y";
  for (int n = 1; n <= 4; ++n) {
    if (n > 1) income_names_[n - 1] = rl::get_text(pr, prl, rl::pr_misc_field(n, "name"));
    disbursed_[n - 1] = rl::get_text(pr, prl, rl::pr_misc_field(n, "disbursed")) != "N";
  }
  layer.close_all_files();

  layer.file_slot = kCompanySlot;
  layer.describe_company_file();
  layer.file_slot = kTransactionSlot;
  layer.describe_file(rl::pr_transaction_file_name(path, company),
                      rl::pr_transaction_file_title(generation, company), rl::kPrTransactionRecordLength);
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
  open_keyed(kTransactionSlot, rl::kEmployeeKeyLength);
  open_keyed(kEmployeeSlot, rl::kEmployeeKeyLength);

  const std::string deductions = tax_record(rl::kTaxDeductionsRecord);
  for (int n = 1; n <= 6; ++n)
    deduction_names_[n - 1] =
        deductions.empty() ? "" : rl::get_text(deductions, rl::pr_tax_deductions_layout(),
                                               rl::tax_deduction_field(n, "name"));
}

std::string Wghs::tax_record(int record) {
  rl::RecordLayer& layer = records();
  layer.file_slot = kTaxSlot;
  layer.direct_numbers[kTaxSlot] = record;
  layer.direct_length = rl::kPrTaxRecordLength;
  layer.direct_read();
  if (layer.status != 0) return "";
  return format::pad_right(layer.record_text(), rl::kPrTaxRecordLength);
}

std::optional<std::string> Wghs::read_keyed(int slot, const std::string& key) {
  context().index_numbers[slot] = 1;
  if (!find_exact(slot, key, rl::kEmployeeKeyLength)) return std::nullopt;
  return read_found(slot);
}

Wghs::ListSource::ListSource(Wghs& program)
    : program_(program), transactions_(program.records(), kTransactionSlot, rl::kEmployeeKeyLength) {}

int16_t Wghs::ListSource::find(int mode, std::string& key, int32_t& rn) {
  return transactions_.find(mode, key, rn);
}

int Wghs::ListSource::key_length() const { return rl::kEmployeeKeyLength; }

std::string Wghs::ListSource::read(int32_t rn) {
  // The transaction's key with its employee's name at 8-31.
  const std::string record = transactions_.read(rn);
  const std::string key = format::pad_right(record, rl::kEmployeeKeyLength).substr(0, 6);
  rl::RecordLayer& layer = program_.records();
  const int32_t kept = layer.record_numbers[kTransactionSlot];
  const std::string kept_key = program_.context().key_texts[kTransactionSlot];
  std::optional<std::string> employee = program_.read_keyed(kEmployeeSlot, key + "0");
  layer.record_numbers[kTransactionSlot] = kept;
  program_.context().key_texts[kTransactionSlot] = kept_key;
  const std::string name =
      employee ? rl::get_text(format::pad_right(*employee, rl::kEmployeeRecordLength),
                              rl::employee_layout(), "name")
               : std::string(24, ' ');
  return key + "0" + name;
}

void Wghs::list_transaction(const payroll::Selected& s) {
  const std::string id = s.department + s.code;
  std::optional<std::string> employee = read_keyed(kEmployeeSlot, id + "0");
  if (!employee) return;  // no employee record: skipped
  std::optional<std::string> part0 = read_keyed(kTransactionSlot, id + "0");
  if (!part0) return;
  std::optional<std::string> part1 = read_keyed(kTransactionSlot, id + "1");
  ui().display_screen_string(std::string(kPrinting));
  if (!list_) {
    chain::ChainContext& c = context();
    target_ = std::make_unique<report::PrinterTarget>(session().printer);
    report_ = std::make_unique<report::Report>(
        *target_, list_report_setup(company_name_, c.run_date, c.form_feed, c.compressed_print,
                                    &ui().printing_flag));
    list_ = std::make_unique<TransactionList>(*report_, c.normal_print);
    report::begin_printing(ui());
  }
  std::array<std::string, 4> tax_names;
  const std::array<int, 4> codes = employee_tax_codes(*employee);
  for (int i = 0; i < 4; ++i) {
    if (codes[i] == 0) continue;
    auto it = tax_names_.find(codes[i]);
    if (it == tax_names_.end()) {
      const std::string rec = tax_record(codes[i]);
      it = tax_names_.emplace(codes[i], rec.empty() ? "" : rl::get_text(rec, rl::pr_tax_code_layout(), "name")).first;
    }
    tax_names[i] = it->second;
  }
  const ListLabels labels = list_labels(deduction_names_, tax_names, income_names_, disbursed_);
  list_->transaction(read_transaction(*employee, *part0, part1.value_or(""), rl::money_form(context())),
                     labels);
  ui().display_screen_string(std::string(kPrintingClear));
}

void Wghs::dialogue() {
  ui::Ui& u = ui();
  if (report::paper_prompt(u, kPaperHead, kPaperField) == report::PaperOutcome::kEscape) return;
  payroll::SlotSelectionSource source(records(), kTransactionSlot, 1, rl::kEmployeeKeyLength,
                                      [](const std::string& key) {
                                        return key.size() > 6 && key[6] == '0'
                                                   ? payroll::Eligibility::kEligible
                                                   : payroll::Eligibility::kInvalid;
                                      });
  ListSource names(*this);
  source.set_pick_source(&names);
  payroll::EmployeeSelection selection(u, source, payroll::transaction_list_selection_texts(),
                                       departments_, context().selection_key);
  while (selection.run([this](const payroll::Selected& s) { list_transaction(s); })) {
  }
}

void Wghs::closing_steps() {
  if (list_) {
    list_->finish();
    session().printer.end_job();
    ui().printing_flag = "N";
    list_.reset();
    report_.reset();
    target_.reset();
  }
}

}  // namespace wghs
}  // namespace desk::programs
