// WGQR start-up (company, "PR", the employee and tax files, the work file
// SCR.$$$ built from the employee file), the dialogue, the two reports and
// the end that removes the work file.
#include "programs/wgqr/wgqr.h"

#include <memory>

#include "lib/chain/registry.h"
#include "lib/format/report/paper_prompt.h"
#include "lib/format/report/printer_target.h"
#include "lib/format/report/report.h"
#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/record_layer.h"
#include "programs/wgqr/deposits.h"
#include "programs/wgqr/state_report.h"
#include "programs/wgqr/tax_records.h"
#include "programs/wgqr/worksheet.h"
#include "services/dos/printer.h"
#include "services/recfile/recfile.h"
#include "services/screen/dates.h"
#include "services/screen/screen_service.h"

namespace desk::programs {

void register_wgqr(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "WGQR8.OVL";
  info.menu = {{"PAYROLL TAX REPORTS", ""}};
  registry.add(std::move(info), [] { return std::make_unique<wgqr::Wgqr>(); });
}

namespace wgqr {

namespace rl = desk::records;

namespace {

constexpr std::string_view kBuilding = "[M0301KH]BUILDING WORK FILE...<>";
constexpr std::string_view kBuildingClear = "[M0301K]<>";
constexpr std::string_view kDiskFull =
    "[M0501HKB]** OUT OF DISK SPACE WHILE CREATING WORK FILE **[M0604]PRESS 'ENTER'<I062001>";
constexpr std::string_view kWorkFileTitle = "SCRATCH FILE ";
constexpr std::string_view kRunDatePrompt = "[M0301K]RUN DATE:[S10]('ESC' TO END)<D001108>";
constexpr std::string_view kReportList = "01Y01021052009580103123< SELECT REPORT >";
constexpr std::string_view kReportRows[] = {" 1 - 941A STATE WAGE REPORT <000>",
                                            " 2 - 941 WORKSHEET          <000>",
                                            " 3 - FUTA REPORT            <000>"};
constexpr std::string_view kQuarterPrompt = "[M0901KL]QUARTER ENDING DATE:[H]<D092208>";
constexpr std::string_view kBeep = "[B]<>";
constexpr std::string_view kQuarterOrYear =
    "[M1101KL]QUARTER TO DATE OR YEAR TO DATE (Q/Y):[H]<C114001>";
constexpr std::string_view kPaperHead = "[M1301KL]";
constexpr std::string_view kPaperField = "[H]<I134401>";
constexpr std::string_view kMaskPrompt = "[M1501LK]PRINT 941A MASK (Y/N):[H]<Y152401>";
constexpr std::string_view kPrinting = "[M2020KL]REPORT PRINTING...<>";
constexpr std::string_view kPrintingClear = "[M2020K]<>";
constexpr int kWorkKeyLength = 9;  // tax record (3) + department + code

// Days of a month: from the first of this month to the first of the next.
int month_days(int month, int year) {
  const int next_month = month == 12 ? 1 : month + 1;
  const int next_year = month == 12 ? year + 1 : year;
  const auto a = screen::days_from_mdy(month, 1, year % 100);
  const auto b = screen::days_from_mdy(next_month, 1, next_year % 100);
  return (a && b) ? *b - *a : 31;
}

}  // namespace

void Wgqr::fail_start(const std::string& message) {
  ui().show_message_and_wait(message);
  end_program();
}

void Wgqr::open_keyed(int slot, int key_length) {
  rl::RecordLayer& layer = records();
  layer.file_slot = slot;
  context().index_numbers[slot] = 1;
  layer.key_length = key_length;
  if (layer.open_keyed_file() != rl::OpenOutcome::kOpened) fail_start(layer.error_in_message());
}

void Wgqr::open_all() {
  rl::RecordLayer& layer = records();
  switch (layer.open_files()) {
    case rl::OpenOutcome::kOpened: break;
    case rl::OpenOutcome::kFilesMissing: fail_start(layer.files_missing_message());
    case rl::OpenOutcome::kFailed: file_open_failure_exit(layer.file_slot);
  }
}

void Wgqr::open_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  company_ = c.company_code;

