// Tax-code look-up of the employee's tax-code rows.
#include "programs/wgmr/tax_codes.h"

#include <cstdio>

#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"

namespace desk::programs::wgmr {

namespace rl = desk::records;

std::optional<int> tax_record_of(const std::string& code, const std::string& code_list) {
  std::string c = code;
  // Forces exactly two characters: "5" becomes "5 ", and a longer code is cut, so the number below
  // has at most two digits.
  c.resize(2, ' ');
  // The list is searched before the code is read as a number, so a listed "05" at pair 5 gives
  // record 9, not 69. An odd trailing character is ignored.
  for (size_t j = 0; j + 2 <= code_list.size() && j / 2 < rl::kListTaxCodes; j += 2)
    if (code_list.compare(j, 2, c) == 0 && c != "  ") return static_cast<int>(j / 2) + rl::kFirstListTaxRecord;
  // A number: digits, blank-padded on either side.
  size_t first = c.find_first_not_of(' ');
  size_t last = c.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  std::string digits = c.substr(first, last - first + 1);
  // Refuses signs and letters, so stoi gets digits only and cannot throw.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  int n = std::stoi(digits);
  if (n < 1 || n > rl::kNumberedTaxCodes) return std::nullopt;
  return n + rl::kLastListTaxRecord;
}

std::string tax_code_shown(int record, const std::string& code_list) {
  if (record <= 0) return "  ";
  if (record < rl::kFirstNumberedTaxRecord) {
    // Record 9 gives (9 - 5) * 2 = 8, the fifth pair; a pair past the end of the list shows as
    // blanks.
    size_t at = static_cast<size_t>(record - rl::kFirstListTaxRecord) * 2;
    return at + 2 <= code_list.size() ? code_list.substr(at, 2) : "  ";
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d", record - rl::kLastListTaxRecord);
  return buf;
}

std::string filing_status_letters(const std::string& tax_record) {
  const rl::Layout& l = rl::pr_tax_code_layout();
  int count = rl::get_byte(tax_record, l, "filing_status_count");
  std::string letters = rl::get_text(tax_record, l, "filing_status_letters");
  // Letters stored beyond the count are ignored.
  return letters.substr(0, std::min<size_t>(static_cast<size_t>(count), letters.size()));
}

bool filing_status_valid(const std::string& tax_record, char status) {
  if (status == '*') return true;
  std::string letters = filing_status_letters(tax_record);
  // Needed because find on an empty string would refuse the blank status too.
  if (letters.empty()) return status == ' ';
  return letters.find(status) != std::string::npos;
}

// An empty string counts as undefined.
bool tax_record_defined(const std::string& tax_record) {
  return !tax_record.empty() && tax_record[0] != '\0';
}

}  // namespace desk::programs::wgmr
