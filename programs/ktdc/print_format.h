// The printed lines of an invoice form: header blocks, line formats, the
// "NET AMOUNT:" carry line and the totals block. Pure text functions; the
// page mechanics live in invoice_printer.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "programs/ktdc/invoice_text.h"

namespace desk::ktdc {

inline constexpr std::string_view kAmountMask = "###,###,###.##-";
inline constexpr std::string_view kProductLineMask = "######.##-######.##-\\\\#######.##-########.##-";
inline constexpr std::string_view kDiscountMask = "########.##-";

inline constexpr std::string_view kColumnHeading =
    "PRODUCT I.D.      DESCRIPTION       ORDERED   SHIPPED U/M UNIT PRICE   AMOUNT TX";
inline constexpr std::string_view kDeletedCustomer = "DELETED CUSTOMER";

// Lines of the header blocks: 27 for service invoices, 29 for product ones.
inline constexpr int kServiceHeaderLines = 27;
inline constexpr int kProductHeaderLines = 29;

// Name of a charge line by its code ("FREIGHT" for F ...); "" for others.
std::string_view charge_name(char code);

// The header block of page `page`.
std::vector<std::string> header_block(const FormSetup& form, const HeaderTexts& header, int page);

// The printed lines of one line record (none for tax lines).
std::vector<std::string> line_block(InvoiceKind kind, const InvoiceLine& line);

// "NET AMOUNT:" at column 54 with the amount at column 65.
std::string net_amount_line(double net);

// The totals block: a blank line, NET AMOUNT, TAX, SUBTOTAL and LESS
// PAYMENTS when there are payments, TOTAL DUE.
std::vector<std::string> totals_block(double net, double tax, double payments);

// SUBTOTAL and TOTAL DUE rounding: floor(value x 100 + 0.5000000819563866) / 100.
double round_total(double value);

}  // namespace desk::ktdc
