// Record layouts of the sales-invoicing and receivables files: the A/R
// system record (the company header with its address lines is
// company_header), service invoice records, service, tax, G/L distribution,
// customer, receivables and automatic transaction files, KTEN's message file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/records/layout.h"

namespace desk::records {

// Record lengths chosen for the files whose lengths are free; the invoice
// file (252) and the automatic transaction file (60) are fixed.
inline constexpr int kInvoiceRecordLength = 252;
inline constexpr int kServiceRecordLength = 207;
inline constexpr int kTaxRecordLength = 205;
inline constexpr int kGlDistributionRecordLength = 30;
inline constexpr int kCustomerRecordLength = 184;
inline constexpr int kArTransactionRecordLength = 37;
inline constexpr int kAutomaticTransactionRecordLength = 60;
inline constexpr int kKtenMessageRecordLength = 140;

// Key lengths.
inline constexpr int kInvoiceKeyLength = 8;
inline constexpr int kServiceKeyLength = 13;
inline constexpr int kTaxKeyLength = 3;
inline constexpr int kGlDistributionKeyLength = 2;
inline constexpr int kCustomerKeyLength = 6;
inline constexpr int kArTransactionKeyLength = 13;
inline constexpr int kAutomaticTransactionKeyLength = 8;

const Layout& ar_system_layout();            // "AR" record of COMPANY.D
const Layout& invoice_header_layout();       // SITSF.D kind "A"
const Layout& invoice_header_b_layout();     // SITSF.D kind "B" (second header)
const Layout& invoice_item_line_layout();    // SITSF.D kind "L", codes S N R Q
const Layout& invoice_charge_line_layout();  // SITSF.D kind "L", codes P C F A B E X Y Z
const Layout& invoice_comment_line_layout(); // SITSF.D kind "L", code M
const Layout& service_layout();              // SISVC.D
const Layout& tax_layout();                  // SITAX.D
const Layout& gl_distribution_layout();      // GLAD.D
const Layout& customer_layout();             // ARMST
const Layout& ar_transaction_layout();       // ARTRN
const Layout& automatic_transaction_layout();// ARAUTO.D
const Layout& kten_message_layout();         // KTEN8.$$$ (direct file)

// Every layout above, for the list of all layouts.
const std::vector<const Layout*>& ar_layouts();

// Which invoice line layout a line record uses, by its line code
// (position 9): item for S N R Q, comment for M, charge otherwise.
const Layout& invoice_line_layout_for(char line_code);

// File names. The data path is the A/R system record's path field up to
// its first blank; the customer and transaction files carry the infix.
//   data path + stem + ".D" + company           (SITSF, SISVC, SITAX, GLAD, ARAUTO)
//   data path + stem + infix + ".D" + company   (ARMST, ARTRN)
std::string ar_data_path(std::string_view path_field);
std::string ar_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view company_code);
std::string ar_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view infix, std::string_view company_code);

// The message file is opened without a data path; each process uses its own
// file, named after this one (lib/records/kten_message_file.h).
inline constexpr std::string_view kKtenMessageFileName = "KTEN8.$$$";

}  // namespace desk::records
