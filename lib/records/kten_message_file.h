// KTEN's message file KTEN8.$$$: a direct file of 140-character records,
// record n holding the screen string of message n. Whoever starts service
// invoice entry (the menu, or KTEN itself when it finds no file) writes it
// from this one table.
#pragma once

#include <string>
#include <vector>

namespace desk::recfile { class RecordFileService; }

namespace desk::records {

// The records of the message file in order (record 1 first), each
// blank-filled to 140 characters; records without a role are blank.
std::vector<std::string> kten_messages();

// Writes the message file `name` afresh (an existing one is replaced).
// Returns 0 or the record-file status of the failing step.
int write_kten_message_file(recfile::RecordFileService& files, const std::string& name);

}  // namespace desk::records
