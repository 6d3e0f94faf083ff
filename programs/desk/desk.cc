// DESK, the menu program: company code and run date once per run, then the
// registered programs as a pick list; choosing one chains to it, ESC ends
// the suite.
#include "programs/desk/desk.h"

#include <cctype>

#include "lib/chain/keys.h"
#include "lib/chain/program.h"
#include "lib/chain/registry.h"
#include "programs/desk/company_lookup.h"
#include "services/screen/dates.h"
#include "services/screen/screen_service.h"

namespace desk::programs {
namespace {

// Where the menu draws (work-window rows).
constexpr std::string_view kCompanyPrompt = "[M0303ZL]COMPANY CODE:[H]<C032002>";
constexpr std::string_view kDatePrompt = "[M0503KL]RUN DATE:[H]<D052008>";
// The pick list's window: number 21, from screen row 5; one column of up
// to 18 lines, two columns beyond.
constexpr int kMenuTopRow = 5;

class Desk : public chain::Program {
 public:
  Desk() : Program("DESK", "V4.22") {}

 protected:
  enum class Step { kCompany, kDate, kMenu };

  void set_up() override { context().program_title = std::string(kMenuTitle); }

  // The menu chains without a closing line.
  std::string closing_line_head() const override { return ""; }

  void dialogue() override {
    // The chain context is created once: later returns to the menu go
    // straight to the list.
    Step step = context().company_code.empty() ? Step::kCompany : Step::kMenu;
    std::string company = default_company(session().options);
    std::string run_date = default_run_date(session().options);
    for (;;) {
      switch (step) {
        case Step::kCompany:
          step = enter_company(company);
          break;
        case Step::kDate:
          step = enter_date(company, run_date);
          break;
        case Step::kMenu:
          step = show_menu();
          break;
      }
    }
  }

 private:
  // Company code: two letters or digits, upper case, of a company whose
  // file exists. ESC ends the suite.
  Step enter_company(std::string& company) {
    ui().entry_text = company;
    ui().entry_text.resize(2, ' ');
    ui().enter_free_text(std::string(kCompanyPrompt), 2);
    if (ui().end_key()) stop_suite(chain::kExitNormal);
    if (ui().key_result().special()) return Step::kCompany;
    std::string code = ui().entry_text;
    for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    company = code;
    if (!valid_company_code(code)) {
      ui().show_message_and_wait("INVALID COMPANY CODE - TWO LETTERS OR DIGITS");
      return Step::kCompany;
    }
    int16_t rc = 1;
    screen().file_exists("COMPANY.D" + code, rc);
    if (rc != 0) {
      ui().show_message_and_wait("COMPANY FILE FOR " + code + " NOT FOUND");
      return Step::kCompany;
    }
    return Step::kDate;
  }

  // Run date (the D field refuses an impossible date itself). ESC goes back
  // to the company code.
  Step enter_date(const std::string& company, std::string& run_date) {
    ui().entry_int = static_cast<int16_t>(screen::date_text_to_days(run_date).value_or(0));
    ui().enter_integer_field(std::string(kDatePrompt));
    if (ui().end_key()) return Step::kCompany;
    if (ui().key_result().special()) return Step::kDate;
    run_date = screen::days_to_date_text(static_cast<uint16_t>(ui().entry_int)).value_or(run_date);
    fill_chain_context(context(), session().registry, company, run_date);
    return Step::kMenu;
  }

  // The list of programs. A chosen line chains to its program; ESC ends
  // the suite; the paging keys and the list's end key show the list again
  // (only ESC leaves the suite).
  Step show_menu() {
    chain::ChainContext& c = context();
    std::string name = company_name(session());
    ui().display_screen_string("[M0101CL]<>");
    ui().display_screen_string("[M0203L]COMPANY: [H]" + c.company_code + "  " + name +
                               "[M0255L]RUN DATE: [H]" + c.run_date + "<>");
    std::vector<std::string> list = menu_list(c);
    if (list.size() == 1) {
      ui().show_message_and_wait("NO PROGRAMS ARE INSTALLED");
      stop_suite(chain::kExitNormal);
    }
    const int row = ui().pick_from_list(list);
    ui().pick_from_list_close(list);
    if (row == screen::kPickEscape) stop_suite(chain::kExitNormal);
    if (ui().key_result().special()) return Step::kMenu;
    if (row < 1 || row >= static_cast<int>(list.size())) return Step::kMenu;
    prepare_program(session(), row);
    next_file = c.menu_files[row];
    end_program();
  }

  static bool valid_company_code(const std::string& code) {
    if (code.size() != 2) return false;
    for (char ch : code) {
      if (!std::isupper(static_cast<unsigned char>(ch)) &&
          !std::isdigit(static_cast<unsigned char>(ch))) {
        return false;
      }
    }
    return true;
  }
};

std::string two_digits(int v) {
  std::string s = std::to_string(v % 100);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// The menu's pick list: descriptor, then " letter - title <000>" per line.
std::vector<std::string> menu_list(const chain::ChainContext& c) {
  std::vector<std::string> list(1);
  std::string hot_keys;
  for (int i = 1; i < chain::kMenuEntries && !c.menu_titles[i].empty(); ++i) {
    list.push_back(" " + c.menu_titles[i] + " <000>");
    hot_keys += c.menu_titles[i][0];
  }
  const int n = static_cast<int>(list.size()) - 1;
  const int columns = n > 18 ? 2 : 1;
  const int rows = (n + columns - 1) / columns;
  const int left = columns == 1 ? 20 : 2;
  const int right = columns == 1 ? 61 : 79;
  list[0] = "01Y00021" + two_digits(kMenuTopRow) + two_digits(left) +
            two_digits(kMenuTopRow + rows + 1) + two_digits(right) + two_digits(columns) +
            two_digits(n) + hot_keys + "<< SELECT PROGRAM >";
  return list;
}

void register_desk(chain::Registry& registry) {
  registry.add({std::string(chain::kMenuProgram), {}}, [] { return std::make_unique<Desk>(); });
}

}  // namespace desk::programs
