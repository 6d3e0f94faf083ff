// The six-digit YYMMDD form of a date used inside keys, built from the
// date's 8-character text in the order the date service writes it.
#pragma once

#include <string>
#include <string_view>

namespace desk::records {

// True when the date service writes the day before the month: it accepts
// "13/01/81" as a date (a month-first service refuses month 13).
bool date_texts_day_first();

// "YYMMDD" of an 8-character date text: "03/15/86" (month first) or
// "15/03/86" (day first) gives "860315"; year x 10000 + month x 100 + day,
// zero-filled on the left.
std::string yymmdd_of_text(std::string_view text, bool day_first);

// "YYMMDD" of a day number through its date text; "000000" for a day
// outside the two-digit window.
std::string yymmdd_of_day(int day);

}  // namespace desk::records
