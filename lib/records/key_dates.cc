// YYMMDD key forms of dates.
#include "lib/records/key_dates.h"

#include <cstdio>
#include <optional>

#include "services/screen/dates.h"

namespace desk::records {

bool date_texts_day_first() {
  static const bool day_first = screen::date_text_to_days("13/01/81").has_value();
  return day_first;
}

std::string yymmdd_of_text(std::string_view text, bool day_first) {
  auto two = [&](size_t at) {
    if (text.size() < at + 2) return 0;
    int a = text[at] - '0', b = text[at + 1] - '0';
    if (a < 0 || a > 9 || b < 0 || b > 9) return 0;
    return a * 10 + b;
  };
  const int first = two(0), second = two(3), year = two(6);
  const int month = day_first ? second : first;
  const int day = day_first ? first : second;
  char out[8];
  std::snprintf(out, sizeof out, "%06d", year * 10000 + month * 100 + day);
  return out;
}

std::string yymmdd_of_day(int day) {
  std::optional<std::string> text = screen::days_to_date_text(day);
  if (!text) return "000000";
  return yymmdd_of_text(*text, date_texts_day_first());
}

}  // namespace desk::records
