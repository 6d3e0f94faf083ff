// Forming a layout's CSV rows from a prepared table of its fields.
#include "tools/data/record_rows.h"

#include <cstring>

#include "lib/format/calendar.h"
#include "tools/data/csv.h"
#include "tools/data/field_text.h"

namespace desk::tools {
namespace {

using records::Encoding;

// write_scaled copies this many characters whatever the number's length, so even a one-digit field
// needs the full room left in the row.
constexpr size_t kOtherRoom = kNumberRoom;

// plain_text tests the same four characters a word at a time; a character added here must be added
// there too.
inline bool needs_quotes(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

// Eight characters at a time: the length without trailing blanks, and
// whether any character needs the field quoted.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;
// Copied rather than cast, so p may stand at any address.
inline uint64_t word_at(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
// A matching byte becomes 0 under the exclusive or, and taking 1 from it sets its high bit: ','
// (2C) gives 00, then FF. A borrow can mark the byte above as well, but only after a true match,
// so the yes or no stays right.
inline bool has_byte(uint64_t w, unsigned char c) {
  uint64_t x = w ^ (kOnes * c);
  return ((x - kOnes) & ~x & kHighs) != 0;
}

// "ACME" in a 20-character field goes from 20 to 12 to 4 by words; the second loop takes the last
// few blanks. An all-blank field gives 0.
size_t trimmed_length(const char* p, size_t n) {
  while (n >= 8 && word_at(p + n - 8) == kOnes * ' ') n -= 8;
  while (n > 0 && p[n - 1] == ' ') --n;
  return n;
}

// For 20 characters, two words are tested and the last four one by one, so nothing past n is read.
bool plain_text(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w = word_at(p + i);
    if (has_byte(w, ',') || has_byte(w, '"') || has_byte(w, '\r') || has_byte(w, '\n')) return false;
  }
  for (; i < n; ++i)
    if (needs_quotes(p[i])) return false;
  return true;
}

}  // namespace

// Starts with the 2 characters of CRLF; a record number adds its room and a comma.
RecordRows::RecordRows(const records::Layout& layout, const records::MoneyForm& form, bool numbered)
    : form_(form), standard_money_(records::is_standard_money_form(form)), numbered_(numbered) {
  max_row_ = 2 + (numbered ? 1 + kOtherRoom : 0);
  bool dates = false;
  for (const records::FieldDef& f : layout.fields) {
    // A field keeps kOther unless a direct way is found below. The step points to the layout's
    // field, which must outlive this object.
    Step s{Op::kOther, 0, 0, static_cast<int8_t>(f.decimals), &f};
    // Positions count from 1. Only fields inside the record are read directly, which is why write
    // needs a record of the full layout length.
    const bool within = f.position >= 1 && f.length >= 1 && f.position - 1 + f.length <= layout.record_length;
    if (within) {
      s.offset = static_cast<uint16_t>(f.position - 1);
      s.length = static_cast<uint16_t>(f.length);
      // Each direct way decodes fixed widths only; another width, or money in a non-standard form,
      // goes through field_to_text.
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
    // The worst text is all quotes: each doubled, plus the enclosing two. A 30-character field
    // counts 63 with its comma.
    max_row_ += 1 + (s.op == Op::kText ? 2 * static_cast<size_t>(f.length) + 2 : kOtherRoom);
    steps_.push_back(s);
  }
  if (dates) {
    // Counted through the calendar from 01/01/50: a text a day through the
    // formatter would cost a small dump more than its rows.
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    dates_.reserve(8 * (format::kLastDay + 1));
    auto two = [&](int v) {
      dates_ += static_cast<char>('0' + v / 10);
      dates_ += static_cast<char>('0' + v % 10);
    };
    // The window ends on December 31, so testing the size once a year fills the table exactly. Day
    // 59 is 03/01/50.
    for (int year = 1950; dates_.size() < 8 * (format::kLastDay + 1u); ++year) {
      const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
      for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= kMonthDays[month - 1] + (month == 2 && leap); ++day) {
          two(month);
          dates_ += '/';
          two(day);
          dates_ += '/';
          two(year % 100);
        }
    }
  }
}

char* RecordRows::write(char* w, std::string_view rec, int32_t rn) const {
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
        const size_t n = trimmed_length(p, s.length);
        if (plain_text(p, n)) {
          std::memcpy(w, p, n);
          w += n;
        } else {
          *w++ = '"';
          // 5" PIPE comes out as "5"" PIPE".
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
        // The 16-bit cast brings back the sign: bytes F4 FF are 65524, then -12.
        w = write_scaled(w, static_cast<int16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8)), 0);
        break;
      case Op::kDate: {
        int day = static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8);
        // The day is unsigned, so this one test keeps the table index in range.
        if (day <= format::kLastDay) {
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
        // Widened before the addition, so the sum cannot wrap at 32 bits.
        w = write_scaled(w, int64_t{v} + records::kMoneyMinCents, s.decimals);
        break;
      }
      case Op::kPacked: {
        // Two's complement, low byte first, sign-extended from the top byte.
        // Read as a 4-byte word and a byte: a 5-byte copy through memory
        // would stall the load of the whole.
        uint32_t lo;
        std::memcpy(&lo, p, 4);  // low byte first, as the host keeps it
        uint64_t v = lo;
        if (s.length == 5) v |= uint64_t{static_cast<uint8_t>(p[4])} << 32;
        // Moves the field's top bit to bit 63 and back, 24 places for 5 bytes and 32 for 4; five
        // FF bytes give -1.
        int shift = 64 - 8 * s.length;
        w = write_scaled(w, static_cast<int64_t>(v << shift) >> shift, s.decimals);
        break;
      }
      case Op::kOther: {
        std::string t = field_to_text(std::string(rec), *s.field, form_);  // or throws the field's fault
        // Cut to the room max_row_ counted for it, so the row cannot outgrow the caller's buffer.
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
