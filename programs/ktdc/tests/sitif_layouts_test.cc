// The product invoice file's record forms: the three line forms share "L"
// at position 8 and are told apart by the line code at position 9, so that
// each record is of exactly one form and is read through that form.
#include <gtest/gtest.h>

#include <string>

#include "lib/records/layout.h"
#include "lib/records/layouts/sitif_layouts.h"

namespace desk::records {
namespace {

TEST(SitifLayouts, LineFormsByLineCode) {
  const Layout* forms[] = {&product_item_line_layout(), &product_charge_line_layout(),
                           &product_comment_line_layout()};
  struct Case {
    char code;
    int form;
  } cases[] = {
      {'S', 0}, {'N', 0}, {'R', 0}, {'Q', 0},                       // item lines
      {'F', 1}, {'C', 1}, {'A', 1}, {'B', 1}, {'E', 1}, {'P', 1},   // charge lines
      {'X', 1}, {'Y', 1}, {'Z', 1},                                 // tax lines
      {'M', 2},                                                     // comment line
  };
  for (const Case& c : cases) {
    std::string rec = blank_record(*forms[0]);
    rec[8] = c.code;
    for (int f = 0; f < 3; ++f)
      EXPECT_EQ(is_kind(*forms[f], rec), f == c.form) << c.code << " as " << forms[f]->name;
    EXPECT_EQ(&product_line_layout_for(c.code), forms[c.form]) << c.code;
  }
  // The two headers are none of the line forms.
  for (const Layout* header : {&product_invoice_header_layout(), &product_invoice_header_b_layout()}) {
    std::string rec = blank_record(*header);
    for (const Layout* f : forms) EXPECT_FALSE(is_kind(*f, rec)) << header->name;
  }
}

}  // namespace
}  // namespace desk::records
