// The dialogue of BVCL: period ending date, end of year, acceptance, the
// location of the new generation, the register and posting choices, the
// paper, then the period end itself.
#include "lib/format/report/paper_prompt.h"
#include "lib/format/text.h"
#include "lib/screen/ui.h"
#include "programs/bvcl/bvcl.h"
#include "programs/bvcl/new_location.h"
#include "services/dos/drives.h"
#include "lib/format/report/print_job.h"
#include "services/screen/dates.h"
#include "services/screen/screen_service.h"

namespace desk::programs::bvcl {

namespace {

constexpr const char* kPeriodDate = "[M0301KL]PERIOD ENDING DATE:[M0333H]('ESC' TO END)<D032108>";
constexpr const char* kYearEnd = "[M0501KL]IS THIS END OF YEAR (Y/N):[H]<Y052801>";
constexpr const char* kAccept = "[LRR]ACCEPT (Y/N):[H]<Y001501>";
constexpr const char* kCurrentPath = "[M0301KL]CURRENT SUBDIRECTORY PATH [S04]<A003130!";
// A text field rather than a code field, so that a drive and backslashes
// can be typed.
constexpr const char* kNewPath = "[M0501KL]NEW SUBDIRECTORY PATH [S04]<A002630064>";
constexpr const char* kReportMode = "[M1301KL]PRINT SUMMARY OR DETAIL REPORT (S/D):[H]<C133901>";
constexpr const char* kPostMode = "[M1501KL]POST SUMMARY OR DETAIL DATA TO G/L (S/D):[H]<C154301>";
constexpr const char* kClearWorkArea = "[M0301Z]<>";

// The operator's side of the period end: its questions and messages on
// the screen, the register on the printer.
class ScreenHost : public PeriodEndHost {
 public:
  ScreenHost(ui::Ui& ui, chain::Session& session) : ui_(ui), session_(session) {}

  bool delete_existing(const std::string& file) override {
    ui_.entry_yes = 0;
    ui_.show_three_line_message(file + " ALREADY EXISTS", "",
                                "DO YOU WANT TO DELETE THIS FILE (Y/N)...: ('ESC' TO CANCEL)<Y004301>");
    return ui_.key <= 1 && ui_.entry_yes;
  }
  void progress(const std::string& screen_string) override { ui_.display_screen_string(screen_string); }
  void message(const std::string& text) override { ui_.show_message_and_wait(text); }
  bool transfer_disk_ready(char drive, bool after_full) override {
    const std::string d(1, drive);
    ui_.display_screen_string("[M0301KL]INSERT " + std::string(after_full ? "ANOTHER" : "CURRENT") +
                              " [H]G/L TRANSFER [L] FILE DISK INTO DRIVE ([H]" + d + "[L])<>");
    for (;;) {
      ui_.enter_any_key("[M1101LK]WHEN READY - PRESS 'ENTER'[H]<I003001>");
      if (ui_.key <= 1) break;
      ui_.entry_yes = 0;
      ui_.enter_yes_no_field("[M2001KHB]CANCEL (Y/N):<Y201501>");
      ui_.display_screen_string("[M2001K]<>");
      if (ui_.key <= 1 && ui_.entry_yes) return false;
    }
    if (session_.drives.exists(d + ":APGLT.D" + session_.context.company_code)) {
      ui_.entry_yes = 0;
      ui_.enter_yes_no_field("[M1301KHB]* WARNING * [L]- THE [H]" + format::pad_right("G/L TRANSFER", 27) +
                             "[L] FILE ON DRIVE ([H]" + d + "[L]) WILL BE ERASED[RR]CONTINUE (Y/N):[H]<Y001701>");
      ui_.display_screen_string("[M1301Z]<>");
      if (ui_.key_result().special() || !ui_.entry_yes) return false;
    }
    return true;
  }
  std::unique_ptr<report::PrintJob> print_job(report::ReportSetup setup) override {
    return std::make_unique<report::PrintJob>(session_.printer, ui_, std::move(setup));
  }

 private:
  ui::Ui& ui_;
  chain::Session& session_;
};

// The period end's new files open after the program's own.
class MoreFiles : public ExtraFiles {
 public:
  explicit MoreFiles(chain::ProgramFiles& files) : files_(files) {}
  records::FileHandle& open(const std::string& name, const std::string& title,
                            const records::Layout& layout) override {
    return files_.open_more({.stem = name, .naming = chain::Naming::kByName, .title = title, .layout = &layout});
  }
  void close(records::FileHandle& file) override { files_.close(file); }

 private:
  chain::ProgramFiles& files_;
};

// "C:\AP" and "C:\AP\" name the same place; the file names are put after it.
std::string as_data_path(std::string path) {
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '\\';
  return path;
}

}  // namespace

void Bvcl::dialogue() {
  Step step = Step::kPeriodDate;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kPeriodDate: step = step_period_date(); break;
      case Step::kYearEnd: step = step_year_end(); break;
      case Step::kAccept: step = step_accept(); break;
      case Step::kNewPath: step = step_new_path(); break;
      case Step::kReportMode: step = step_report_mode(); break;
      case Step::kPostMode: step = step_post_mode(); break;
      case Step::kPaper: step = step_paper(); break;
      case Step::kRun: step = step_run(); break;
      case Step::kLeave: break;
    }
  }
}

