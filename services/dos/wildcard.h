// DOS 8.3 wildcard patterns ("*.D01", "AR*.*", "????????.???").
#pragma once

#include <string>

namespace desk::dos {

// True when name matches pattern with DOS semantics, case-insensitively.
// Name and extension are matched as separate fields: both are split at
// their last '.', and a missing extension is an empty one. Within a field,
// each character is compared with the blank-padded name, '?' matches any
// character or the padding (so "GL???" matches "GLAD"), and '*' matches the
// rest of the field (characters after a '*' in the same field are ignored,
// as DOS does). So "*" alone matches only names without an extension, while
// "*.*" matches every name. A name field longer than the pattern's only
// matches through '*' ("????????" never matches a nine-character name).
bool dos_match(const std::string& pattern, const std::string& name);

// True when text holds '?' or '*'.
bool has_wildcards(const std::string& text);

}  // namespace desk::dos
