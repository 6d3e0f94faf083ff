// Filling the chain context: once per run by the menu, and per program
// before the menu chains to it.
#include <ctime>

#include "lib/chain/keys.h"
#include "lib/chain/program.h"
#include "lib/records/number_fields.h"
#include "lib/screen/ui.h"
#include "programs/desk/desk.h"
#include "programs/desk/handoff.h"
#include "programs/desk/menu_table.h"
#include "services/screen/dates.h"

namespace desk::programs {

void fill_chain_context(chain::ChainContext& c, const chain::Registry& registry,
                        const std::string& company_code, const std::string& run_date) {
  // Messages the programs show. The file-error lines serve both exits that
  // use them: a file that cannot be opened and a keyed file that is full.
  c.msg_file_suffix = " CANNOT BE OPENED OR IS FULL";
  c.msg_file_line2 = "CHECK THE DATA PATH, THAT THE FILE EXISTS AND THAT IT HAS ROOM";
  c.msg_prompt_line = std::string(ui::kPressEnterPrompt) + "<I002501>";
  c.msg_files_missing = "THE FILES OF COMPANY " + company_code + " CANNOT BE OPENED";
  c.msg_cannot_locate_program = std::string(chain::kCannotLocateProgram);
  c.msg_cannot_locate_menu = std::string(chain::kCannotLocateMenu);

  records::set_standard_money_form(c);
  c.company_code = company_code;
  c.module_letters.clear();
  c.key_slot.clear();
  c.handoff_1.clear();
  c.handoff_2.clear();
  c.handoff_3.clear();

  fill_menu_table(c, registry);
  c.selection_key = chain::kSelectionKey;
  c.next_program_key = chain::kNextProgramKey;
  c.program_title = std::string(kMenuTitle);

  c.run_date = run_date;
  c.run_day = static_cast<uint16_t>(screen::date_text_to_days(run_date).value_or(0));
  // Print strings of a common dot-matrix printer: form feed, SI for
  // condensed (132-column) print and DC2 back to normal.
  c.form_feed = "\f";
  c.compressed_print = "\x0f";
  c.normal_print = "\x12";
  c.report_heading.clear();
  c.access_level.clear();
  c.year_end_chain.clear();
  for (std::string& t : c.small_texts) t.clear();
  c.payroll_system_record.clear();
}

void prepare_program(chain::Session& session, int entry) {
  chain::ChainContext& c = session.context;
  const std::string& file = c.menu_files[entry];
  const std::string& line = c.menu_titles[entry];
  c.program_title = line.size() > 4 ? line.substr(4) : "";
  c.module_letters = file.substr(0, 2);
  c.handoff_1.clear();
  c.handoff_2.clear();
  c.handoff_3.clear();
  if (file == "KTEN8.OVL") prepare_kten(session, entry);
  // The fixed-asset year-end chain runs unattended from its own menu line.
  c.year_end_chain = file == "HXTC8.OVL" && c.menu_variants[entry] == "YEAR END" ? "Y" : "";
}

std::string today_date_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year % 100);
  return buf;
}

std::string default_company(const chain::RunOptions& options) {
  return options.company.empty() ? std::string(kDefaultCompany) : options.company;
}

std::string default_run_date(const chain::RunOptions& options) {
  return options.date.empty() ? today_date_text() : options.date;
}

chain::SuiteHooks desk_hooks() {
  chain::SuiteHooks hooks;
  hooks.prepare_start = [](chain::Session& session, std::string_view code, std::string* error) {
    const std::string file = chain::program_file_name(code);
    if (!session.registry.exists(file)) {
      *error = "unknown program " + std::string(code);
      return false;
    }
    fill_chain_context(session.context, session.registry, default_company(session.options),
                       default_run_date(session.options));
    chain::ChainContext& c = session.context;
    for (int i = 1; i < chain::kMenuEntries; ++i) {
      if (c.menu_files[i] == file) {
        prepare_program(session, i);
        if (session.options.year_end_chain) c.year_end_chain = "Y";
        return true;
      }
    }
    // Registered but not on the menu (the menu itself): its code as title.
    c.program_title = chain::program_code(file);
    c.module_letters = file.substr(0, 2);
    return true;
  };
  return hooks;
}

}  // namespace desk::programs
