// The period-end test company: eight transactions that between them hit
// every summarising and carry-forward rule, period ending 06/30/86, and
// helpers to read back what a run left.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "testkit/ap_fixture.h"
#include "testkit/testkit.h"
#include "testkit/page_text.h"

namespace desk::programs::bvcl::testing {

//   T1 VEND01 INV-1 paid, discount 2.00, 510000 100.00      summarised (rule 1), not carried
//   T2 VEND01 INV-2 class 4, "CK", 520000 50.00             summarised (rule 2), not carried
//   T3 VEND02 INV-3 open, already posted, 530000 75.00      summarised, carried
//   T4 VEND02 INV-4 open, 07/02/86, nothing paid            skipped, carried
//   T5 VEND02 INV-5 open, 07/03/86, 20.00 paid, 540000 60   summarised (rule 3), carried
//   T6 VEND03 INV-6 "VC"                                    skipped, not carried
//   T7 VEND03 INV-7 "SP", accounts 2, 510000 120 + 610000 80 summarised, carried as "NN"
//   T8 VEND03 INV-8 status C                                skipped, carried
inline testkit::ApCompany period_company() {
  testkit::ApCompany co;
  co.period_counter = 254;
  co.vendors = {{"VEND01", "FIRST VENDOR", 15000, 90000, 45000},
                {"VEND02", "SECOND VENDOR", 17500, 1000, 2000},
                {"VEND03", "THIRD VENDOR", 20000, 0, 0}};
  co.transactions = {
      {"VEND01", "INV-1", "06/01/86", "07/01/86", 10000, 200, {{"510000", 10000}}, 'P', '1', 'N', "01", "01", "CK", {{"CK100", 9800}}},
      {"VEND01", "INV-2", "06/05/86", "06/05/86", 5000, 0, {{"520000", 5000}}, 'A', '4', 'N', "01", "01", "CK", {}},
      {"VEND02", "INV-3", "05/20/86", "06/19/86", 7500, 0, {{"530000", 7500}}, 'A', '1', 'Y', "01", "01", "NN", {}},
      {"VEND02", "INV-4", "07/02/86", "08/01/86", 4000, 0, {{"530000", 4000}}, 'A', '1', 'N', "01", "01", "NN", {}},
      {"VEND02", "INV-5", "07/03/86", "08/02/86", 6000, 0, {{"540000", 6000}}, 'A', '1', 'N', "01", "01", "PP", {{"CK101", 2000}}},
      {"VEND03", "INV-6", "06/10/86", "07/10/86", 3000, 0, {{"510000", 3000}}, 'A', '1', 'N', "01", "01", "VC", {}},
      {"VEND03", "INV-7", "06/12/86", "07/12/86", 20000, 0, {{"510000", 12000}, {"610000", 8000}}, 'A', '2', 'N', "02", "02", "SP", {}},
      {"VEND03", "INV-8", "06/15/86", "07/15/86", 2500, 0, {{"520000", 2500}}, 'C', '1', 'N', "01", "01", "NN", {}},
  };
  return co;
}

inline const std::vector<std::string> kArgs = {"--start", "BVCL", "--date", "07/01/86"};

// Period 06/30/86, end of year, accepted, same path, then the register and
// posting choices ("S" or "D" each; posting "" when not asked), the paper.
inline std::string period_end_keys(bool end_of_year, const std::string& report,
                                   const std::string& posting) {
  std::string k = "063086{ENTER}" + std::string(end_of_year ? "Y" : "N") + "{ENTER}{ENTER}{ENTER}" +
                  report + "{ENTER}";
  if (!posting.empty()) k += posting + "{ENTER}";
  return k + "{ENTER}";
}

// CSV rows of a dump, without the header row.
inline std::vector<std::string> rows_of(const std::string& csv) {
  std::vector<std::string> out = testkit::job_lines(csv);
  for (std::string& l : out)
    if (!l.empty() && l.back() == '\r') l.pop_back();
  if (!out.empty()) out.erase(out.begin());
  return out;
}

}  // namespace desk::programs::bvcl::testing
