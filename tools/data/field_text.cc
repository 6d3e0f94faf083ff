// Conversion of field values to and from their CSV texts.
#include "tools/data/field_text.h"

#include <cstdint>
#include <cstdio>

#include "lib/records/errors.h"

namespace desk::tools {
namespace {

using records::Encoding;
using records::FieldDef;
using records::FieldError;

constexpr int kLastWindowDay = 36524;  // 12/31/49

// Days from 03/01/0000 style civil arithmetic (proleptic Gregorian).
int64_t days_from_civil(int64_t y, int m, int d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int64_t* y, int* m, int* d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

const int64_t kDay0 = days_from_civil(1950, 1, 1);

std::string field_label(const FieldDef& f) { return std::string(f.name); }

// Parses [-]digits[.digits] into a whole number scaled by 10^decimals.
// Fewer decimals than allowed are fine ("1.5" with 2 -> 150); more are refused.
bool parse_scaled(std::string_view t, int decimals, int64_t* out) {
  bool negative = false;
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int64_t whole = 0;
  int digits = 0, frac_digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == '.' && !point && decimals > 0) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    if (point && ++frac_digits > decimals) return false;
    if (whole > (INT64_MAX - 9) / 10) return false;
    whole = whole * 10 + (c - '0');
    ++digits;
  }
  if (digits == 0) return false;
  for (int k = point ? frac_digits : 0; k < decimals; ++k) {
    if (whole > INT64_MAX / 10) return false;
    whole *= 10;
  }
  *out = negative ? -whole : whole;
  return true;
}

std::string scaled_text(int64_t v, int decimals) {
  bool negative = v < 0;
  uint64_t mag = negative ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::string digits = std::to_string(mag);
  if (decimals > 0) {
    if (digits.size() <= static_cast<size_t>(decimals))
      digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  return negative ? "-" + digits : digits;
}

int64_t parse_number(std::string_view text, int decimals, const FieldDef& f, const char* what) {
  if (text.empty()) return 0;
  int64_t v = 0;
  if (!parse_scaled(text, decimals, &v))
    throw FieldError("FIELD " + field_label(f) + ": \"" + std::string(text) + "\" IS NOT " + what);
  return v;
}

}  // namespace

std::string day_to_date_text(int day) {
  int64_t y;
  int m, d;
  civil_from_days(kDay0 + day, &y, &m, &d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", m, d, static_cast<int>(y % 100));
  return buf;
}

bool date_text_to_day(std::string_view t, int* day) {
  if (t.size() != 8 || t[2] != '/' || t[5] != '/') return false;
  int part[3];
  for (int p = 0; p < 3; ++p) {
    char a = t[static_cast<size_t>(p * 3)], b = t[static_cast<size_t>(p * 3 + 1)];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    part[p] = (a - '0') * 10 + (b - '0');
  }
  int m = part[0], d = part[1], yy = part[2];
  int64_t y = yy >= 50 ? 1900 + yy : 2000 + yy;
  if (m < 1 || m > 12 || d < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  int last = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
  if (d > last) return false;
  *day = static_cast<int>(days_from_civil(y, m, d) - kDay0);
  return true;
}

std::string field_to_text(const std::string& record, const FieldDef& f,
                          const records::MoneyForm& form) {
  switch (f.encoding) {
    case Encoding::kText:
    case Encoding::kDateText: {
      std::string t = records::get_text(record, f);
      size_t end = t.find_last_not_of(' ');
      return end == std::string::npos ? std::string() : t.substr(0, end + 1);
    }
    case Encoding::kByte:
      return std::to_string(records::get_byte(record, f));
    case Encoding::kInteger:
      return std::to_string(records::get_int(record, f));
    case Encoding::kDate: {
      int day = records::get_date(record, f);
      return day <= kLastWindowDay ? day_to_date_text(day) : std::to_string(day);
    }
    case Encoding::kMoney:
      return scaled_text(records::get_money_cents(record, f, form), f.decimals);
    case Encoding::kPacked:
      return scaled_text(static_cast<int64_t>(records::get_packed(record, f)), f.decimals);
    case Encoding::kSingle:
      return scaled_text(static_cast<int64_t>(records::get_single(record, f)), 0);
  }
  return {};
}

void text_to_field(std::string& record, const FieldDef& f, std::string_view text,
                   const records::MoneyForm& form) {
  try {
    switch (f.encoding) {
      case Encoding::kText:
      case Encoding::kDateText:
        records::set_text(record, f, text);
        return;
      case Encoding::kByte:
        records::set_byte(record, f, parse_number(text, 0, f, "A WHOLE NUMBER"));
        return;
      case Encoding::kInteger:
        records::set_int(record, f, parse_number(text, 0, f, "A WHOLE NUMBER"));
        return;
      case Encoding::kDate: {
        int day = 0;
        if (text.empty() || date_text_to_day(text, &day)) {
          records::set_date(record, f, day);
        } else {
          records::set_date(record, f, parse_number(text, 0, f, "A DATE MM/DD/YY"));
        }
        return;
      }
      case Encoding::kMoney:
        records::set_money_cents(
            record, f,
            parse_number(text, f.decimals, f,
                         f.decimals == 2 ? "AN AMOUNT WITH 2 DECIMALS" : "A NUMBER"),
            form);
        return;
      case Encoding::kPacked: {
        int64_t v = parse_number(text, f.decimals, f, "A NUMBER");
        if (v > (int64_t{1} << 39) - 1 || v < -(int64_t{1} << 39))
          throw FieldError("NUMBER OUT OF RANGE FOR A PACKED FIELD");
        records::set_packed(record, f, static_cast<double>(v));
        return;
      }
      case Encoding::kSingle: {
        int64_t v = parse_number(text, 0, f, "A WHOLE NUMBER");
        if (v > (int64_t{1} << 24) || v < -(int64_t{1} << 24))
          throw FieldError("NUMBER OUT OF RANGE FOR A SINGLE-PRECISION FIELD");
        records::set_single(record, f, static_cast<double>(v));
        return;
      }
    }
  } catch (const FieldError& e) {
    std::string why = e.what();
    if (why.rfind("FIELD " + field_label(f), 0) != 0)
      throw FieldError("FIELD " + field_label(f) + ": " + why);
    throw;
  }
}

}  // namespace desk::tools
