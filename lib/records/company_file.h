// The company file COMPANY.D + company code: reading its header "CO" and a
// module's set-up record, with the messages a program shows when missing.
#pragma once

#include <string>
#include <string_view>

#include "lib/records/record_layer.h"

namespace desk::records {

// Outcome of reading a company-file record. When not found, `message` is the
// text to show (show message and wait) before going to end of program.
struct CompanyRecord {
  bool found = false;
  std::string record;   // the record as read (record_texts(1) holds it too)
  std::string message;  // e.g. "COMPANY FILE HEADER FOR 01 NOT FOUND"
};

// Key of the company header.
inline constexpr std::string_view kCompanyHeaderKey = "CO";

// Slot 1, index 1, find mode 1 with the two-character key; a find that leaves
// a nonzero status (or lands on another key) is "not found".
CompanyRecord read_company_header(RecordLayer& layer);
// A module's set-up record, e.g. read_setup_record(layer, "AR",
// "A/R SYSTEM RECORD FOR ") -> "A/R SYSTEM RECORD FOR 01 NOT FOUND".
CompanyRecord read_setup_record(RecordLayer& layer, std::string_view module_key,
                                std::string_view message_prefix);

}  // namespace desk::records
