// Field values as the data tool writes and reads them in CSV: text trimmed
// of trailing blanks, amounts with two decimals, dates as MM/DD/YY, whole
// numbers in decimal, packed numbers with the layout's decimals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/records/layout.h"

namespace desk::tools {

// The field's value as text.
//   text, date text  the characters, trailing blanks removed
//   byte, integer    decimal, e.g. "-12"
//   date             MM/DD/YY for days 0..36524 (01/01/50 .. 12/31/49); a day
//                    number beyond the two-digit window as its plain number
//   money            the stored hundredths with FieldDef::decimals decimals:
//                    two for amounts ("-1234.50"), 3 for rates in thousandths,
//                    0 for numbers kept as number / 100
//   packed           the whole number with FieldDef::decimals decimals
std::string field_to_text(const std::string& record, const records::FieldDef& field,
                          const records::MoneyForm& form);

// Writes v / 10^decimals with that many decimals ("-1234.50" for -123450
// with 2) at w and returns its end. w must have kNumberRoom characters of
// room: the text is formed aside and copied at that fixed length.
inline constexpr size_t kNumberRoom = 32;  // any number's text, sign and point included
char* write_scaled(char* w, int64_t v, int decimals);

// Stores text into the field (the reverse of field_to_text). An empty text
// stores blanks for text fields and 0 for number fields. Dates take MM/DD/YY
// (years 50-99 are 1950-1999, 00-49 are 2000-2049) or a plain day number.
// Throws records::FieldError with the reason when the text does not fit.
void text_to_field(std::string& record, const records::FieldDef& field, std::string_view text,
                   const records::MoneyForm& form);

// Day number <-> MM/DD/YY within the window; false when not a valid date.
std::string day_to_date_text(int day);
bool date_text_to_day(std::string_view text, int* day);

}  // namespace desk::tools
