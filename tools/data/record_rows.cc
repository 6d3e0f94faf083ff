// Forming a layout's CSV rows from a prepared table of its fields.
#include "tools/data/record_rows.h"

#include <cstring>

#include "tools/data/csv.h"
#include "tools/data/field_text.h"

namespace desk::tools {
namespace {

using records::Encoding;

constexpr int kLastWindowDay = 36524;  // 12/31/49, the last MM/DD/YY day
constexpr size_t kOtherRoom = 32;      // any number's text, sign and point included

// "00" .. "99".
struct Pairs {
  char d[200];
  Pairs() {
    for (int i = 0; i < 100; ++i) d[2 * i] = static_cast<char>('0' + i / 10), d[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
};
const Pairs kPairs;

// v / 10^decimals with that many decimals, as field_text writes numbers.
char* write_scaled(char* w, int64_t v, int decimals) {
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  uint64_t mag = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  int written = 0;
  if (decimals == 2) {
    // The common case: the two decimals at once.
    std::memcpy(p -= 2, kPairs.d + 2 * (mag % 100), 2);
    mag /= 100;
    *--p = '.';
    written = 3;
    do {
      *--p = static_cast<char>('0' + mag % 10);
      mag /= 10;
    } while (mag != 0);
  } else {
    do {
      if (decimals > 0 && written == decimals) *--p = '.';
      *--p = static_cast<char>('0' + mag % 10);
      mag /= 10;
      ++written;
    } while (mag != 0 || written <= decimals);
  }
  if (v < 0) *--p = '-';
  size_t n = static_cast<size_t>(end - p);
  std::memcpy(w, p, n);
  return w + n;
}

inline bool needs_quotes(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

}  // namespace

RecordRows::RecordRows(const records::Layout& layout, const records::MoneyForm& form, bool numbered)
    : form_(form), standard_money_(records::is_standard_money_form(form)), numbered_(numbered) {
  max_row_ = 2 + (numbered ? 12 : 0);
  bool dates = false;
  for (const records::FieldDef& f : layout.fields) {
    Step s{Op::kOther, 0, 0, static_cast<int8_t>(f.decimals), &f};
    const bool within = f.position >= 1 && f.length >= 1 && f.position - 1 + f.length <= layout.record_length;
    if (within) {
      s.offset = static_cast<uint16_t>(f.position - 1);
      s.length = static_cast<uint16_t>(f.length);
      switch (f.encoding) {
        case Encoding::kText:
        case Encoding::kDateText: s.op = Op::kText; break;
        case Encoding::kByte: s.op = f.length == 1 ? Op::kByte : Op::kOther; break;
        case Encoding::kInteger: s.op = f.length == 2 ? Op::kInteger : Op::kOther; break;
        case Encoding::kDate: s.op = f.length == 2 ? Op::kDate : Op::kOther; break;
        case Encoding::kMoney: s.op = f.length == 4 && standard_money_ ? Op::kMoney : Op::kOther; break;
        case Encoding::kPacked: s.op = f.length == 5 || f.length == 4 ? Op::kPacked : Op::kOther; break;
        case Encoding::kSingle: s.op = Op::kOther; break;
      }
    }
    dates = dates || s.op == Op::kDate;
    max_row_ += 1 + (s.op == Op::kText ? 2 * static_cast<size_t>(f.length) + 2 : kOtherRoom);
    steps_.push_back(s);
  }
  if (dates) {
    dates_.reserve(8 * (kLastWindowDay + 1));
    for (int d = 0; d <= kLastWindowDay; ++d) dates_ += day_to_date_text(d);
  }
}

char* RecordRows::write(char* w, const std::string& rec, int32_t rn) const {
  const char* r = rec.data();
  bool first = true;
  if (numbered_) {
    w = write_scaled(w, rn, 0);
    first = false;
  }
  for (const Step& s : steps_) {
    if (!first) *w++ = ',';
    first = false;
    const char* p = r + s.offset;
    switch (s.op) {
      case Op::kText: {
        size_t n = s.length;
        while (n > 0 && p[n - 1] == ' ') --n;
        bool plain = true;
        for (size_t i = 0; i < n; ++i)
          if (needs_quotes(p[i])) {
            plain = false;
            break;
          }
        if (plain) {
          std::memcpy(w, p, n);
          w += n;
        } else {
          *w++ = '"';
          for (size_t i = 0; i < n; ++i) {
            if (p[i] == '"') *w++ = '"';
            *w++ = p[i];
          }
          *w++ = '"';
        }
        break;
      }
      case Op::kByte:
        w = write_scaled(w, static_cast<uint8_t>(p[0]), 0);
        break;
      case Op::kInteger:
        w = write_scaled(w, static_cast<int16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8)), 0);
        break;
      case Op::kDate: {
        int day = static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8);
        if (day <= kLastWindowDay) {
          std::memcpy(w, dates_.data() + 8 * day, 8);
          w += 8;
        } else {
          w = write_scaled(w, day, 0);
        }
        break;
      }
      case Op::kMoney: {
        uint32_t v;
        std::memcpy(&v, p, 4);  // low byte first, as the host keeps it
        w = write_scaled(w, int64_t{v} + records::kMoneyMinCents, s.decimals);
        break;
      }
      case Op::kPacked: {
        // Two's complement, low byte first, sign-extended from the top byte.
        uint64_t v = 0;
        for (int i = s.length - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(p[i]);
        int shift = 64 - 8 * s.length;
        w = write_scaled(w, static_cast<int64_t>(v << shift) >> shift, s.decimals);
        break;
      }
      case Op::kOther: {
        std::string t;
        append_field_text(t, rec, *s.field, form_);  // or throws the field's fault
        t.resize(std::min(t.size(), kOtherRoom));
        std::memcpy(w, t.data(), t.size());
        w += t.size();
        break;
      }
    }
  }
  *w++ = '\r';
  *w++ = '\n';
  return w;
}

}  // namespace desk::tools
