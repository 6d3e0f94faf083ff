// KTEN's message file KTEN8.$$$: a direct file of 140-character records,
// record n holding the screen string of message n. Whoever starts service
// invoice entry (the menu, or KTEN itself when it finds no file) writes it
// from this one table.
#pragma once

#include <string>
#include <vector>

namespace desk::dos { class Drives; }

namespace desk::records {

// The message file's name for this process: "KTEN8-" + process id +
// ".$$$". Each process (terminal) has its own, so two runs started at once
// on one data root never write the same file; the menu writes it and the
// KTEN it starts (in the same process) reads and deletes it.
std::string kten_message_file_name();

// The records of the message file in order (record 1 first), each
// blank-filled to 140 characters; records without a role are blank.
std::vector<std::string> kten_messages();

// Writes the message file `name` (a DOS name) afresh in one piece under a
// temporary name renamed over it, without a sync: it is this process's
// scratch file, so a start of invoice entry makes no durable write. Returns
// 0, or the record-file status of the failure (121 disk full, 122 other).
int write_kten_message_file(dos::Drives& drives, const std::string& name);

}  // namespace desk::records
