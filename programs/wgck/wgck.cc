// WGCK start-up (company, "PR" and "P2" records, the employee and tax
// files), the dialogue (period ending date, paper, pre-check question, the
// employee selection) and the final register's move to status 4.
#include "programs/wgck/wgck.h"

#include "lib/chain/registry.h"
#include "lib/format/report/paper_prompt.h"
#include "lib/format/text.h"
#include "lib/payroll/file_selection_source.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/posting_group.h"
#include "lib/records/record_layer.h"
#include "programs/wgck/register_records.h"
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

void Wgck::open_files() {
  files_.open(session(), ui());
  company_name_ = format::trim_right(
      rl::get_text(format::pad_right(files_.company_header(), rl::kCompanyRecordLength),
                   rl::company_header, "company_name"));
  // The second payroll system record is read with the first; the register
  // takes nothing from it.
  (void)files_.read_setup("P2");
  const rl::Layout& prl = rl::pr_system_layout();
  const std::string& prr = files_.setup().record;
  departments_ = rl::get_text(prr, prl, "department_flag") == "Y";
  setup_.departments = departments_;
  setup_.income_names[0] = "TIPS";
  for (int n = 1; n <= 4; ++n) {
    if (n > 1) setup_.income_names[n - 1] = rl::get_text(prr, prl, rl::pr_misc_field(n, "name"));
    setup_.disbursed[n - 1] = rl::get_text(prr, prl, rl::pr_misc_field(n, "disbursed")) == "Y";
  }
  setup_.normal_print = context().normal_print;
  setup_.tax_name = [this](int record) { return tax_name(record); };
}

std::string Wgck::tax_name(int record) {
  auto it = tax_names_.find(record);
  if (it != tax_names_.end()) return it->second;
  std::string rec, name;
  if (taxes_.read_direct(record, &rec)) name = rl::get_text(rec, rl::pr_tax_code_layout(), "name");
  tax_names_[record] = name;
  return name;
}

std::optional<std::string> Wgck::read_part(const std::string& dept_code, char part, int32_t& rn) {
  if (employees_.find_exact(dept_code + part) != rl::Found::kFound) return std::nullopt;
  rn = employees_.record_number();
  return employees_.read();
}

void Wgck::start_report() {
  if (register_) return;
  chain::ChainContext& c = context();
  job_ = std::make_unique<report::PrintJob>(
      session().printer, ui(),
      register_report_setup(company_name_, c.run_date, c.form_feed, c.compressed_print,
                            &ui().printing_flag));
  register_ = std::make_unique<RegisterReport>(job_->report(), setup_);
}

void Wgck::register_employee(const payroll::Selected& s) {
  const std::string dept_code = s.department + s.code;
  const rl::Layout& p0 = rl::employee_layout();
  // The final register moves the employee in one posting group: what it
  // prints is what it read inside the group, and the line is counted only
  // once the group has committed. A run stopped before the commit leaves
  // the employee untouched (and unprinted): the next final run takes it.
  std::optional<rl::PostingGroup> group;
  if (setup_.final_register) group.emplace(records(), std::initializer_list<rl::FileHandle*>{&employees_});
  int32_t rn0 = 0, rn1 = 0;
  std::optional<std::string> part0 = read_part(dept_code, '0', rn0);
  std::optional<std::string> part1 = part0 ? read_part(dept_code, '1', rn1) : std::nullopt;
  if (!part0 || !part1) return;  // the group, if any, rolls back
  std::string record0 = *part0;
  if (group) {
    const std::string old_key = rl::build_key(p0, record0, 2);
    // Another terminal may have moved the employee since the walk found it.
    if (payroll::register_eligibility(old_key, true) != payroll::Eligibility::kEligible) return;
    rl::set_text(record0, p0, "processing_status", "4");
    const std::string new_key = rl::build_key(p0, record0, 2);
    employees_.write_at(rn1, *part1);
    employees_.write_at(rn0, record0);
    // The alternate key follows the status: the old entry out, the new in.
    employees_.delete_key(old_key, rn0, 2);
    employees_.set_record_number(rn0);
    if (employees_.add_key(new_key, 2) == rl::Found::kFileFull)
      chain::file_open_failure_exit(context(), ui(), employees_.slot());
    group->commit();
  }
  ui().display_screen_string(std::string(kPrinting));
  start_report();
  register_->employee(read_register_employee(record0, *part1, rl::money_form(context())));
}

void Wgck::end_of_run() {
  if (register_ && register_->printed_any()) {
    register_->end_of_run();
    job_->finish();
  } else {
    ui().show_message_and_wait(std::string(kNoEligible));
  }
  ui().display_screen_string(std::string(kPrintingClear));
  register_.reset();
  job_.reset();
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
        if (u.key_result().special()) {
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
        if (u.key_result().special()) {
          step = Step::kPeriodDate;
          break;
        }
        setup_.final_register = u.entry_yes == 0;
        step = Step::kSelect;
        break;

      case Step::kSelect: {  // 4 and 5: select, print, select again
        // The walk goes over the alternate key, on a handle of its own.
        rl::FileHandle alternate(records(), employees_.slot(), &rl::employee_layout(), 2);
        payroll::FileSelectionSource source(
            alternate, [final_register = setup_.final_register](const std::string& key) {
              return payroll::register_eligibility(key, final_register);
            });
        payroll::EmployeeSelection selection(u, source, payroll::register_selection_texts(),
                                             departments_, c.selection_key);
        while (selection.run([this](const payroll::Selected& s) { register_employee(s); })) {
        }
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
