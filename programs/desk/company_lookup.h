// The menu's look-ups in the company file: whether it exists, its header
// and a module's set-up record, without leaving any file open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/chain/session.h"

namespace desk::programs {

// The record of the company file (COMPANY.D + the context's company_code)
// whose two-character key is `key`; nullopt when the file or the record
// cannot be read. Uses slot 1 and closes every file again.
std::optional<std::string> read_company_record(chain::Session& session, std::string_view key);

// The company name of the header "CO", trailing blanks removed ("" when
// there is none).
std::string company_name(chain::Session& session);

}  // namespace desk::programs