  layer.file_slot = kCompanySlot;
  layer.describe_company_file();
  open_all();
  open_keyed(kCompanySlot, 2);
  rl::CompanyRecord co = rl::read_company_header(layer);
  if (!co.found) fail_start(co.message);
  const std::string header = format::pad_right(co.record, rl::kCompanyRecordLength);
  company_lines_ = {format::trim_right(rl::get_text(header, rl::company_header, "company_name")),
                    rl::get_text(header, rl::company_header, "address_line_1"),
                    rl::get_text(header, rl::company_header, "address_line_2"),
                    rl::get_text(header, rl::company_header, "address_line_3")};
  rl::CompanyRecord pr = rl::read_setup_record(layer, "PR", "P/R SYSTEM RECORD FOR ");
  if (!pr.found) fail_start(pr.message);
  const rl::Layout& prl = rl::pr_system_layout();
  const std::string prr = format::pad_right(pr.record, prl.record_length);
  path_ = rl::pr_data_path(rl::get_text(prr, prl, "data_path"));
  generation_ = rl::get_text(prr, prl, "generation");
  layer.close_all_files();

  layer.file_slot = kCompanySlot;
  layer.describe_company_file();
  layer.file_slot = kEmployeeSlot;
  layer.describe_file(rl::employee_file_name(path_, generation_, company_),
                      rl::employee_file_title(generation_, company_), rl::kEmployeeRecordLength);
  layer.file_slot = kTaxSlot;
  layer.describe_file(rl::pr_tax_file_name(path_, company_), rl::pr_tax_file_title(company_),
                      rl::kPrTaxRecordLength);
  open_all();
  open_keyed(kCompanySlot, 2);
  open_keyed(kEmployeeSlot, rl::kEmployeeKeyLength);

