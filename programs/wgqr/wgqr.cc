// WGQR start-up (company, "PR", the employee and tax files, the work file
// SCR.$$$ built from the employee file), the dialogue, the two reports and
// the end that removes the work file.
#include "programs/wgqr/wgqr.h"

#include <map>
#include <memory>

#include "lib/chain/registry.h"
#include "lib/format/calendar.h"
#include "lib/format/report/paper_prompt.h"
#include "lib/format/report/print_job.h"
#include "lib/format/text.h"
#include "lib/records/cursor.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/records/terminal_files.h"
#include "programs/wgqr/deposits.h"
#include "programs/wgqr/state_report.h"
#include "programs/wgqr/tax_records.h"
#include "programs/wgqr/worksheet.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"

namespace desk::programs {

// Registers the payroll tax report program under its overlay name and menu text, and runs it.
// open_files reads the company, tax and employee figures the reports share and then fills a work
// file that groups employees by tax record. dialogue walks through numbered steps, keeps the
// answers in members and calls one of the two print methods, which read those members. The state
// wage report dereferences work_, so open_files has to finish before dialogue starts.
// remove_work_file serves the start, the disk-full exit and the closing step alike.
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
// Characters 0-2 of the key are the tax record number and 3-8 the employee; print_state_wages cuts
// the key apart at the same places, so a change here must be made there too.
constexpr int kWorkKeyLength = 9;   // tax record (3) + department + code
constexpr int kWorkDataLength = 6;  // department + code

}  // namespace

void Wgqr::open_files() {
  // The files must be open before the header, tax records and control record are read below.
  files_.open(session(), ui());
  const rl::MoneyForm form = rl::money_form(context());
  // Padding to the full record length keeps the columns of the last fields present when the header
  // comes back short.
  const std::string header = format::pad_right(files_.company_header(), rl::kCompanyRecordLength);
  company_lines_ = {format::trim_right(rl::get_text(header, rl::company_header, "company_name")),
                    rl::get_text(header, rl::company_header, "address_line_1"),
                    rl::get_text(header, rl::company_header, "address_line_2"),
                    rl::get_text(header, rl::company_header, "address_line_3")};
  const std::string federal = tax_record(rl::kTaxFederalRecord);
  rules_ = read_federal_rules(federal, tax_record(rl::kTaxDeductionsRecord), form);
  employer_id_ = rl::get_text(federal, rl::pr_tax_federal_layout(), "employer_id");
  // This count sizes the work file, so it has to be set before build_work_file runs.
  employee_count_ =
      rl::get_int(employees_.read_control(), rl::employee_header_layout(), "employee_count");
  build_work_file();
}

std::string Wgqr::tax_record(int record) {
  std::string rec;
  // A failed read is not reported: whatever it left in rec is dropped and the caller gets a padded
  // record of normal length, so field reads stay within it.
  if (!taxes_.read_direct(record, &rec)) rec.clear();
  return format::pad_right(rec, rl::kPrTaxRecordLength);
}

std::optional<std::string> Wgqr::employee_part(const std::string& id, char part) {
  // The file key is the six-character id plus one part character: "010123" and '2' look for
  // "0101232". The read that follows takes the record the search has just found, so nothing may
  // move employees_ between the two.
  if (employees_.find_exact(id + part) != rl::Found::kFound) return std::nullopt;
  return employees_.read();
}

// ---- work file ------------------------------------------------------------------

void Wgqr::work_file_full() {
  ui().display_screen_string(std::string(kBuildingClear));
  ui().entry_text = " ";
  ui().enter_any_key(std::string(kDiskFull));
  // Reached both before work_ is set, when the create fails, and while it is open and being
  // filled; remove_work_file copes with either. It must come before end_program, which does not
  // return.
  remove_work_file();
  end_program();
}

void Wgqr::remove_work_file() {
  // The file is closed before it is deleted, and work_ is set to null so that a second call does
  // not close it again. The existence test below then lets the call pass quietly when there is no
  // file.
  if (work_ != nullptr) {
    files_.close(*work_);
    work_ = nullptr;
  }
  int16_t rc = 0;
  screen().file_exists(rl::terminal_file_name(kWorkFileName), rc);
  if (rc == 0) screen().file_delete(rl::terminal_file_name(kWorkFileName), rc);
}

