// HXTC's printed lines: the asset line and the second line of a split
// credit, the group and report totals, and the used-property limit line,
// each through its edit mask; and the sums the totals print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/fixed_assets/asset_record.h"
#include "lib/fixed_assets/credit.h"

namespace desk::programs::hxtc {

inline constexpr std::string_view kHeading1 =
    "-------------ASSET--------------      ACQ       TEFRA      UNADJUSTED      ITC      QUALIFIED         TAX             TEFRA";
inline constexpr std::string_view kHeading2 =
    " CODE         DESCRIPTION             DATE      CODE         BASIS         RATE     INVESTMENT       CREDIT         BASIS ADJ";
inline constexpr std::string_view kHeading3 =
    "------ -------------------------    --------    -----     -----------      ----    -----------     -----------     -----------";

inline constexpr std::string_view kAssetMask =
    "\\    \\ \\                       \\    \\      \\      #       ########.##-      ###    ########.##-    ########.##-    ########.##-";
inline constexpr std::string_view kSecondLineMask =
    "                                                                            ###    ########.##-    ########.##-    ########.##-";
inline constexpr std::string_view kTotalsMask =
    "\\                    \\                                   #########.##-            #########.##-   #########.##-   #########.##-";
inline constexpr std::string_view kSecondTotalsMask =
    "                                                                                  #########.##-   #########.##-";
inline constexpr std::string_view kUsedAllowedMask =
    "(TOTAL USED ALLOWED)                                        ######.##-";

// Sums of a group or a pass.
struct Totals {
  int64_t basis = 0, qualified = 0, credit = 0, adjustment = 0;
  int64_t second_qualified = 0, second_credit = 0;
  int count = 0;
  // Adds an asset; the TEFRA basis adjustment of a split credit once.
  void add(const fixed_assets::Credit& c);
};

// The asset's lines: the line, and for a split credit the second line (the
// first then shows rate 10 and no adjustment, the second rate - 10, q', c'
// and the adjustment).
std::vector<std::string> asset_lines(const fixed_assets::Asset& asset, fixed_assets::Book book,
                                     const fixed_assets::Credit& credit);

// A line of "-" (groups) or "=" (passes), 12 characters under each amount
// column.
std::string rule_under_amounts(char fill);
// "TOTALS" or "REPORT TOTALS - NEW " and the sums; the second line when the
// second-line sums are not zero.
std::vector<std::string> totals_lines(std::string_view label, const Totals& t);
// The used-property limit of the year, in cents.
std::string used_allowed_line(int64_t limit_cents);

}  // namespace desk::programs::hxtc
