// Test fixtures of the fixed-asset programs over the demo company: an asset
// file of the test's own assets (filed under indexes 1, 2 and 3 as the
// asset maintenance files them), changes to the "FA" system record and the
// tax tables, and the pages of a print job.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/fixed_assets/tax_tables.h"
#include "testkit/testkit.h"

namespace desk::testkit {

// The demo company's fixed-asset files.
inline constexpr const char* kFaAssetFile = "FA/FAAST.D01";
inline constexpr const char* kFaClassFile = "FA/FACLS.D01";
inline constexpr const char* kFaTaxFile = "FA/FATAX.D01";

// One asset, the same values in the three books.
struct FaAsset {
  std::string code;
  std::string class_code;
  std::string description;
  std::string acquired;     // MM/DD/YY
  char new_or_used = 'N';
  std::string disposed;     // MM/DD/YY, "" when not disposed of
  int rate = 10;
  int tefra = 1;
  int64_t cost_cents = 0;
  int64_t expensed_cents = 0;
  int64_t adjustment_cents = 0;
  int method = 3;
  int life = 5;             // years, or hundredths after 07/31/86
  char tax_letter = 0;      // first character of the index 3 key; 0: the class letter
};

// Replaces the demo company's asset file by one holding these assets: index
// 1 the code, index 2 the class letter (slot of the demo class file, "H"
// for a class not in it) + code, index 3 the tax letter + code.
void write_fa_assets(const DataRoot& root, const std::vector<FaAsset>& assets);

// Sets a text field of the "FA" system record (fa_system layout).
void set_fa_field(const DataRoot& root, const std::string& field, const std::string& value);

// Changes record 1 (rates) or record 4 (luxury-automobile limits) of the
// demo company's tax table file.
void change_fa_rates(const DataRoot& root, const std::function<void(fixed_assets::TaxRates&)>& change);
void change_fa_limits(const DataRoot& root, const std::function<void(fixed_assets::AutoLimits&)>& change);

// A print job split into pages at its form-feed lines; each page's lines
// joined with "\n" (the form feeds themselves dropped). A job that ends
// with a form feed has no empty last page.
std::vector<std::string> job_pages(const std::string& job);

// An expected page written as a raw string: the first newline dropped,
// "<SI>" and "<DC2>" replaced by the compressed-print and normal-print
// strings the report prints.
std::string expected_page(std::string_view text);

// The day number of a date text (for fixtures).
int fa_day(const std::string& mdy);

}  // namespace desk::testkit
