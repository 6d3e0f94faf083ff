// Reading the invoice files' records into what the forms print: the
// service header, the product headers "A" and "B", and the line records of
// either file; the terms table of the A/R system record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/format/terms_dates.h"
#include "programs/ktdc/invoice_text.h"

namespace desk::ktdc {

// The terms of the A/R system record (descriptions without trailing blanks).
struct TermsTable {
  std::array<std::string, 5> descriptions;
  std::array<format::Terms, 5> terms;
};
TermsTable read_terms_table(const std::string& ar_record);

// Company name (leading blanks removed) and address lines of the "CO" header.
void read_company_lines(const std::string& co_record, FormSetup& form);

// An invoice header as read; `texts` holds every field but the customer
// lines, the terms description and the dates, which the print run adds.
struct InvoiceHeader {
  std::string invoice_number;
  int32_t invoice_day = 0;
  std::string customer_id;
  int terms_code = -1;  // -1: the terms field holds no digit 0-4
  HeaderTexts texts;
};

InvoiceHeader read_service_header(const std::string& record);
// b_record empty: the invoice has no second header (its fields print blank).
InvoiceHeader read_product_header(const std::string& a_record, const std::string& b_record);

// The customer ID of an invoice's (first) header.
std::string header_customer_id(InvoiceKind kind, const std::string& a_record);

// A line record of either file, by its line code.
InvoiceLine read_line(InvoiceKind kind, const std::string& record);

// The record kind (position 8) and invoice number (positions 2-7) of a record.
char record_kind(std::string_view record);
std::string record_invoice_number(std::string_view record);

// Fills in the terms description, the invoice and due dates ("" for a due
// date that cannot be worked out). The due date is the one invoice entry
// posted to the receivables transaction: by the terms rule of
// lib/format/terms_dates.h, and for a credit (a negative invoice total)
// the invoice date.
void complete_dates_and_terms(InvoiceHeader& header, const TermsTable& terms, bool credit);

}  // namespace desk::ktdc
