// HXTC's pages laid out by hand from the print masks and the page layout:
// the credit cases on the tax book (TEFRA codes, the split credit, the
// luxury-automobile cap, the regrouped real property, used property and its
// limit, an unknown class) and a fiscal year ending 12/31/99. "<SI>" and
// "<DC2>" stand for the compressed-print and normal-print strings.
#pragma once

#include <string_view>

namespace desk::programs::hxtc::expected {

// Both cars qualify at 60 % of 18000.00, which is 10800.00, and 10 % of that is 1080.00 before the
// cap. The row dated 01/15/86 caps A00001 at 675.00, while A00002, bought a day earlier, still
// gets 1000.00. I00002 has TEFRA code 2, so it qualifies at 40 % and has no basis adjustment. The
// credit total adds the capped figures: 675.00 + 1000.00 + 600.00 + 400.00 = 2675.00. I00003
// (bought after the year) and I00004 (rate 0) must stay absent. Report totals wait for the next
// page, where the new property ends.
inline constexpr std::string_view kMainNewThreeYear = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 1
RECOVERY PERIOD:  3 YEAR  PERSONAL
                                            INVESTMENT TAX CREDIT SCHEDULE - TAX - NEW
                                                  FOR FISCAL YEAR ENDING 06/30/86

-------------ASSET--------------      ACQ       TEFRA      UNADJUSTED      ITC      QUALIFIED         TAX             TEFRA
 CODE         DESCRIPTION             DATE      CODE         BASIS         RATE     INVESTMENT       CREDIT         BASIS ADJ
------ -------------------------    --------    -----     -----------      ----    -----------     -----------     -----------

A00001 SALES CAR - ON ROW DATE      01/15/86      1          18000.00        10       10800.00          675.00          900.00

A00002 SALES CAR - DAY BEFORE       01/14/86      1          18000.00        10       10800.00         1000.00          900.00

I00001 ACRS 3-YEAR TEFRA 1          07/01/85      1          10000.00        10        6000.00          600.00          300.00

I00002 ACRS 3-YEAR TEFRA 2          06/30/86      2          10000.00        10        4000.00          400.00            0.00
                                                          ------------             ------------    ------------    ------------
TOTALS                                                       56000.00                 31600.00         2675.00         2100.00
)";

// The 15 % rate prints as two lines: 10 % on 32000.00, which is 80 % of the basis, gives 3200.00,
// and 5 % on the full 40000.00 gives 2000.00. The basis is printed and totalled once, and the
// totals keep the two credits on separate lines. The adjustment stands beside the 5 % line but is
// totalled on the first. Report totals carry the three-year page forward: 56000.00 + 40000.00 =
// 96000.00 and 2675.00 + 3200.00 = 5875.00. A change to an asset on either page therefore has to
// be worked through here too.
inline constexpr std::string_view kMainNewRegrouped = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 2
RECOVERY PERIOD:  19 YEAR  COMMERCIAL REAL
                                            INVESTMENT TAX CREDIT SCHEDULE - TAX - NEW
                                                  FOR FISCAL YEAR ENDING 06/30/86

-------------ASSET--------------      ACQ       TEFRA      UNADJUSTED      ITC      QUALIFIED         TAX             TEFRA
 CODE         DESCRIPTION             DATE      CODE         BASIS         RATE     INVESTMENT       CREDIT         BASIS ADJ
------ -------------------------    --------    -----     -----------      ----    -----------     -----------     -----------

R00001 WAREHOUSE REHABILITATION     10/01/85      2          40000.00        10       32000.00         3200.00            0.00
                                                                              5       40000.00         2000.00         1000.00
                                                          ------------             ------------    ------------    ------------
TOTALS                                                       40000.00                 32000.00         3200.00         1000.00
                                                                                      40000.00         2000.00

                                                          ============             ============    ============    ============
REPORT TOTALS - NEW                                          96000.00                 63600.00         5875.00         3100.00
                                                                                      40000.00         2000.00
)";

// Used property has its own report totals, so nothing from the 96000.00 of new property is carried
// in, though page numbering runs on. The lathe qualifies in full: 5000.00 at 10 % is 500.00. The
// 125000.00 allowed is printed under the basis column and takes no part in the sums.
inline constexpr std::string_view kMainUsed = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 3
RECOVERY PERIOD:  5 YEAR  PERSONAL
                                            INVESTMENT TAX CREDIT SCHEDULE - TAX - USED
                                                  FOR FISCAL YEAR ENDING 06/30/86

-------------ASSET--------------      ACQ       TEFRA      UNADJUSTED      ITC      QUALIFIED         TAX             TEFRA
 CODE         DESCRIPTION             DATE      CODE         BASIS         RATE     INVESTMENT       CREDIT         BASIS ADJ
------ -------------------------    --------    -----     -----------      ----    -----------     -----------     -----------

U00001 USED LATHE                   11/05/85      1           5000.00        10        5000.00          500.00          250.00
                                                          ------------             ------------    ------------    ------------
TOTALS                                                        5000.00                  5000.00          500.00          250.00

                                                          ============             ============    ============    ============
REPORT TOTALS - USED                                          5000.00                  5000.00          500.00          250.00
(TOTAL USED ALLOWED)                                        125000.00
)";

// X00001 is listed here because its class, TRUCKS, is not in the class file. Its 21000.00 cost
// enters none of the earlier totals. The heading names the book but neither NEW nor USED, as the
// list follows both passes. The end line and "<DC2>" belong to the last page of the job, so of the
// four main pages only this one has them.
inline constexpr std::string_view kMainInvalidClasses = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 4
INVALID CLASS CODES
                                               INVESTMENT TAX CREDIT SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/86

ASSET   ASSET DESCRIPTION          CLASS CODE
------  -------------------------  ----------
X00001  DELIVERY TRUCK             TRUCKS

*** END OF - INVESTMENT TAX CREDIT SCHEDULE ***
<DC2>
)";

inline constexpr std::string_view kDecember1999 = R"(
<SI>

RUN DATE 01/15/00                                     MAPLE RIDGE SERVICE CO.                                          PAGE 1
RECOVERY PERIOD:  5 YEAR  PERSONAL
                                            INVESTMENT TAX CREDIT SCHEDULE - TAX - NEW
                                                  FOR FISCAL YEAR ENDING 12/31/99

-------------ASSET--------------      ACQ       TEFRA      UNADJUSTED      ITC      QUALIFIED         TAX             TEFRA
 CODE         DESCRIPTION             DATE      CODE         BASIS         RATE     INVESTMENT       CREDIT         BASIS ADJ
------ -------------------------    --------    -----     -----------      ----    -----------     -----------     -----------

J00001 FIRST DAY OF 1999            01/01/99      1           5000.00        10        5000.00          500.00          250.00

J00002 LAST DAY OF 1999             12/31/99      1           5000.00        10        5000.00          500.00          250.00
                                                          ------------             ------------    ------------    ------------
TOTALS                                                       10000.00                 10000.00         1000.00          500.00

                                                          ============             ============    ============    ============
REPORT TOTALS - NEW                                          10000.00                 10000.00         1000.00          500.00

*** END OF - INVESTMENT TAX CREDIT SCHEDULE ***
<DC2>
)";

}  // namespace desk::programs::hxtc::expected