// 1. Period ending date, the run date first; one not after the last period
// ending date is confirmed (N or ESC ends the program).
Bvcl::Step Bvcl::step_period_date() {
  ui().display_screen_string(kClearWorkArea);
  ui().entry_int = static_cast<int16_t>(plan_.period_end_day != 0 ? plan_.period_end_day : context().run_day);
  ui().enter_integer_field(kPeriodDate);
  if (ui().key_result().special()) {
    if (select_next_program()) return Step::kLeave;
    return Step::kPeriodDate;
  }
  plan_.period_end_day = static_cast<uint16_t>(ui().entry_int);
  if (has_last_period_ && plan_.period_end_day <= last_period_day_) {
    ui().entry_yes = 0;
    ui().show_three_line_message("THIS DATE IS PRIOR TO YOUR LAST PERIOD ENDING DATE", "",
                                 "CONTINUE (Y/N):<Y001701>");
    if (ui().key_result().special() || !ui().entry_yes) end_program();
  }
  return Step::kYearEnd;
}

// 2. End of year (default N), then acceptance (default Y): N goes back to
// the end-of-year question, ESC to the period date.
Bvcl::Step Bvcl::step_year_end() {
  ui().entry_yes = plan_.end_of_year ? -1 : 0;
  ui().enter_yes_no_field(kYearEnd);
  if (ui().key_result().special()) return Step::kPeriodDate;
  plan_.end_of_year = ui().entry_yes != 0;
  return Step::kAccept;
}

// The question goes two rows under the end-of-year question's text, which
// begins at column 1 (the screen would otherwise start it from the end of
// that question's answer).
Bvcl::Step Bvcl::step_accept() {
  ui().display_screen_string("[M0501]<>");
  ui().entry_yes = -1;
  ui().enter_yes_no_field(kAccept);
  if (ui().key_result().special()) return Step::kPeriodDate;
  return ui().entry_yes ? Step::kNewPath : Step::kYearEnd;
}

// 3. Where the new generation goes: the current path shown, a new one (up
// to the first blank) typed; a missing directory may be created. A path
// that cannot be used is asked again with what was typed still shown.
Bvcl::Step Bvcl::step_new_path() {
  ui().display_screen_string(kClearWorkArea);
  std::string current = format::pad_right(plan_.old_path, 30);
  screen().screen_entry(kCurrentPath, ui().key, current);
  if (!path_typed_) path_entry_ = format::pad_right(plan_.new_path, 30);
  path_typed_ = false;
  screen().screen_entry(kNewPath, ui().key, path_entry_);
  if (ui().key_result().special()) return Step::kPeriodDate;
  const std::string path = as_data_path(format::to_upper(format::up_to_blank(format::trim_left(path_entry_))));
  const std::string too_long = data_path_refusal(path);
  if (!too_long.empty()) {
    ui().show_message_and_wait(too_long);
    path_typed_ = true;
    return Step::kNewPath;
  }
  dos::Drives& drives = session().drives;
  if (!path.empty() && !drives.is_directory(path)) {
    ui().entry_yes = -1;
    ui().show_three_line_message("PATH " + path + " NOT FOUND", "", "DO YOU WANT TO CREATE IT (Y/N):<Y003301>");
    path_typed_ = true;
    if (ui().key_result().special() || !ui().entry_yes) return Step::kNewPath;
    const std::string why = make_location(drives, path);
    if (!why.empty()) {
      ui().show_message_and_wait("UNABLE TO CREATE " + path + " - " + why);
      return Step::kNewPath;
    }
    path_typed_ = false;
  }
  plan_.new_path = path;
  return Step::kReportMode;
}

// 4. Summary or detail register; with posting on and a detail register,
// summary or detail posting (a summary register posts in summary).
Bvcl::Step Bvcl::step_report_mode() {
  ui().choices = "SD";
  ui().choice_width = 1;
  ui().enter_choice_field(kReportMode);
  ui().choices.clear();
  if (ui().key_result().special()) return Step::kNewPath;
  plan_.detail_report = ui().choice_number == 2;
  plan_.detail_posting = false;
  return plan_.posting && plan_.detail_report ? Step::kPostMode : Step::kPaper;
}

Bvcl::Step Bvcl::step_post_mode() {
  ui().choices = "SD";
  ui().choice_width = 1;
  ui().enter_choice_field(kPostMode);
  ui().choices.clear();
  if (ui().key_result().special()) return Step::kReportMode;
  plan_.detail_posting = ui().choice_number == 2;
  return Step::kPaper;
}

// The paper prompt; ESC there ends the program.
Bvcl::Step Bvcl::step_paper() {
  if (report::paper_prompt(ui(), "[M1701L]", "[H]<I004401>") == report::PaperOutcome::kEscape)
    end_program();
  return Step::kRun;
}

// 5-11. The period end itself.
Bvcl::Step Bvcl::step_run() {
  ScreenHost host(ui(), session());
  MoreFiles more(files_);
  CloseResult result = close_period(records(), {files_.company(), *master_, *transactions_, *autos_}, more,
                                    session().drives, plan_, host);
  if (result.outcome == CloseOutcome::kFailed) ui().show_message_and_wait(result.message);
  return Step::kLeave;
}

}  // namespace desk::programs::bvcl