  const rl::MoneyForm form = rl::money_form(c);
  const std::string federal = tax_record(rl::kTaxFederalRecord);
  rules_ = read_federal_rules(federal, tax_record(rl::kTaxDeductionsRecord), form);
  employer_id_ = rl::get_text(format::pad_right(federal, rl::kPrTaxRecordLength),
                              rl::pr_tax_federal_layout(), "employer_id");
  layer.file_slot = kEmployeeSlot;
  layer.record_number() = recfile::kControlRecord;
  layer.read_record();
  if (layer.status == 0)
    employee_count_ = rl::get_int(format::pad_right(layer.record_text(), rl::kEmployeeHeaderLength),
                                  rl::employee_header_layout(), "employee_count");
  build_work_file();
}

std::string Wgqr::tax_record(int record) {
  rl::RecordLayer& layer = records();
  layer.file_slot = kTaxSlot;
  layer.direct_numbers[kTaxSlot] = record;
  layer.direct_length = rl::kPrTaxRecordLength;
  layer.direct_read();
  if (layer.status != 0) return "";
  return format::pad_right(layer.record_text(), rl::kPrTaxRecordLength);
}

std::optional<std::string> Wgqr::employee_part(const std::string& id, char part) {
  context().index_numbers[kEmployeeSlot] = 1;
  if (!find_exact(kEmployeeSlot, id + part, rl::kEmployeeKeyLength)) return std::nullopt;
  return read_found(kEmployeeSlot);
}

// ---- work file ------------------------------------------------------------------

void Wgqr::work_file_full() {
  ui().display_screen_string(std::string(kBuildingClear));
  ui().entry_text = " ";
  ui().enter_any_key(std::string(kDiskFull));
  remove_work_file();
  end_program();
}

void Wgqr::remove_work_file() {
  rl::RecordLayer& layer = records();
  if (work_file_open_) {
    layer.file_slot = kWorkSlot;
    layer.close_keyed_file();
    layer.close_all_files();
    work_file_open_ = false;
    // The other files stay open for the program.
    layer.file_slot = kCompanySlot;
    context().file_names[kWorkSlot].clear();
    open_all();
    open_keyed(kCompanySlot, 2);
    open_keyed(kEmployeeSlot, rl::kEmployeeKeyLength);
  }
  int16_t rc = 0;
  screen().file_exists(std::string(kWorkFileName), rc);
  if (rc == 0) screen().file_delete(std::string(kWorkFileName), rc);
}

void Wgqr::build_work_file() {
  rl::RecordLayer& layer = records();
  ui().display_screen_string(std::string(kBuilding));
  // A work file left by an earlier run goes first.
  remove_work_file();
  int16_t st = 0;
  layer.service().rf_create(std::string(kWorkFileName), std::string(kWorkFileTitle), 128,
                            work_file_blocks(employee_count_), std::string(kWorkFileTitle), st);
  if (st == recfile::kFull) work_file_full();
  ui().check_status(st);
  layer.close_all_files();
  layer.file_slot = kCompanySlot;
  layer.describe_company_file();
  layer.file_slot = kEmployeeSlot;
  layer.describe_file(rl::employee_file_name(path_, generation_, company_),
                      rl::employee_file_title(generation_, company_), rl::kEmployeeRecordLength);
  layer.file_slot = kTaxSlot;
  layer.describe_file(rl::pr_tax_file_name(path_, company_), rl::pr_tax_file_title(company_),
                      rl::kPrTaxRecordLength);
  layer.file_slot = kWorkSlot;
  layer.describe_file(std::string(kWorkFileName), std::string(kWorkFileTitle), kWorkKeyLength + 6);
  open_all();
  work_file_open_ = true;
  open_keyed(kCompanySlot, 2);
  open_keyed(kEmployeeSlot, rl::kEmployeeKeyLength);
  open_keyed(kWorkSlot, kWorkKeyLength);

  // Every employee in alternate-key order, one record per tax code.
  chain::ChainContext& c = context();
  std::string probe;
  for (;;) {
    c.index_numbers[kEmployeeSlot] = 2;
    const int found = find_at_or_after(kEmployeeSlot, probe, rl::kEmployeeAlternateKeyLength);
    if (found != 0 && found != recfile::kNextKey) break;
    const std::string key = layer.key_text();
    const std::string part0 = read_found(kEmployeeSlot);
    for (const WorkRecord& w : work_records(part0)) {
      if (!add_record(kWorkSlot, w.key, kWorkKeyLength, w.data)) work_file_full();
    }
    probe = key.substr(0, 6) + '\xFF';
  }
  c.index_numbers[kEmployeeSlot] = 1;
  ui().display_screen_string(std::string(kBuildingClear));
}

void Wgqr::closing_steps() { remove_work_file(); }

// ---- reports --------------------------------------------------------------------

namespace {

struct Job {
  explicit Job(chain::Session& s) : target(s.printer) {}
  report::PrinterTarget target;
};

}  // namespace

void Wgqr::print_state_wages(bool mask_only) {
  chain::ChainContext& c = context();
  const rl::MoneyForm form = rl::money_form(c);
  const auto q = screen::days_to_mdy(quarter_day_);
  ReportQuarter quarter;
  quarter.date = screen::days_to_date_text(quarter_day_).value_or("");
  quarter.first_day = screen::days_from_mdy(q->month - 2, 1, q->year % 100).value_or(0);
  quarter.last_day = quarter_day_ + (month_days(q->month, q->year) - q->day);
  quarter.year_to_date = year_to_date_;

  report::PrinterTarget target(session().printer);
  report::ReportSetup setup;
  setup.form_feed = c.form_feed;
  setup.width = 80;
  setup.setup_line = c.normal_print;
  setup.printing_flag = &ui().printing_flag;
  report::Report rep(target, setup);
  StateWageReport report(rep, company_lines_, quarter);
  report::begin_printing(ui());

  // The work file in key order: one list per tax code.
  rl::RecordLayer& layer = records();
  std::string probe;
  bool printed = false;
  for (;;) {
    c.index_numbers[kWorkSlot] = 1;
    const int found = find_at_or_after(kWorkSlot, probe, kWorkKeyLength);
    if (found != 0 && found != recfile::kNextKey) break;
    const std::string code_text = layer.key_text().substr(0, 3);
    probe = code_text + '\xFF';
    const int record = std::stoi(format::trim_left(code_text));
    const StateCodeRecord code = read_state_code(tax_record(record), form);
    if (!code.reported) continue;
    if (mask_only) {
      report.mask_page(code.code);
      printed = true;
      break;
    }
    // Its employees: the keys that follow under the same code (the work
    // file's position is its own; reading the employee file keeps it).
    std::vector<StateEmployee> employees;
    c.index_numbers[kWorkSlot] = 1;
    for (int f = find_at_or_after(kWorkSlot, code_text, kWorkKeyLength);
         (f == 0 || f == recfile::kNextKey) && layer.key_text().substr(0, 3) == code_text;
         f = find_next(kWorkSlot, kWorkKeyLength)) {
      const std::string id = layer.key_text().substr(3, 6);
      std::optional<std::string> part0 = employee_part(id, '0');
      std::optional<std::string> part1 = employee_part(id, '1');
      std::optional<std::string> part2 = employee_part(id, '2');
      c.index_numbers[kWorkSlot] = 1;
      if (!part0 || !part1 || !part2) continue;
      if (rl::get_text(format::pad_right(*part0, rl::kEmployeeRecordLength), rl::employee_layout(),
                       "state_report_exclusion") == "Y")
        continue;
      StateEmployee e = read_state_employee(*part0, *part1, *part2, record, year_to_date_, form);
      if (e.row >= 0) employees.push_back(std::move(e));
    }
    report.state(code.code, employees, rules_);
    printed = true;
  }
  if (!printed && mask_only) report.mask_page(StateCode{});
  if (!mask_only) rep.line(report::end_line(title));
  rep.line(c.normal_print);
  rep.new_page();
  session().printer.end_job();
  ui().printing_flag = "N";
}

void Wgqr::print_worksheet() {
  chain::ChainContext& c = context();
  const rl::MoneyForm form = rl::money_form(c);
  const auto q = screen::days_to_mdy(quarter_day_);
  const int count_day = screen::days_from_mdy(q->month, 12, q->year % 100).value_or(0);

  WorksheetTotals totals;
  std::string probe;
  for (;;) {
    c.index_numbers[kEmployeeSlot] = 1;
    const int found = find_at_or_after(kEmployeeSlot, probe, rl::kEmployeeKeyLength);
    if (found != 0 && found != recfile::kNextKey) break;
    const std::string id = records().key_text().substr(0, 6);
    probe = id + '\xFF';
    std::optional<std::string> part0 = employee_part(id, '0');
    std::optional<std::string> part2 = employee_part(id, '2');
    if (!part0 || !part2) continue;
    add_employee(totals, read_worksheet_employee(*part0, *part2, year_to_date_, form), rules_, count_day);
  }
  records().file_slot = kEmployeeSlot;
  records().record_number() = recfile::kControlRecord;
  records().read_record();
  ui().check_status(records().status);
  const std::array<int64_t, 24> liabilities = read_liabilities(records().record_text(), form);

  report::PrinterTarget target(session().printer);
  report::Report rep(target, worksheet_report_setup(company_lines_[0],
                                                    screen::days_to_date_text(run_day_).value_or(c.run_date),
                                                    c.form_feed, c.normal_print, year_to_date_,
                                                    &ui().printing_flag));
  report::begin_printing(ui());
  const WorksheetHeading heading{screen::days_to_date_text(quarter_day_).value_or(""), employer_id_,
                                 q->month == 3};
  rep.begin_page({""});
  for (const std::string& l : worksheet_lines(heading, totals, rules_)) rep.line(l);
  rep.begin_page({""});
  DepositQuarter dq;
  dq.last_month = q->month;
  dq.year = q->year;
  for (int m = 0; m < 3; ++m) dq.month_days[m] = month_days(q->month - 2 + m, q->year);
  for (const std::string& l : deposit_record_lines(liabilities, dq)) rep.line(l);
  rep.blank();
  rep.line(report::end_line(title));
  rep.line(c.normal_print);
  rep.new_page();
  session().printer.end_job();
  ui().printing_flag = "N";
}

// ---- dialogue -------------------------------------------------------------------

void Wgqr::dialogue() {
  ui::Ui& u = ui();
  chain::ChainContext& c = context();
  run_day_ = c.run_day;
  quarter_day_ = c.run_day;
  Step step = Step::kRunDate;
  for (;;) {
    switch (step) {
      case Step::kRunDate:  // 1
        u.entry_int = static_cast<int16_t>(run_day_);
        u.enter_integer_field(std::string(kRunDatePrompt));
        if (u.key > 1) {
          if (select_next_program()) return;
          break;
        }
        run_day_ = static_cast<uint16_t>(u.entry_int);
        step = Step::kReport;
        break;

      case Step::kReport: {  // 2
        std::vector<std::string> list = {std::string(kReportList)};
        for (std::string_view r : kReportRows) list.emplace_back(r);
        const int row = u.pick_from_list(list);
        u.pick_from_list_close(list);
        if (u.key == 2 || row < 1 || row > 3) {
          step = Step::kRunDate;
          break;
        }
        choice_ = static_cast<Choice>(row);
        if (choice_ == Choice::kFuta) {
          // A separate program: the files are closed and it is chained to.
          next_file = std::string(kFutaProgram);
          end_program();
        }
        step = Step::kQuarterDate;
        break;
      }

      case Step::kQuarterDate: {  // 3
        u.entry_int = static_cast<int16_t>(quarter_day_);
        u.enter_integer_field(std::string(kQuarterPrompt));
        if (u.key > 1) {
          step = Step::kReport;
          break;
        }
        // The date is asked again, as typed, until its month ends a quarter.
        quarter_day_ = static_cast<uint16_t>(u.entry_int);
        const auto mdy = screen::days_to_mdy(quarter_day_);
        if (!mdy || mdy->month % 3 != 0) {
          u.display_screen_string(std::string(kBeep));
          screen().beep();
          break;
        }
        step = Step::kQuarterOrYear;
        break;
      }

      case Step::kQuarterOrYear:  // 4
        u.choices = "QY";
        u.choice_width = 1;
        u.enter_choice_field(std::string(kQuarterOrYear));
        u.choices.clear();
        if (u.key > 1) {
          step = Step::kReport;
          break;
        }
        year_to_date_ = u.choice_number == 2;
        step = Step::kPaper;
        break;

      case Step::kPaper:  // 5
        u.entry_text = " ";
        if (report::paper_prompt(u, kPaperHead, kPaperField) == report::PaperOutcome::kEscape) {
          step = Step::kQuarterOrYear;
          break;
        }
        step = choice_ == Choice::kStateWages ? Step::kMask : Step::kPrint;
        break;

      case Step::kMask:  // 5, the 941A's alignment pages
        u.entry_yes = 0;
        u.enter_yes_no_field(std::string(kMaskPrompt));
        if (u.key > 1) {
          step = Step::kQuarterOrYear;
          break;
        }
        if (u.entry_yes != 0) {
          print_state_wages(true);
          break;
        }
        step = Step::kPrint;
        break;

      case Step::kPrint:  // 6
        u.display_screen_string(std::string(kPrinting));
        if (choice_ == Choice::kStateWages) print_state_wages(false);
        else print_worksheet();
        u.display_screen_string(std::string(kPrintingClear));
        step = Step::kQuarterOrYear;
        break;
    }
  }
}

}  // namespace wgqr
}  // namespace desk::programs
