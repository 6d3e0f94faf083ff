// Checking and making the directory the operator names for the next
// generation of the payables files.
#pragma once

#include <string>

#include "services/dos/drives.h"

namespace desk::programs::bvcl {

// Why a data path ("" or ending in "\" or ":") cannot be stored in the "AP"
// record, or "" when it fits.
std::string data_path_refusal(const std::string& path);

// Makes every missing directory of path, one level after the other. ""
// when path is a directory afterwards, otherwise the operator's reason
// ("NO SUCH DRIVE", "OUTSIDE ITS DRIVE", ...).
std::string make_location(dos::Drives& drives, const std::string& path);

// Whether two data paths name one directory ("AP2\" and "C:\AP2\"; "" is
// the current directory).
bool same_location(dos::Drives& drives, const std::string& a, const std::string& b);

}  // namespace desk::programs::bvcl
