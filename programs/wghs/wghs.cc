// WGHS start-up (the payroll system record handed over in the chain
// context, the company header, the transaction, employee and tax files),
// the dialogue and the printing of each selected transaction.
#include "programs/wghs/wghs.h"

#include "lib/chain/registry.h"
#include "lib/format/report/paper_prompt.h"
#include "lib/format/text.h"
#include "lib/payroll/file_selection_source.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/record_layer.h"
#include "programs/wghs/transaction_records.h"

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

void Wghs::open_files() {
  chain::ChainContext& c = context();
  files_.open(session(), ui());
  company_name_ = format::trim_right(
      rl::get_text(format::pad_right(files_.company_header(), rl::kCompanyRecordLength),
                   rl::company_header, "company_name"));
  // The payroll system record comes in the chain context from the program
  // that chained here, and is cleared there; started from the menu, the
  // company file's record (which named the files) is taken.
  const rl::Layout& prl = rl::pr_system_layout();
  std::string pr = format::trim_right(c.payroll_system_record).empty() ? files_.setup().record
                                                                        : c.payroll_system_record;
  c.payroll_system_record.clear();
  pr = format::pad_right(pr, prl.record_length);
  departments_ = rl::get_text(pr, prl, "department_flag") == "Y";
  for (int n = 1; n <= 4; ++n) {
    if (n > 1) income_names_[n - 1] = rl::get_text(pr, prl, rl::pr_misc_field(n, "name"));
    disbursed_[n - 1] = rl::get_text(pr, prl, rl::pr_misc_field(n, "disbursed")) != "N";
  }
  const std::string deductions = tax_record(rl::kTaxDeductionsRecord);
  for (int n = 1; n <= 6; ++n)
    deduction_names_[n - 1] =
        deductions.empty() ? "" : rl::get_text(deductions, rl::pr_tax_deductions_layout(),
                                               rl::tax_deduction_field(n, "name"));
}

std::string Wghs::tax_record(int record) {
  std::string rec;
  return taxes_.read_direct(record, &rec) ? rec : "";
}

std::optional<std::string> Wghs::read_keyed(rl::FileHandle& file, const std::string& key) {
  if (file.find_exact(key) != rl::Found::kFound) return std::nullopt;
  return file.read();
}

std::string Wghs::ListSource::read(int32_t rn) {
  // The transaction's key with its employee's name at 8-31.
  const std::string key = transactions_.read(rn).substr(0, 6);
  std::optional<std::string> employee = program_.read_keyed(program_.employees_, key + "0");
  const std::string name =
      employee ? rl::get_text(*employee, rl::employee_layout(), "name") : std::string(24, ' ');
  return key + "0" + name;
}

void Wghs::list_transaction(const payroll::Selected& s) {
  const std::string id = s.department + s.code;
  std::optional<std::string> employee = read_keyed(employees_, id + "0");
  if (!employee) return;  // no employee record: skipped
  std::optional<std::string> part0 = read_keyed(transactions_, id + "0");
  if (!part0) return;
  std::optional<std::string> part1 = read_keyed(transactions_, id + "1");
  ui().display_screen_string(std::string(kPrinting));
  if (!list_) {
    chain::ChainContext& c = context();
    job_ = std::make_unique<report::PrintJob>(
        session().printer, ui(),
        list_report_setup(company_name_, c.run_date, c.form_feed, c.compressed_print,
                          &ui().printing_flag));
    list_ = std::make_unique<TransactionList>(job_->report(), c.normal_print);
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
  // The paper prompt is the first prompt: ESC ends the program, the
  // next-program key and the function keys choose the next program (or
  // the prompt comes again); any other key prints.
  for (;;) {
    if (report::paper_prompt(u, kPaperHead, kPaperField) == report::PaperOutcome::kEscape) return;
    if (!u.key_result().special()) break;
    if (select_next_program()) return;
  }
  // Each transaction is listed once, from its part "0".
  payroll::FileSelectionSource source(transactions_, [](const std::string& key) {
    return key.size() > 6 && key[6] == '0' ? payroll::Eligibility::kEligible
                                           : payroll::Eligibility::kInvalid;
  });
  ListSource names(*this);
  source.set_pick_source(&names);
  payroll::EmployeeSelection selection(u, source, payroll::transaction_list_selection_texts(),
                                       departments_, context().selection_key);
  // Each selection's transactions make one list, ended (and offered to
  // the viewer) before the selection is offered again.
  while (selection.run([this](const payroll::Selected& s) { list_transaction(s); })) end_list();
}

void Wghs::end_list() {
  if (!list_) return;
  list_->finish();
  job_->finish();
  list_.reset();
  job_.reset();
}

void Wghs::closing_steps() { end_list(); }

}  // namespace wghs
}  // namespace desk::programs
