// The automatic transaction as RCFC works on it: the fields of an ARAUTO.D
// record plus the two-letter transaction type, the type and line codes,
// the three pick lists of the maintenance form, and the record's placing
// into and out of its 60 characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/records/layout.h"

namespace desk::programs::rcfc {

// The eleven accepted types and their line codes, by ordinal: the typed
// code must match one of kTypeCodes at a position 1, 4, 7, ...; its
// ordinal selects the letter in kLineCodes.
inline constexpr std::string_view kTypeCodes = "SA,RE,PA,CR,FR,AD,MD,MC,ST,CO,CI";
inline constexpr std::string_view kLineCodes = "SRPCFABEXYZ";
// Offered by the type pick list but without a line code of their own.
inline constexpr std::string_view kTypesWithoutLineCode = "SC,EP,BD";
// Line codes that are always exempt: no T/E question and no taxes.
inline constexpr std::string_view kExemptLineCodes = "PCAREXYZ";
inline constexpr std::string_view kFrequencies = "MBQSA";

// The line code of a typed type code ("SA" -> 'S'); 0 when it is none of
// the eleven.
char line_code_of(std::string_view type_code);
// The type code of a line code ('S' -> "SA"); two blanks for an unknown one.
std::string type_code_of(char line_code);
bool is_exempt_code(char line_code);
// SC, EP or BD: offered, but not stored by this program.
bool is_type_without_line_code(std::string_view type_code);

// The pick lists of the form: element 0 the descriptor, then the rows.
std::vector<std::string> transaction_type_list();
std::vector<std::string> frequency_list();
// One row per terms code 0 to 4: " " + digit + " - " + description.
std::vector<std::string> terms_list(const std::array<std::string, 5>& descriptions);
// The type code of a chosen type-list row (its characters 2 and 3).
std::string type_of_row(const std::string& row);

inline constexpr int kTaxes = 3;  // state, county, city

struct AutoTransaction {
  std::string customer_id = std::string(6, ' ');
  std::string number = std::string(2, ' ');
  char line_code = 'S';
  std::string product_code = " ";
  std::string status = "A";
  int64_t amount_cents = 0;
  std::string te_flag = "T";
  std::array<int64_t, kTaxes> tax_cents{};
  std::string terms_code = "0";
  std::string comment = std::string(10, ' ');
  std::string frequency = "M";
  int periods = 0;
  uint16_t beginning_day = 0;
  std::string tax_code = std::string(3, ' ');

  std::string type_code() const { return type_code_of(line_code); }
  std::string key() const { return customer_id + number; }
};

// The fields of a read record (a short record is blank-filled first).
AutoTransaction read_transaction(const std::string& record);
// Places every field into `record`, which keeps what lies between them
// (positions 44-49, 55-56 and 60 are not written by this program).
void place_transaction(const AutoTransaction& t, std::string& record);
// A new record: 60 zero bytes with every field in place.
std::string new_transaction_record(const AutoTransaction& t);

}  // namespace desk::programs::rcfc
