// The menu's own table of program lines (title and what each line hands its
// program), and the filling of the chain context's menu table from it and
// the registry.
#pragma once

#include <string>
#include <vector>

#include "lib/chain/context/chain_context.h"
#include "lib/chain/registry.h"

namespace desk::programs {

// The lines the menu shows for a program file: the menu's own lines for the
// suite's programs (KTEN has two, invoices and credit memos); for a program
// it does not know, the lines the program registered, else its code.
std::vector<chain::MenuEntry> menu_lines(const chain::ProgramInfo& program);

// Menu letter of line n (1..36): A-Z, then 0-9.
char menu_letter(int n);

// Fills menu_files, menu_titles ("letter - title"), menu_keys and
// menu_variants of entries 1..36 with every registered program but the menu
// itself, the suite's programs in the menu's order (by module) and any other
// in registration order after them; entry 0 (the pending queue) is emptied.
// Lines 1-9 get the function keys F2-F10 (F1 is help); later lines none (0).
void fill_menu_table(chain::ChainContext& context, const chain::Registry& registry);

}  // namespace desk::programs
