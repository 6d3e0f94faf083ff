// The menu's program lines and the chain context's menu table.
#include "programs/desk/menu_table.h"

#include <string_view>

namespace desk::programs {
namespace {

struct KnownProgram {
  std::string_view file;
  std::vector<chain::MenuEntry> lines;
};

// The suite's programs, with the titles the menu gives them, in the menu's
// order: module by module (receivables, payables, payroll, fixed assets,
// general ledger), the backup last.
const std::vector<KnownProgram>& known_programs() {
  static const std::vector<KnownProgram> table = {
      {"KTEN8.OVL",
       {{"SERVICE INVOICE ENTRY", "INVOICE"}, {"SERVICE CREDIT MEMO ENTRY", "CREDIT MEMO"}}},
      {"KTDC8.OVL", {{"INVOICE PRINTING", ""}}},
      {"RCFC8.OVL", {{"AUTOMATIC RECEIVABLES TRANSACTIONS", ""}}},
      {"BVOD8.OVL", {{"PAYABLES AGING REPORT", ""}}},
      {"BVCL8.OVL", {{"PAYABLES END OF PERIOD", ""}}},
      {"WGFE8.OVL", {{"EMPLOYEE MASTER MAINTENANCE", ""}}},
      {"WGMR8.OVL", {}},  // started by the payroll front end, not from the menu
      {"WGCK8.OVL", {{"PAYROLL REGISTER", ""}}},
      {"WGQR8.OVL", {{"PAYROLL TAX REPORTS", ""}}},
      {"WGHS8.OVL", {{"PAYROLL TRANSACTION FILE LIST", ""}}},
      {"HXNW8.OVL", {{"FIXED ASSET OPTIONS", ""}}},
      {"HXTC8.OVL", {{"INVESTMENT TAX CREDIT SCHEDULE", ""}, {"FIXED ASSET YEAR-END SCHEDULES", "YEAR END"}}},
      {"HXRP8.OVL", {{"INVESTMENT TAX CREDIT RECAPTURE", ""}}},
      {"LDIN8.OVL", {{"GENERAL LEDGER INSTALLATION", ""}}},
      {"LDAC8.OVL", {{"CHART OF ACCOUNTS MAINTENANCE", ""}}},
      {"UTSV8.OVL", {{"DATA BACKUP AND RESTORE", ""}}},
  };
  return table;
}

}  // namespace

std::vector<chain::MenuEntry> menu_lines(const chain::ProgramInfo& program) {
  for (const KnownProgram& k : known_programs()) {
    if (k.file == program.file_name) return k.lines;
  }
  if (!program.menu.empty()) return program.menu;
  return {{chain::program_code(program.file_name), ""}};
}

char menu_letter(int n) {
  if (n >= 1 && n <= 26) return static_cast<char>('A' + n - 1);
  if (n >= 27 && n <= 36) return static_cast<char>('0' + n - 27);
  return ' ';
}

void fill_menu_table(chain::ChainContext& c, const chain::Registry& registry) {
  for (int i = 0; i < chain::kMenuEntries; ++i) {
    c.menu_files[i].clear();
    c.menu_titles[i].clear();
    c.menu_keys[i] = 0;
    c.menu_variants[i].clear();
  }
  // Known programs in the table's order, then any other registered program
  // in the order it was registered.
  std::vector<const chain::ProgramInfo*> ordered;
  for (const KnownProgram& k : known_programs())
    for (const chain::ProgramInfo* p : registry.programs())
      if (p->file_name == k.file) ordered.push_back(p);
  for (const chain::ProgramInfo* p : registry.programs()) {
    bool known = false;
    for (const KnownProgram& k : known_programs()) known = known || k.file == p->file_name;
    if (!known) ordered.push_back(p);
  }
  int n = 0;
  for (const chain::ProgramInfo* p : ordered) {
    if (p->file_name == chain::kMenuProgram) continue;
    for (const chain::MenuEntry& line : menu_lines(*p)) {
      if (n + 1 >= chain::kMenuEntries) return;  // 36 lines at most
      ++n;
      c.menu_files[n] = p->file_name;
      c.menu_titles[n] = std::string(1, menu_letter(n)) + " - " + line.title;
      c.menu_keys[n] = static_cast<int16_t>(n <= 9 ? n + 1 : 0);
      c.menu_variants[n] = line.variant;
    }
  }
}

}  // namespace desk::programs
