// The print-job viewer's state, its screen rows, its key loop and the view
// key's offer.
#include "lib/screen/print_view.h"

#include <algorithm>

#include "lib/format/code_page_437.h"
#include "services/dos/env.h"
#include "services/dos/host_path.h"
#include "services/dos/whole_file.h"
#include "services/screen/virtual_screen.h"

namespace desk::ui {
namespace {

std::u32string text(std::string_view s) { return format::decode_text(std::string(s)); }

std::string range(int first, int last, int of) {
  return std::to_string(first) + "-" + std::to_string(last) + " OF " + std::to_string(of);
}

}  // namespace

PrintView::PrintView(format::PrintedJob job, std::string name)
    : job_(std::move(job)), name_(std::move(name)) {}

// A job without pages has no pages[0] to look at, so it counts as 0 lines. Otherwise press() keeps
// page_ within the job.
int PrintView::page_lines() const {
  return job_.pages.empty() ? 0 : static_cast<int>(job_.pages[page_].lines.size());
}

int PrintView::last_top() const { return std::max(0, page_lines() - kTextRows); }

int PrintView::last_left() const { return std::max(0, job_.width - kTextColumns); }

PrintView::Action PrintView::press(screen::KeyCode key) {
  namespace k = screen::keys;
  // Stays 0 for a job without pages, so that END does not set page_ to -1.
  const int last_page = std::max(0, pages() - 1);
  switch (key) {
    case k::kEsc:
    case k::kView:
      return Action::kLeave;
    case k::kPageDown:
      if (page_ < last_page) {
        ++page_;
        // The new page can be shorter than the old one, so top_ must not carry over. left_ is
        // kept, as the job's width holds for all its pages.
        top_ = 0;
      }
      break;
    case k::kPageUp:
      if (page_ > 0) {
        --page_;
        top_ = 0;
      }
      break;
    case k::kDown:
      top_ = std::min(top_ + 1, last_top());
      break;
    case k::kUp:
      top_ = std::max(top_ - 1, 0);
      break;
    case k::kRight:
      // The last step is cut short at the right edge: with a width of 132, RIGHT goes to 20, 40
      // and 52, and LEFT from there to 32, 12 and 0.
      left_ = std::min(left_ + kColumnStep, last_left());
      break;
    case k::kLeft:
      left_ = std::max(left_ - kColumnStep, 0);
      break;
    case k::kHome:
      page_ = 0;
      top_ = 0;
      left_ = 0;
      break;
    case k::kEnd:
      page_ = last_page;
      top_ = 0;
      break;
    default:
      break;
  }
  return Action::kStay;
}

std::vector<screen::ScreenService::OverlayRow> PrintView::rows() const {
  std::vector<screen::ScreenService::OverlayRow> out(screen::VirtualScreen::kRows);
  std::string where;
  if (pages() > 0) {
    const int lines = page_lines();
    where = "PAGE " + std::to_string(page_ + 1) + " OF " + std::to_string(pages());
    if (lines > 0)
      where += "  LINES " + range(top_ + 1, std::min(top_ + kTextRows, lines), lines);
    if (job_.width > kTextColumns)
      where += "  COLUMNS " + range(left_ + 1, left_ + kTextColumns, job_.width);
  }
  std::u32string title = text(" " + name_);
  const std::u32string right = text(where + " ");
  const size_t room = screen::VirtualScreen::kCols;
  // The position text keeps its full length and the title gives way, with one blank between them:
  // a right part of 30 characters leaves the title 49.
  if (title.size() + right.size() + 1 > room) title.resize(room > right.size() + 1 ? room - right.size() - 1 : 0);
  title.resize(room - std::min(room, right.size()), U' ');
  out[0] = {title + right, true};
  if (pages() == 0) {
    out[2].text = text("  THE PRINT JOB HAS NO PRINTED PAGE");
  } else {
    const std::vector<std::u32string>& lines = job_.pages[page_].lines;
    for (int r = 0; r < kTextRows && top_ + r < static_cast<int>(lines.size()); ++r) {
      const std::u32string& line = lines[top_ + r];
      // A line that ends at or before left_ leaves its row blank; substr with a start beyond the
      // line's end would throw.
      if (static_cast<int>(line.size()) > left_) out[1 + r].text = line.substr(left_, kTextColumns);
    }
  }
  out[screen::VirtualScreen::kRows - 1] = {text(kViewerKeys), true};
  return out;
}

void view_print_job(screen::ScreenService& screen, const format::PrintedJob& job,
                    const std::string& name) {
  PrintView view(job, name);
  // Each round draws the rows from the present state, waits for a key and lets press() change the
  // state for the next round.
  while (view.press(screen.show_overlay(view.rows())) == PrintView::Action::kStay) {
  }
}

void offer_print_view(screen::ScreenService& screen, const std::string& job_path) {
  // The handler runs after this function has returned, so it holds a pointer to the service and
  // its own copy of the path.
  screen::ScreenService* service = &screen;
  screen.set_view_key(
      [service, job_path] {
        std::string bytes;
        const dos::IoStatus st = dos::read_whole_file(*dos::posix_env(), job_path, &bytes);
        std::string name = dos::base_name(job_path);
        // A file named just ".txt" keeps its name, as the title would otherwise be empty.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") name.resize(name.size() - 4);
        if (!st.ok()) {
          std::vector<screen::ScreenService::OverlayRow> rows(screen::VirtualScreen::kRows);
          rows[0] = {text(" " + name), true};
          rows[2].text = text("  THE PRINT JOB CANNOT BE READ: " + st.message);
          rows[24] = {text("ESC BACK"), true};
          service->show_overlay(rows);
          return;
        }
        view_print_job(*service, format::read_printed_job(bytes), name);
      },
      std::string(kViewKeyLabel));
}

void withdraw_print_view(screen::ScreenService& screen) { screen.set_view_key({}, ""); }

}  // namespace desk::ui
