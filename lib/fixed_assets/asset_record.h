// The asset record of FAAST.D in typed form: code, class, description,
// dates, new/used flag and the three book groups (tax, financial, optional
// tax) with the fields the credit schedules read. Amounts in cents.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace desk::fixed_assets {

// The asset books, in the order of their groups in the record.
enum class Book { kTax = 0, kFinancial = 1, kOptionalTax = 2 };
inline constexpr int kBooks = 3;

// "TAX", "FIN" or "OPT": the book's name in report titles.
std::string_view book_name(Book book);
// The asset file's index the book is read by: 3 for the tax book, 2 for
// the financial and optional-tax books.
int book_index(Book book);

inline constexpr int kAssetCodeWidth = 6;

// Day number after which lives are kept in hundredths of a year (07/31/86).
inline constexpr int kLastDayOfWholeYearLives = 13360;

struct BookGroup {
  int itc_rate = 0;    // whole percent; 0 = no credit
  int tefra_code = 0;  // 0-3
  int64_t expensed_cents = 0;
  int64_t cost_cents = 0;
  int64_t tefra_adjustment_cents = 0;
  int method = 0;  // 1-13; 3 and 4 are the ACRS methods
  int life = 0;    // years, or hundredths of a year for assets acquired after 07/31/86
};

struct Asset {
  std::string code;         // 6 characters
  std::string class_code;   // 6 characters
  std::string description;  // 25 characters
  int acquired = 0;         // day number
  bool is_new = false;      // "N"; anything else is used property
  int disposed = 0;         // day number (0 = not disposed of)
  std::array<BookGroup, kBooks> books{};

  const BookGroup& book(Book b) const { return books[static_cast<size_t>(b)]; }
  // The book's life in hundredths of a year, whatever form the record holds.
  int life_hundredths(Book b) const;
};

// The record (215 characters; a shorter one is blank-filled) in typed form.
Asset read_asset(const std::string& record);

}  // namespace desk::fixed_assets
