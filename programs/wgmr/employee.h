// One employee as employee maintenance holds it: the three record parts,
// read and written field by field through the position table of SCR.$$$,
// and the alternate key built from the current values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/records/number_fields.h"

namespace desk::programs::wgmr {

inline constexpr int kPartLength = 251;

// Field numbers of record part 0 that the program works with.
enum Part0Field : int {
  kName = 1, kSocialSecurity = 6, kActivity = 9, kHireDate = 10, kTerminationDate = 11,
  kEicStatus = 20, kShiftCode = 21, kPayPeriod = 22, kPayType = 23, kFederalStatus = 27,
  kProcessingStatus = 30, kField31 = 31, kFirstTaxRow = 32,  // row r: 32 + 6(r - 1) .. 37 + 6(r - 1)
};
// Part 2: the year block's first field and the net amount.
inline constexpr int kYearBlockFirst = 26;
inline constexpr int kNetAmount = 54;

class PositionTable {
 public:
  PositionTable() = default;
  explicit PositionTable(std::array<std::vector<int>, 3> boundaries) : b_(std::move(boundaries)) {}
  // Start (1-based) and length of field j of part k.
  int start(int part, int j) const;
  int length(int part, int j) const;

 private:
  std::array<std::vector<int>, 3> b_;
};

class Employee {
 public:
  Employee(const PositionTable* table, records::MoneyForm money)
      : table_(table), money_(std::move(money)) { clear(); }

  // Parts of blanks (the program's start state).
  void clear();
  std::array<std::string, 3>& parts() { return parts_; }
  const std::string& part(int k) const { return parts_[static_cast<size_t>(k)]; }

  std::string get(int part, int j) const;              // field text
  void put(int part, int j, const std::string& text);  // overwrites exactly the field
  // The number forms of a field.
  int64_t amount_cents(int part, int j) const;  // 4-character money field
  void set_amount_cents(int part, int j, int64_t cents);
  int whole(int part, int j) const;  // 2-character whole number (also hundredths)
  void set_whole(int part, int j, int value);

  // The 7-character key of part k and the alternate key of the present values.
  static std::string key(const std::string& department, const std::string& code, int part);
  std::string alternate_key(const std::string& department, const std::string& code) const;
  // The code character of tax-code row r (1..4): its code is the tax-file
  // record number, 0 = none.
  int tax_record(int row) const;

 private:
  const PositionTable* table_;
  records::MoneyForm money_;
  std::array<std::string, 3> parts_;
};

// Net amount of part 2: year fields 26-34 (each of 30-33 left out when its
// income flag is "N"), less fields 35-46; below 0.01 it is 0.
int64_t net_amount_cents(const Employee& e, const std::string& income_flags);

// "NWEECPCKPRPCEQW2EYNP": the two letters of processing status digit d.
std::string processing_status_text(char digit);

// Federal filing status as stored ("B" for M or B, "A" for S or A) and as
// shown ("M" for B, "S" for A).
char stored_filing_status(char entered);
char shown_filing_status(char stored);

}  // namespace desk::programs::wgmr
