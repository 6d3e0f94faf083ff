// What the menu hands a program before chaining to it: the chain context's
// hand-off slots and the hand-off files (KTEN's message file, lib/records/kten_message_file.h).
#pragma once

#include <string>
#include <vector>

#include "lib/chain/session.h"

namespace desk::programs {

// The message file KTEN reads: record n (from 1) holds the screen string of
// message n, blank-filled to 140 characters; records without a role are
// blank. Exposed for tests.
std::vector<std::string> kten_messages();

// KTEN's hand-off for menu entry `entry`:
//   handoff_1 = the document label ("INVOICE" or "CREDIT MEMO"),
//   handoff_2 = the starting invoice number (the A/R system record's next
//               invoice number, 6 characters; "" when that record is missing,
//               which KTEN then reports itself),
//   handoff_3 = the processing date, the run date as "MM/DD/YY";
// and the message file (kten_message_file_name()) written afresh. Throws ui::RuntimeError
// when the file cannot be written.
void prepare_kten(chain::Session& session, int entry);

// Writes the message file (140-character direct records).
void write_kten_message_file(chain::Session& session);

}  // namespace desk::programs
