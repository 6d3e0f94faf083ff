// Field access through the position table, the alternate key, the net
// amount and the processing-status and filing-status texts.
#include "programs/wgmr/employee.h"

#include "lib/records/errors.h"

namespace desk::programs::wgmr {

// The vector of a part has one entry more than the part has fields: entry j is where field j
// starts, entry j + 1 where the next one does. With entries 1, 8 and 33, field 0 starts at 1 and
// field 1 at 8; 33 only marks the end, so asking for field 2 throws.
int PositionTable::start(int part, int j) const {
  const std::vector<int>& b = b_.at(static_cast<size_t>(part));
  if (j < 0 || static_cast<size_t>(j) + 1 >= b.size())
    throw records::FieldError("NO FIELD " + std::to_string(j) + " IN PART " + std::to_string(part));
  return b[static_cast<size_t>(j)];
}

// The difference of two neighbouring entries: with 1, 8 and 33, field 0 is 7 characters long and
// field 1 is 25.
int PositionTable::length(int part, int j) const {
  return b_.at(static_cast<size_t>(part)).at(static_cast<size_t>(j) + 1) - start(part, j);
}

void Employee::clear() {
  for (std::string& p : parts_) p.assign(kPartLength, ' ');
}

// Table positions count from 1 and string positions from 0, hence the - 1 here and in put().
std::string Employee::get(int part, int j) const {
  return parts_[static_cast<size_t>(part)].substr(static_cast<size_t>(table_->start(part, j) - 1),
                                static_cast<size_t>(table_->length(part, j)));
}

void Employee::put(int part, int j, const std::string& text) {
  std::string t = text;
  // Pads a short text with blanks and cuts a long one. The part therefore keeps its length and the
  // fields behind this one keep their places.
  t.resize(static_cast<size_t>(table_->length(part, j)), ' ');
  parts_[static_cast<size_t>(part)].replace(static_cast<size_t>(table_->start(part, j) - 1), t.size(), t);
}

int64_t Employee::amount_cents(int part, int j) const {
  return records::unpack_money_cents(get(part, j).substr(0, 4), money_);
}
// Reads the whole field first, so that characters after the first four survive the rewrite.
void Employee::set_amount_cents(int part, int j, int64_t cents) {
  std::string f = get(part, j);
  f.replace(0, 4, records::pack_money_cents(cents, money_));
  put(part, j, f);
}
int Employee::whole(int part, int j) const { return records::unpack_integer(get(part, j).substr(0, 2)); }
void Employee::set_whole(int part, int j, int value) {
  std::string f = get(part, j);
  f.replace(0, 2, records::pack_integer(value));
  put(part, j, f);
}

std::string Employee::key(const std::string& department, const std::string& code, int part) {
  return department + code + static_cast<char>('0' + part);
}

// save_employee() compares this key before and after a change to decide on re-indexing, so a field
// added here also decides when the index entry moves.
std::string Employee::alternate_key(const std::string& department, const std::string& code) const {
  std::string k = department + code;
  for (int j : {int(kPayPeriod), int(kPayType), int(kProcessingStatus), int(kField31)}) k += get(0, j).substr(0, 1);
  for (int r = 0; r < 4; ++r) k += get(0, kFirstTaxRow + 6 * r).substr(0, 1);
  return k + get(0, kActivity).substr(0, 1);
}

int Employee::tax_record(int row) const {
  // Through unsigned char, a code above 127 stays positive where char is signed.
  return static_cast<unsigned char>(get(0, kFirstTaxRow + 6 * (row - 1))[0]);
}

int64_t net_amount_cents(const Employee& e, const std::string& income_flags) {
  int64_t total = 0;
  for (int j = kYearBlockFirst; j <= kYearBlockFirst + 8; ++j) {  // 26-34
    int income = j - (kYearBlockFirst + 4);                       // 30-33 -> 0-3
    // Field 31 gives income 1, so an "N" as the second flag leaves it out. Fields 26-29 give
    // negative numbers and are counted whatever the flags say, as is an income beyond the end of a
    // short flag string.
    if (income >= 0 && income < 4 && static_cast<size_t>(income) < income_flags.size() &&
        income_flags[static_cast<size_t>(income)] == 'N')
      continue;
    total += e.amount_cents(2, j);
  }
  for (int j = 35; j <= 46; ++j) total -= e.amount_cents(2, j);
  return total < 1 ? 0 : total;
}

std::string processing_status_text(char digit) {
  static const std::string codes = "NWEECPCKPRPCEQW2EYNP";
  if (digit < '0' || digit > '9') return "  ";
  // Digit '3' takes the two letters at offset 6, "CK".
  return codes.substr(static_cast<size_t>(2 * (digit - '0')), 2);
}

char stored_filing_status(char entered) {
  if (entered == 'M' || entered == 'B') return 'B';
  if (entered == 'S' || entered == 'A') return 'A';
  return entered;
}
// Undoes stored_filing_status() for display: an entered "M" is stored as "B" and comes back as
// "M". Other letters pass through both unchanged.
char shown_filing_status(char stored) {
  if (stored == 'B') return 'M';
  if (stored == 'A') return 'S';
  return stored;
}

}  // namespace desk::programs::wgmr
