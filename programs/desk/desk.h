// DESK, the menu program: the suite's front door. It takes the company and
// run date, fills the chain context once and offers every registered
// program as a pick list.
#pragma once

#include <string>
#include <string_view>

#include "lib/chain/registry.h"
#include "lib/chain/session.h"
#include "lib/chain/suite.h"

namespace desk::programs {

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

// The hooks the suite needs from the menu program (for --start).
chain::SuiteHooks desk_hooks();

}  // namespace desk::programs
