// HXRP's printed lines: the asset line (dates, estimated and actual life,
// basis, rate, credit, recapture percentage and recapture), the group and
// report totals, and the sums they print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/fixed_assets/asset_record.h"
#include "lib/fixed_assets/credit.h"

namespace desk::programs::hxrp {

inline constexpr std::string_view kHeading1 =
    " ----------ASSET------------------     ACQ         DIS      --LIFE--     UNADJUSTED    ITC        TAX         RECAP        ITC";
inline constexpr std::string_view kHeading2 =
    " CODE          DESCRIPTION            DATE        DATE     EST  ACT        BASIS      RATE      CREDIT       RATE      RECAPTURE";
inline constexpr std::string_view kHeading3 =
    "------  -------------------------   --------    --------    --  --     -----------    ---    -----------    ------    -----------";

inline constexpr std::string_view kAssetMask =
    "\\    \\  \\                       \\   \\      \\    \\      \\ ###.# ###.#   ########.##-   ###    ########.##-   ###.##    ########.##-";
inline constexpr std::string_view kTotalsMask =
    "\\           \\                                                         #########.##-         #########.##-            #########.##-";

// One asset of the schedule with its recapture.
struct Recapture {
  int years_held = 0;  // full years, at most 7 (the table's column)
  int percent = 0;     // hundredths of a percent
  int64_t credit_cents = 0;  // the credit taken (both parts of a split one)
  int64_t recapture_cents = 0;
};

// The recapture of an asset's book credit.
Recapture recapture_of(const fixed_assets::Asset& asset, fixed_assets::Book book,
                       const fixed_assets::Credit& credit, const fixed_assets::TaxRates& rates);

struct Totals {
  int64_t basis = 0, credit = 0, recapture = 0;
  int count = 0;
  void add(const fixed_assets::Credit& c, const Recapture& r);
};

// A blank line and the asset's line.
std::vector<std::string> asset_lines(const fixed_assets::Asset& asset, fixed_assets::Book book,
                                     const fixed_assets::Credit& credit, const Recapture& r);
// A line of "-" or "=" under the three amount columns.
std::string rule_under_amounts(char fill);
std::string totals_line(std::string_view label, const Totals& t);

}  // namespace desk::programs::hxrp
