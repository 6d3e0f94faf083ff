// Payables test data: a company with its header, the "AP" record, vendors,
// transactions and auto invoices written through the layouts, for the
// period-end and aging tests to lay out their own cases.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/chain/testkit/testkit.h"

namespace desk::testkit {

struct ApVendor {
  std::string id;
  std::string name;
  int64_t balance = 0;       // master field 10, cents
  int64_t year_amount_1 = 0; // master fields 8 and 9, cents
  int64_t year_amount_2 = 0;
};

struct ApLine {
  std::string text;  // distribution account or payment reference
  int64_t cents = 0;
};

struct ApTransactionSpec {
  std::string vendor;
  std::string reference;
  std::string invoice_date;  // MM/DD/YY
  std::string due_date;
  int64_t amount = 0;
  int64_t discount = 0;
  std::vector<ApLine> distributions;
  char status = 'A';
  char class_code = '1';
  char posted = 'N';
  std::string cash = "01";
  std::string payables = "01";
  std::string type = "NN";
  std::vector<ApLine> payments;
};

struct ApCompany {
  std::string company_name = "DESK TEST COMPANY";
  std::string transfer_storage = "H";
  std::string account_length = "6";
  std::string data_path;  // "" = the data root
  std::string generation = "001";
  int period_counter = 7;
  std::string last_period_end = "05/31/86";  // "" = none yet (two blanks)
  std::string gl_posting = "Y";
  std::string discount_account = "450000";
  std::array<std::string, 9> payables{"200000", "201000", "999999", "999999", "999999",
                                      "999999", "999999", "999999", "999999"};
  std::array<std::string, 9> cash{"100000", "101000", "999999", "999999", "999999",
                                  "999999", "999999", "999999", "999999"};
  std::vector<ApVendor> vendors;
  std::vector<ApTransactionSpec> transactions;
  bool with_auto_file = true;
};

// Writes the company "01" into the (empty) data root.
void write_ap_company(const DataRoot& root, const ApCompany& company);

// The day number of a date text (throws for a bad one).
int day_of(const std::string& date_text);

}  // namespace desk::testkit