void Wgqr::build_work_file() {
  ui().display_screen_string(std::string(kBuilding));
  // A work file left by an earlier run goes first.
  remove_work_file();
  int16_t st = 0;
  records().service().rf_create(rl::terminal_file_name(kWorkFileName), std::string(kWorkFileTitle), 128,
                                work_file_blocks(employee_count_), std::string(kWorkFileTitle), st);
  // A full disk is picked out before check_status sees the code, so that it gets its own message
  // and removes the file.
  if (st == recfile::kFull) work_file_full();
  ui().check_status(st);
  // files_ owns the opened handle; work_ merely points at it and is given back through
  // files_.close.
  work_ = &files_.open_more({.stem = rl::terminal_file_name(kWorkFileName), .naming = chain::Naming::kByName,
                             .title = std::string(kWorkFileTitle), .record_length = kWorkDataLength,
                             .key_length = kWorkKeyLength});
  // Every employee in alternate-key order, one record per tax code.
  rl::FileHandle alternate(records(), employees_.slot(), &rl::employee_layout(), 2);
  rl::Cursor walk(alternate, rl::KeyRange::all());
  while (walk.next()) {
    // One employee can yield several records or none. The order of adding does not matter for the
    // report, because the tax record number leads the key and the later walk in key order brings
    // the employees of a code together.
    for (const WorkRecord& w : work_records(walk.record()))
      if (work_->add(w.key, w.data) == rl::Found::kFileFull) work_file_full();
  }
  ui().display_screen_string(std::string(kBuildingClear));
}

void Wgqr::closing_steps() { remove_work_file(); }

// ---- reports --------------------------------------------------------------------

void Wgqr::print_state_wages(bool mask_only) {
  chain::ChainContext& c = context();
  const rl::MoneyForm form = rl::money_form(c);
  // The dialogue has already refused a date that does not convert, so the empty span is just a
  // fallback.
  const format::DaySpan months = format::quarter_bounds(quarter_day_).value_or(format::DaySpan{});
  ReportQuarter quarter;
  quarter.date = format::date_text(quarter_day_).value_or("");
  quarter.first_day = months.first;
  quarter.last_day = months.last;
  quarter.year_to_date = year_to_date_;

  // The work file in key order: the employees of each tax code.
  std::vector<std::pair<int, std::vector<std::string>>> codes;
  rl::Cursor walk(*work_, rl::KeyRange::all());
  while (walk.next()) {
    // With the key " 12010123" the first three characters give record 12 and the remaining six the
    // id "010123".
    const int record = std::stoi(format::trim_left(walk.key().substr(0, 3)));
    // Comparing with the last group is enough because equal record numbers are adjacent in key
    // order: records 12, 12, 15 make two groups, of two employees and one.
    if (codes.empty() || codes.back().first != record) codes.push_back({record, {}});
    codes.back().second.push_back(walk.key().substr(3, 6));
  }

  report::ReportSetup setup;
  setup.form_feed = c.form_feed;
  setup.width = 80;
  setup.setup_line = c.normal_print;
  report::PrintJob job(session().printer, ui(), setup);
  // The report writes through job, so job is declared first and outlives it.
  StateWageReport report(job.report(), company_lines_, quarter);
  bool printed = false;
  for (const auto& [record, ids] : codes) {
    const StateCodeRecord code = read_state_code(tax_record(record), form);
    if (!code.reported) continue;
    // An alignment page needs just one code, so the first reported one is printed and the loop
    // ends before employees are read.
    if (mask_only) {
      report.mask_page(code.code);
      printed = true;
      break;
    }
    std::vector<StateEmployee> employees;
    for (const std::string& id : ids) {
      std::optional<std::string> part0 = employee_part(id, '0');
      std::optional<std::string> part1 = employee_part(id, '1');
      std::optional<std::string> part2 = employee_part(id, '2');
      // The state figures are drawn from three parts of the employee record; an employee lacking
      // one of them is left out.
      if (!part0 || !part1 || !part2) continue;
      // "Y" at 172: the employee is not listed on the state wage report.
      if (rl::get_text(*part0, rl::employee_layout(), "state_report_exclusion") == "Y") continue;
      StateEmployee e = read_state_employee(*part0, *part1, *part2, record, year_to_date_, form);
      // A negative row marks an employee who has no line under this tax record.
      if (e.row >= 0) employees.push_back(std::move(e));
    }
    // Called even when the list is empty, so a reported code without listed employees still
    // reaches the report.
    report.state(code.code, employees, rules_);
    printed = true;
  }
  // The alignment page has to come out even if no code is reported; an empty StateCode then stands
  // in.
  if (!printed && mask_only) report.mask_page(StateCode{});
  if (!mask_only) job.line(report::end_line(title));
  // The printer goes back to normal print before the last page is ejected, and finish comes after
  // both.
  job.setup_string(c.normal_print);
  job.new_page();
  job.finish();
}

