// Record layouts of the product invoice file SITIF.D: the two invoice
// headers "A" and "B" and the item, charge and comment line forms.
#pragma once

#include <vector>

#include "lib/records/layout.h"

namespace desk::records {

// SITIF.D shares the key and control record of the service invoice file:
// key = invoice number (positions 2-7) + document letter (1) + kind (8).
inline constexpr int kProductInvoiceRecordLength = 252;
inline constexpr int kProductInvoiceKeyLength = 8;

const Layout& product_invoice_header_layout();    // kind "A": date, customer, ship-to
const Layout& product_invoice_header_b_layout();  // kind "B": P.O., terms, shipping
const Layout& product_item_line_layout();         // kind "L", codes S N R Q
const Layout& product_charge_line_layout();       // kind "L", codes P C F A B E X Y Z
const Layout& product_comment_line_layout();      // kind "L", code M

// Which line layout a product line record uses, by its line code
// (position 9): item for S N R Q, comment for M, charge otherwise.
const Layout& product_line_layout_for(char line_code);

// Every layout above, for the list of all layouts.
const std::vector<const Layout*>& sitif_layouts();

}  // namespace desk::records
