// Installing the files the programs ship (standard charts and lists) into
// the data root's top directory, where the programs read them.
#pragma once

#include <vector>

#include "lib/chain/registry.h"

namespace desk::dos { class Drives; }

namespace desk::chain {

// Writes each file that is missing from C:\ (an existing one, perhaps edited
// by the operator, is kept). Each is written whole (temporary name, sync,
// rename), so a crash never leaves a short copy. Returns the number written;
// a file that cannot be written is skipped (the program reports it missing).
int install_shipped_files(dos::Drives& drives, const std::vector<ShippedFile>& files);
// The same for every registered program's files.
int install_shipped_files(dos::Drives& drives, const Registry& registry);

}  // namespace desk::chain
