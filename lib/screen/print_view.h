// The print-job viewer: a printed job shown on the 80x25 screen before
// paper is used, page by page, 23 lines and 80 columns at a time, over the
// screen service's full-screen overlay. After a job is printed the suite
// offers it on the view key (Ctrl-V, shown on the status row) until the
// program ends:
//
//   ui::offer_print_view(screen, job_path);   // a job has just ended
//   ...                                        // ^V in any entry opens it
//   ui::withdraw_print_view(screen);          // the program ends
//
// Keys: PGDN / PGUP the next / previous page, DOWN / UP a line, RIGHT /
// LEFT 20 columns (jobs wider than 80), HOME the first page, END the last,
// ESC (or the view key again) back to the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/format/printed_job.h"
#include "services/screen/screen_service.h"

namespace desk::ui {

// What the status row shows for the view key while a job is offered.
inline constexpr std::string_view kViewKeyLabel = "^V VIEW PRINT";
// The key row of the viewer (screen row 25).
inline constexpr std::string_view kViewerKeys =
    "PGDN/PGUP PAGE  DOWN/UP LINE  RIGHT/LEFT COLUMNS  HOME/END  ESC BACK";

class PrintView {
 public:
  static constexpr int kTextRows = 23;  // screen rows 2-24
  static constexpr int kTextColumns = 80;
  static constexpr int kColumnStep = 20;

  // name: what the title row calls the job (its file name).
  PrintView(format::PrintedJob job, std::string name);

  enum class Action { kStay, kLeave };
  // Acts on one key; kLeave for ESC and the view key.
  Action press(screen::KeyCode key);

  // The 25 screen rows: the title row (job, page, lines, columns), 23 rows
  // of the page, the key row.
  std::vector<screen::ScreenService::OverlayRow> rows() const;

  int page() const { return page_; }    // 0-based
  int top() const { return top_; }      // first page line shown, 0-based
  int left() const { return left_; }    // first column shown, 0-based
  int pages() const { return static_cast<int>(job_.pages.size()); }

 private:
  int page_lines() const;
  int last_top() const;
  int last_left() const;

  format::PrintedJob job_;
  std::string name_;
  int page_ = 0;
  int top_ = 0;
  int left_ = 0;
};

// Shows the job until the operator leaves the viewer.
void view_print_job(screen::ScreenService& screen, const format::PrintedJob& job,
                    const std::string& name);

// Offers the job file at job_path on the view key (read when the key is
// pressed, so the viewer shows the file as it is then); replaces an
// earlier offer.
void offer_print_view(screen::ScreenService& screen, const std::string& job_path);
// Withdraws the offer; the status row shows the status line alone.
void withdraw_print_view(screen::ScreenService& screen);

}  // namespace desk::ui
