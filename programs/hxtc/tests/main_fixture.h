// The assets of HXTC's main schedule cases (whose tax-book pages are laid
// out in expected_pages.h) over the demo company.
#pragma once

#include <vector>

#include "testkit/fa_fixture.h"
#include "testkit/testkit.h"

namespace desk::programs::hxtc {

// The main case list. Luxury automobiles: the limitation rows are
// 1,000.00 from 06/19/84 and 675.00 from 01/15/86 (set below).
inline const std::vector<testkit::FaAsset> kMainAssets = {
    // 3-year ACRS 60 %, 18,000.00: 1,080.00 before the cap.
    {.code = "A00001", .class_code = "AUTO", .description = "SALES CAR - ON ROW DATE", .acquired = "01/15/86",
     .cost_cents = 1800000, .adjustment_cents = 90000, .method = 3, .life = 3, .tax_letter = 'I'},
    {.code = "A00002", .class_code = "AUTO", .description = "SALES CAR - DAY BEFORE", .acquired = "01/14/86",
     .cost_cents = 1800000, .adjustment_cents = 90000, .method = 3, .life = 3, .tax_letter = 'I'},
    // The first day of the fiscal year, TEFRA 1; the last day, TEFRA 2.
    {.code = "I00001", .class_code = "EQUIP", .description = "ACRS 3-YEAR TEFRA 1", .acquired = "07/01/85",
     .cost_cents = 1000000, .adjustment_cents = 30000, .method = 3, .life = 3, .tax_letter = 'I'},
    {.code = "I00002", .class_code = "EQUIP", .description = "ACRS 3-YEAR TEFRA 2", .acquired = "06/30/86",
     .tefra = 2, .cost_cents = 1000000, .method = 3, .life = 3, .tax_letter = 'I'},
    // The day after the year's end: not listed.
    {.code = "I00003", .class_code = "EQUIP", .description = "BOUGHT AFTER THE YEAR", .acquired = "07/01/86",
     .cost_cents = 1000000, .method = 3, .life = 3, .tax_letter = 'I'},
    // No credit rate: not listed.
    {.code = "I00004", .class_code = "EQUIP", .description = "NO CREDIT", .acquired = "08/01/85", .rate = 0,
     .cost_cents = 1000000, .method = 3, .life = 3, .tax_letter = 'I'},
    // Rehabilitation at 15 %, TEFRA 2: real property under "L", regrouped
    // by type R and 19 years into "Z".
    {.code = "R00001", .class_code = "BUILD", .description = "WAREHOUSE REHABILITATION", .acquired = "10/01/85",
     .rate = 15, .tefra = 2, .cost_cents = 4000000, .adjustment_cents = 100000, .method = 3, .life = 19,
     .tax_letter = 'L'},
    // Used property.
    {.code = "U00001", .class_code = "EQUIP", .description = "USED LATHE", .acquired = "11/05/85",
     .new_or_used = 'U', .cost_cents = 500000, .adjustment_cents = 25000, .method = 3, .life = 5,
     .tax_letter = 'J'},
    // A class the class file does not hold.
    {.code = "X00001", .class_code = "TRUCKS", .description = "DELIVERY TRUCK", .acquired = "12/12/85",
     .cost_cents = 2100000, .method = 3, .life = 5, .tax_letter = 'J'},
    // Land never has a credit line.
    {.code = "L00001", .class_code = "LAND", .description = "PARKING LOT", .acquired = "09/09/85",
     .cost_cents = 3000000, .method = 1, .life = 1},
};

inline testkit::DataRoot main_root() {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::change_fa_limits(root, [](fixed_assets::AutoLimits& a) {
    a.rows[1].date = testkit::fa_day("01/15/86");
    a.rows[1].itc_cents = 67500;
  });
  testkit::write_fa_assets(root, kMainAssets);
  return root;
}

}  // namespace desk::programs::hxtc
