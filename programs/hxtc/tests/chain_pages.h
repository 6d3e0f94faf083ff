// The year-end chain's pages of the demo company laid out by hand: the
// recapture schedule of the tax book for the year ending 06/30/87, and the
// page of a book without assets in the year.
#pragma once

#include <string_view>



namespace desk::programs::hxtc::expected {

// C00004 was held from 06/10/82 to 11/30/86, four full years against a life of 4.0, and its
// recapture rate is 0.00. An asset with nothing to recapture still gets its line, and its basis
// and credit count in the totals. The credit of 149.99 is 10 % of 1,499.85, rounded up from
// 149.985.
inline constexpr std::string_view kDemoRecaptureClass = R"(
<SI>

RUN DATE 08/15/87                                     MAPLE RIDGE SERVICE CO.                                          PAGE 1
CLASS:  COMPUT  COMPUTER EQUIPMENT
                                          INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/87

 ----------ASSET------------------     ACQ         DIS      --LIFE--     UNADJUSTED    ITC        TAX         RECAP        ITC
 CODE          DESCRIPTION            DATE        DATE     EST  ACT        BASIS      RATE      CREDIT       RATE      RECAPTURE
------  -------------------------   --------    --------    --  --     -----------    ---    -----------    ------    -----------

C00004  MICROCOMPUTER               06/10/82    11/30/86   4.0   4.0       4500.00     10         149.99      0.00           0.00
                                                                       ------------          ------------             ------------
TOTALS                                                                     4500.00                149.99                     0.00
)";

// A00004 is disposed of on 04/30/87, one day before its third anniversary, so 2 years count: 33 %
// of 432.00 is 142.56. C00005 counts 1 year, and 66 % of 100.80 is 66.528, rounded to 66.53. The
// report totals take in the class group of page 1: 4,500.00 + 14,800.00 = 19,300.00. No asset has
// an unknown class, so the end line follows the totals directly.
inline constexpr std::string_view kDemoRecaptureThreeYear = R"(
<SI>

RUN DATE 08/15/87                                     MAPLE RIDGE SERVICE CO.                                          PAGE 2
RECOVERY PERIOD:  3 YEAR  PERSONAL
                                          INVESTMENT TAX CREDIT RECAPTURE SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/87

 ----------ASSET------------------     ACQ         DIS      --LIFE--     UNADJUSTED    ITC        TAX         RECAP        ITC
 CODE          DESCRIPTION            DATE        DATE     EST  ACT        BASIS      RATE      CREDIT       RATE      RECAPTURE
------  -------------------------   --------    --------    --  --     -----------    ---    -----------    ------    -----------

A00004  SALES CAR - COUPE           05/01/84    04/30/87   3.0   2.0      12000.00      6         432.00     33.00         142.56

C00005  PLOTTER                     02/02/85    01/15/87   3.0   1.0       2800.00      6         100.80     66.00          66.53
                                                                       ------------          ------------             ------------
TOTALS                                                                    14800.00                532.80                   209.09

                                                                       ============          ============             ============
REPORT TOTALS                                                             19300.00                682.79                   209.09

*** END OF - INVESTMENT TAX CREDIT RECAPTURE ***
<DC2>
)";

// The title has neither NEW nor USED, the form report_title gives for a negative pass. The message
// stands in place of column headings, lines and totals, and the line for the group is blank. The
// page still closes with the end line and the normal-print string, as a full report does.
inline constexpr std::string_view kNoAssetsTax = R"(
<SI>

RUN DATE 08/15/87                                     MAPLE RIDGE SERVICE CO.                                          PAGE 1

                                               INVESTMENT TAX CREDIT SCHEDULE - TAX
                                                  FOR FISCAL YEAR ENDING 06/30/87


                                                   NO ASSETS IN RANGE SPECIFIED

*** END OF - INVESTMENT TAX CREDIT SCHEDULE ***
<DC2>
)";

}  // namespace desk::programs::hxtc::expected
