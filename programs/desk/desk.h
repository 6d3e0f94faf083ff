// DESK, the menu program: the suite's front door. It takes the company and
// run date, fills the chain context once and offers every registered
// program as a pick list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/chain/registry.h"
#include "lib/chain/session.h"
#include "lib/chain/suite.h"

namespace desk::programs {

inline constexpr std::string_view kMenuTitle = "MAIN MENU";
inline constexpr std::string_view kDefaultCompany = "01";  // the demo company

void register_desk(chain::Registry& registry);

// Fills a fresh chain context as the menu does once per run: messages,
// money form, company code, run date, module letters, the menu table of
// every registered program, the key values and the print strings.
void fill_chain_context(chain::ChainContext& context, const chain::Registry& registry,
                        const std::string& company_code, const std::string& run_date);

// Sets the hand-off values of menu entry `entry` (1-based index into the
// context's menu table) and writes the hand-off files its program needs
// (KTEN: document label, starting invoice number, processing date and the
// message file KTEN8.$$$). Sets program_title.
void prepare_program(chain::Session& session, int entry);

// Today as "MM/DD/YY"; the --company and --date defaults of the menu.
std::string today_date_text();
std::string default_company(const chain::RunOptions& options);
std::string default_run_date(const chain::RunOptions& options);

// The menu's pick list of the context's menu table: element 0 the
// descriptor (window 21 from row 5, one column up to 18 lines, else two),
// then " letter - title <000>" per line.
std::vector<std::string> menu_list(const chain::ChainContext& context);

// The hooks the suite needs from the menu program (for --start).
chain::SuiteHooks desk_hooks();

}  // namespace desk::programs
