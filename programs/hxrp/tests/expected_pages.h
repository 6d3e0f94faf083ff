// HXRP's pages laid out by hand from the print masks and the page layout:
// years held on both sides of the anniversary, nine years in column 7, the
// same year in column 0, the 3-year row, a split credit recaptured in full
// and an unknown class. "<SI>" and "<DC2>" stand for the compressed-print
// and normal-print strings.
#pragma once

#include <string_view>

namespace desk::programs::hxrp::expected {

inline constexpr std::string_view kGroupClass = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 1
CLASS:  EQUIP   SHOP EQUIPMENT
                                          INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/86

 ----------ASSET------------------     ACQ         DIS      --LIFE--     UNADJUSTED    ITC        TAX         RECAP        ITC
 CODE          DESCRIPTION            DATE        DATE     EST  ACT        BASIS      RATE      CREDIT       RATE      RECAPTURE
------  -------------------------   --------    --------    --  --     -----------    ---    -----------    ------    -----------

M00001  HELD NINE YEARS             01/10/77    06/01/86  10.0   7.0       5000.00     10         500.00     10.00          50.00
                                                                       ------------          ------------             ------------
TOTALS                                                                     5000.00                500.00                    50.00
)";

// C00001 was disposed of on 01/15/86, short of the first anniversary of 02/02/85, so it falls in
// column 0 and the whole credit comes back at 100.00 %. The credit of 100.80 is 6 % of 1,680.00,
// which is 60 % of the 2,800.00 basis. BASIS still shows the full cost. With one asset in the
// group, the totals repeat its line, and the page number runs on from the group before.
inline constexpr std::string_view kGroupThreeYear = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 2
RECOVERY PERIOD:  3 YEAR  PERSONAL
                                          INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/86

 ----------ASSET------------------     ACQ         DIS      --LIFE--     UNADJUSTED    ITC        TAX         RECAP        ITC
 CODE          DESCRIPTION            DATE        DATE     EST  ACT        BASIS      RATE      CREDIT       RATE      RECAPTURE
------  -------------------------   --------    --------    --  --     -----------    ---    -----------    ------    -----------

C00001  THREE-YEAR PLOTTER          02/02/85    01/15/86   3.0   0.0       2800.00      6         100.80    100.00         100.80
                                                                       ------------          ------------             ------------
TOTALS                                                                     2800.00                100.80                   100.80
)";

// E00001 goes one day before its second anniversary and counts 1 year (80 %); E00002 goes on the
// anniversary itself and counts 2 (60 %). E00006 is disposed of on 07/01/85, the first day of the
// fiscal year, and is in. E00004, still in use, and E00005, disposed of on 07/01/86, the day after
// the year ends, must not appear: either would add 10,000.00 to the basis total. The recapture
// total is 800.00 + 600.00 + 1,000.00 + 160.00 = 2,560.00.
inline constexpr std::string_view kGroupFiveYear = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 3
RECOVERY PERIOD:  5 YEAR  PERSONAL
                                          INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/86

 ----------ASSET------------------     ACQ         DIS      --LIFE--     UNADJUSTED    ITC        TAX         RECAP        ITC
 CODE          DESCRIPTION            DATE        DATE     EST  ACT        BASIS      RATE      CREDIT       RATE      RECAPTURE
------  -------------------------   --------    --------    --  --     -----------    ---    -----------    ------    -----------

E00001  HELD ONE YEAR               03/15/84    03/14/86   5.0   1.0      10000.00     10        1000.00     80.00         800.00

E00002  HELD TWO YEARS              03/15/84    03/15/86   5.0   2.0      10000.00     10        1000.00     60.00         600.00

E00003  SAME YEAR                   01/10/86    05/01/86   5.0   0.0      10000.00     10        1000.00    100.00        1000.00

E00006  DISPOSED FIRST DAY          07/01/84    07/01/85   5.0   1.0       2000.00     10         200.00     80.00         160.00
                                                                       ------------          ------------             ------------
TOTALS                                                                    32000.00               3200.00                  2560.00
)";

inline constexpr std::string_view kGroupRegrouped = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 4
RECOVERY PERIOD:  19 YEAR  COMMERCIAL REAL
                                          INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/86

 ----------ASSET------------------     ACQ         DIS      --LIFE--     UNADJUSTED    ITC        TAX         RECAP        ITC
 CODE          DESCRIPTION            DATE        DATE     EST  ACT        BASIS      RATE      CREDIT       RATE      RECAPTURE
------  -------------------------   --------    --------    --  --     -----------    ---    -----------    ------    -----------

R00001  WAREHOUSE REHABILITATION    10/01/83    04/01/86  19.0   2.0      40000.00     15        5200.00     60.00        3120.00
                                                                       ------------          ------------             ------------
TOTALS                                                                    40000.00               5200.00                  3120.00

                                                                       ============          ============             ============
REPORT TOTALS                                                             79800.00               9000.80                  5830.80
)";

// X00001 was disposed of within the year, but its class TRUCKS is unknown, so it is listed here
// after the report totals and its cost of 21,000.00 is in none of them. The page has column
// headings of its own and no amounts. The end line gives the report title without the word
// SCHEDULE, and the normal-print string comes once, at the end of the last page.
inline constexpr std::string_view kInvalidClasses = R"(
<SI>

RUN DATE 08/15/86                                     MAPLE RIDGE SERVICE CO.                                          PAGE 5
INVALID CLASS CODES
                                          INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/86

ASSET   ASSET DESCRIPTION          CLASS CODE
------  -------------------------  ----------
X00001  DELIVERY TRUCK             TRUCKS

*** END OF - INVESTMENT TAX CREDIT RECAPTURE ***
<DC2>
)";

}  // namespace desk::programs::hxrp::expected
