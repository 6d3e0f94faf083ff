// LDIN step 1: the data path, the chart-of-accounts source, the three
// counts and the disk space they need.
#include <cctype>

#include "lib/format/text.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/screen/ui.h"
#include "programs/ldin/ldin.h"
#include "services/dos/drives.h"
#include "services/screen/screen_service.h"

namespace desk::programs::ldin {

namespace rl = desk::records;

namespace {

constexpr const char* kReviewQuestion =
    "[M0305KL]DISK SPACE REQUIREMENTS ALREADY CALCULATED BY WORKSHEET PROGRAM.[RM0005]"
    "DO YOU WANT TO REVIEW THEM?:[H]<Y003401>";
constexpr const char* kExplanation =
    "[CM0301KL]THIS STEP CALCULATES THE DISK SPACE YOUR GENERAL LEDGER FILES WILL NEED."
    "[RM0401]PRESS 'ESC' TO RETURN TO THE INSTALLATION OPTIONS.<>";
constexpr const char* kPathPrompt =
    "[M0601KL]Enter the subdirectory path name where your General Ledger data will be.<C074530>";
constexpr const char* kCreatePath = "DO YOU WANT TO CREATE IT (Y/N):<Y003301>";
constexpr const char* kSourceDescriptor = "01Y01021082512550103CSN<< COA OPTIONS >";
constexpr const char* kCopyPrompt =
    "[M1001KL]COMPANY ID TO COPY INTO THE CURRENT CHART OF ACCOUNTS:[H]<A005902>";
constexpr const char* kAccountsPrompt =
    "[M1201KL]Enter the number of accounts in your chart of accounts...:[H]<A126105>";
constexpr const char* kBudgetPrompt =
    "[M1301KL]Enter the number of accounts which will use budget data:[H]<A136105>";
constexpr const char* kJournalPrompt =
    "[M1401KL]Enter the largest number of monthly journal entries that you will have,"
    "[M1501KL]including those posted from A/R, A/P, F/A, and Payroll.:[H]<A156105>";
constexpr const char* kAcceptPrompt = "[M2001KL]ACCEPT (Y/N):[H]<Y001501>";

std::string digits_of(int n) { return std::to_string(n); }

}  // namespace

// 1. Disk space. Any escape goes back to the main selection.
Ldin::Step Ldin::step_disk_space() {
  if (worksheet_read_) {
    show("[M0101CL]<>");
    ui().entry_yes = 0;
    ui().enter_yes_no_field(kReviewQuestion);
    if (ui().key_result().special()) return Step::kMain;
    if (ui().entry_yes == 0) {
      steps_done_ = std::max(steps_done_, 1);
      return Step::kMain;
    }
  }
  for (;;) {
    show(kExplanation);
    if (!enter_data_path()) return Step::kMain;
    if (!choose_chart_source()) return Step::kMain;
    if (!enter_counts()) return Step::kMain;
    sizes_ = ledger_sizes(setup_.account_count, setup_.budget_account_count,
                          setup_.journal_entry_count);
    const std::optional<bool> accepted = accept_sizes();
    if (!accepted) return Step::kMain;
    if (*accepted) break;
  }
  steps_done_ = std::max(steps_done_, 1);
  return Step::kMain;
}

// 1.1 The data path: one subdirectory of the current directory (blank: the
// current directory itself), made on request.
bool Ldin::enter_data_path() {
  dos::Drives& drives = session().drives;
  for (;;) {
    std::string path = format::pad_right(ledger::data_path_of(setup_), 30);
    if (!path.empty() && path.find('\\') != std::string::npos)
      path = format::pad_right(path.substr(0, path.find('\\')), 30);
    screen().screen_entry(kPathPrompt, ui().key, path);
    if (ui().key_result().special()) return false;
    path = format::to_upper(format::trim_right(path));
    if (!path.empty() && !drives.is_directory(path)) {
      if (!yes_no("PATH " + path + " NOT FOUND", kCreatePath)) continue;
      if (!drives.make_directory(path).ok()) {
        message("PATH " + path + " CANNOT BE CREATED");
        continue;
      }
    }
    setup_.data_path = path.empty() ? "" : path + "\\";
    return true;
  }
}

// 1.2 Where the chart of accounts comes from.
bool Ldin::choose_chart_source() {
  for (;;) {
    std::vector<std::string> list = {kSourceDescriptor, " C - COPY FROM PREVIOUS COA <000>",
                                      " S - USE STANDARD COA <000>",
                                      " N - CREATE NEW, EMPTY COA <000>"};
    const int row = ui().pick_from_list(list);
    ui().pick_from_list_close(list);
    if (ui().key_result().special()) return false;
    switch (row) {
      case 1:
        if (!enter_copy_company()) continue;
        source_ = ChartSource::kCopy;
        return true;
      case 2:
        if (!session().drives.exists(kStandardChartFile)) {
          message("STANDARD CHART OF ACCOUNTS FILE NOT FOUND");
          continue;
        }
        source_ = ChartSource::kStandard;
        setup_.account_count = 150;
        chart_accounts_ = standard_chart_accounts(session().drives);
        return true;
      case 3:
        source_ = ChartSource::kEmpty;
        chart_accounts_ = 0;
        return true;
      default: continue;
    }
  }
}

// The company to copy from: not this one, not "AT", with a company file, a
// "GL" record and its chart of accounts. Its counts become the defaults.
bool Ldin::enter_copy_company() {
  for (;;) {
    std::string code = "  ";
    screen().screen_entry(kCopyPrompt, ui().key, code);
    // ESC goes back to the chart options. The prompt is cleared when the
    // code is refused (its message follows) and stays with an accepted one.
    if (ui().key_result().special()) {
      show("[M1001K]<>");
      return false;
    }
    code = format::to_upper(format::trim_right(code));
    auto message = [this](const std::string& line) {
      show("[M1001K]<>");
      Ldin::message(line);
    };
    if (code == company_) {
      message("THE CURRENT COMPANY MAY NOT BE USED");
      continue;
    }
    if (code == "AT") {
      message("COMPANY ID 'AT' MAY NOT BE USED");
      continue;
    }
    std::string gl, g2, header;
    bool found = false;
    const bool dos_name = code.size() == 2 && std::isalnum(static_cast<unsigned char>(code[0])) &&
                          std::isalnum(static_cast<unsigned char>(code[1]));
    if (!dos_name || !read_company_file(code, &gl, &g2, &header, &found)) {
      // The code as typed, its screen characters shown plainly.
      message("COMPANY FILE FOR " + format::screen_safe(code) + " NOT FOUND");
      continue;
    }
    if (gl.empty()) {
      message("GENERAL LEDGER NOT INSTALLED FOR " + code);
      continue;
    }
    const ledger::GlSetup other = ledger::read_gl_setup(gl, rl::money_form(context()));
    const std::string chart = ledger::master_file_name(other, code);
    if (!session().drives.exists(chart)) {
      message("GL CHART OF ACCOUNTS GEN. " + other.generation + " FOR COMPANY " + code + " NOT FOUND");
      continue;
    }
    copy_company_ = code;
    copy_master_file_ = chart;
    chart_accounts_ = count_accounts(records(), chart);
    setup_.account_count = other.account_count;
    setup_.journal_entry_count = other.journal_entry_count;
    return true;
  }
}

// 1.3 The three counts, each within 4,000,000 bytes of its file.
bool Ldin::enter_counts() {
  return enter_count(kAccountsPrompt, rl::kGlAccountRecordLength, &setup_.account_count,
                     chart_accounts_) &&
         enter_count(kBudgetPrompt, rl::kGlBudgetRecordLength, &setup_.budget_account_count) &&
         enter_count(kJournalPrompt, rl::kGlTransactionRecordLength, &setup_.journal_entry_count);
}

bool Ldin::enter_count(const std::string& text, int record_length, int* count, int minimum) {
  for (;;) {
    std::string typed = format::pad_right(digits_of(*count), 5);
    screen().screen_entry(text, ui().key, typed);
    if (ui().key_result().special()) return false;
    const std::string t = format::trim_left(format::trim_right(typed));
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) {
      message("INVALID NUMBER");
      continue;
    }
    const int n = std::stoi(t);
    if (!count_fits(n, record_length)) {
      message("THE MAXIMUM NUMBER OF RECORDS FOR THIS FILE IS " + digits_of(static_cast<int>(max_count(record_length))));
      continue;
    }
    if (n < minimum) {
      // The chart's accounts would not fit the master file sized for n.
      message("THE CHART OF ACCOUNTS CHOSEN HOLDS " + digits_of(minimum) + " ACCOUNTS");
      continue;
    }
    *count = n;
    return true;
  }
}

// 1.4 The total; N repeats the step, ESC (nullopt) leaves it undone.
std::optional<bool> Ldin::accept_sizes() {
  show("[M1901KL]You will need " + std::to_string(sizes_.total) + " bytes on for your G/L data files.<>");
  ui().entry_yes = -1;
  ui().enter_yes_no_field(kAcceptPrompt);
  const bool escaped = ui().key_result().special();  // before the rows are cleared
  show("[M1901KM2001K]<>");
  if (escaped) return std::nullopt;
  return ui().entry_yes != 0;
}

}  // namespace desk::programs::ldin