void Wgqr::print_worksheet() {
  chain::ChainContext& c = context();
  const rl::MoneyForm form = rl::money_form(c);
  const format::Date q = format::date_of(quarter_day_).value_or(format::Date{});
  // Line 01 counts on the 12th of the quarter's last month (March 12 for a
  // March quarter); the count also decides "(FRACTION ONLY)" on line 09.
  const int count_day = format::day_number(q.month, 12, q.year).value_or(0);

  WorksheetTotals totals;
  rl::Cursor walk(employees_, rl::KeyRange::all());
  while (walk.next()) {
    // An employee has several records in this file; taking those with part '0' counts each
    // employee once. The length test comes first because index 6 needs seven characters.
    if (walk.key().size() < 7 || walk.key()[6] != '0') continue;
    // Copied out before employee_part makes its own search on the same employees_ handle.
    const std::string part0 = walk.record();
    std::optional<std::string> part2 = employee_part(walk.key().substr(0, 6), '2');
    if (!part2) continue;
    add_employee(totals, read_worksheet_employee(part0, *part2, year_to_date_, form), rules_, count_day);
  }
  // The deposit figures come from the employee file's control record, not from the employees added
  // up above.
  const std::array<int64_t, 24> liabilities = read_liabilities(employees_.read_control(), form);

  // The job is handed the address of the ui's printing flag, not a copy, so the flag must live as
  // long as the job does.
  report::PrintJob job(session().printer, ui(),
                       worksheet_report_setup(company_lines_[0], format::date_text(run_day_).value_or(c.run_date),
                                              c.form_feed, c.normal_print, year_to_date_,
                                              &ui().printing_flag));
  const WorksheetHeading heading{format::date_text(quarter_day_).value_or(""), employer_id_, q.month == 3};
  job.begin_page({""});
  for (const std::string& l : worksheet_lines(heading, totals, rules_)) job.line(l);
  // The deposit record starts on a page of its own, within the same print job as the worksheet.
  job.begin_page({""});
  for (const std::string& l : deposit_record_lines(liabilities, {q.month, q.year})) job.line(l);
  job.blank();
  job.line(report::end_line(title));
  job.setup_string(c.normal_print);
  job.new_page();
  job.finish();
}

// ---- dialogue -------------------------------------------------------------------

void Wgqr::dialogue() {
  ui::Ui& u = ui();
  chain::ChainContext& c = context();
  run_day_ = c.run_day;
  quarter_day_ = c.run_day;
  Step step = Step::kRunDate;
  // Each pass runs one step, which either names the next one or leaves step alone to be asked
  // again. The loop ends through select_next_program or end_program.
  for (;;) {
    switch (step) {
      case Step::kRunDate:  // 1
        // Day numbers are unsigned 16-bit but the entry field is loaded as signed; the cast back
        // below restores them. Day 40000 goes in as -25536 and returns as 40000.
        u.entry_int = static_cast<int16_t>(run_day_);
        u.enter_integer_field(std::string(kRunDatePrompt));
        if (u.key_result().special()) {
          // If no next program is chosen, step is unchanged and the run date is asked again.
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
        // Rows outside 1-3 are turned away here because the cast below relies on the row being a
        // Choice value.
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
        if (u.key_result().special()) {
          step = Step::kReport;
          break;
        }
        // The date is asked again, as typed, until its month ends a quarter.
        quarter_day_ = static_cast<uint16_t>(u.entry_int);
        const auto date = format::date_of(quarter_day_);
        // The empty date is tested before its month is used. Month 6 leaves 0 and passes, month 5
        // leaves 2 and is refused; the day of the month is not looked at, so 06/15 passes.
        if (!date || date->month % 3 != 0) {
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
        // Emptied so that the letters do not carry over to a later field.
        u.choices.clear();
        if (u.key_result().special()) {
          step = Step::kReport;
          break;
        }
        // Choices are numbered from 1 in the order of "QY", so 2 is the year.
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
        if (u.key_result().special()) {
          step = Step::kQuarterOrYear;
          break;
        }
        if (u.entry_yes != 0) {
          print_state_wages(true);
          // step stays at kMask, so the question returns and further alignment pages can be
          // printed until the answer is no.
          break;
        }
        step = Step::kPrint;
        break;

      case Step::kPrint:  // 6
        u.display_screen_string(std::string(kPrinting));
        if (choice_ == Choice::kStateWages) print_state_wages(false);
        else print_worksheet();
        u.display_screen_string(std::string(kPrintingClear));
        // Report and quarter date are kept, so the same quarter can be printed again, or for the
        // year, without retyping.
        step = Step::kQuarterOrYear;
        break;
    }
  }
}

}  // namespace wgqr
}  // namespace desk::programs
