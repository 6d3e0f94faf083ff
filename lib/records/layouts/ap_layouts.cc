// Field tables of the payables record layouts.
#include "lib/records/layouts/ap_layouts.h"

#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"

namespace desk::records {

// Every position of the "AP" record is covered (reserved areas included),
// so a dump and load gives back the same bytes. The three record counts are
// 4-character money fields holding the count as the amount.
const Layout& ap_system_layout() {
  // Built on the first call and shared from then on, so references and FieldDef pointers taken
  // from it hold while the program runs. The kind test is the text AP at position 1, the same two
  // characters that record_key covers, so the key and the kind agree. Each row starts where the
  // one before ends: master_count takes 93 to 96 and transaction_count starts at 97. Changing a
  // width means moving every later position.
  static const Layout layout{
      "ap_system", "COMPANY", kCompanyRecordLength, 1, "AP",
      {{"record_key"}},
      {
      {"record_key", 1, 2, Encoding::kText},
      {"data_path", 3, 30, Encoding::kText},
      {"period_counter", 33, 1, Encoding::kByte},
      {"period_flag", 34, 1, Encoding::kText},
      {"reserved_35", 35, 10, Encoding::kText},
      {"period_total_1", 45, 5, Encoding::kPacked, 2},
      {"period_total_2", 50, 5, Encoding::kPacked, 2},
      {"reserved_55", 55, 5, Encoding::kText},
      {"last_period_end", 60, 2, Encoding::kDate},
      {"reserved_62", 62, 17, Encoding::kText},
      {"generation", 79, 3, Encoding::kText},
      {"reserved_82", 82, 2, Encoding::kText},
      {"gl_posting", 84, 1, Encoding::kText},
      {"discount_account", 85, 6, Encoding::kText},
      {"reserved_91", 91, 2, Encoding::kText},
      {"master_count", 93, 4, Encoding::kMoney},
      {"transaction_count", 97, 4, Encoding::kMoney},
      {"distribution_count", 101, 4, Encoding::kMoney},
      {"reserved_105", 105, 9, Encoding::kText},
      {"payables_account_1", 114, 6, Encoding::kText},
      {"payables_account_2", 120, 6, Encoding::kText},
      {"payables_account_3", 126, 6, Encoding::kText},
      {"payables_account_4", 132, 6, Encoding::kText},
      {"payables_account_5", 138, 6, Encoding::kText},
      {"payables_account_6", 144, 6, Encoding::kText},
      {"payables_account_7", 150, 6, Encoding::kText},
      {"payables_account_8", 156, 6, Encoding::kText},
      {"payables_account_9", 162, 6, Encoding::kText},
      {"cash_account_1", 168, 6, Encoding::kText},
      {"cash_account_2", 174, 6, Encoding::kText},
      {"cash_account_3", 180, 6, Encoding::kText},
      {"cash_account_4", 186, 6, Encoding::kText},
      {"cash_account_5", 192, 6, Encoding::kText},
      {"cash_account_6", 198, 6, Encoding::kText},
      {"cash_account_7", 204, 6, Encoding::kText},
      {"cash_account_8", 210, 6, Encoding::kText},
      {"cash_account_9", 216, 6, Encoding::kText},
      {"reserved_222", 222, 31, Encoding::kText},
      }};
  return layout;
}

// The transaction fields by the width list 6,16,2,5,2,5,2,(6,5) x 8,2,1,1,
// 1,1,1,2,2,2,5,(8,5) x 8,2, then the buffer's positions 251 and 252.
#define DESK_AP_TRANSACTION_FIELDS \
      {"vendor_id", 1, 6, Encoding::kText}, \
      {"invoice_reference", 7, 16, Encoding::kText}, \
      {"invoice_date", 23, 2, Encoding::kDate}, \
      {"invoice_amount", 25, 5, Encoding::kPacked, 2}, \
      {"due_date", 30, 2, Encoding::kDate}, \
      {"discount_amount", 32, 5, Encoding::kPacked, 2}, \
      {"discount_date", 37, 2, Encoding::kDate}, \
      {"distribution_account_1", 39, 6, Encoding::kText}, \
      {"distribution_amount_1", 45, 5, Encoding::kPacked, 2}, \
      {"distribution_account_2", 50, 6, Encoding::kText}, \
      {"distribution_amount_2", 56, 5, Encoding::kPacked, 2}, \
      {"distribution_account_3", 61, 6, Encoding::kText}, \
      {"distribution_amount_3", 67, 5, Encoding::kPacked, 2}, \
      {"distribution_account_4", 72, 6, Encoding::kText}, \
      {"distribution_amount_4", 78, 5, Encoding::kPacked, 2}, \
      {"distribution_account_5", 83, 6, Encoding::kText}, \
      {"distribution_amount_5", 89, 5, Encoding::kPacked, 2}, \
      {"distribution_account_6", 94, 6, Encoding::kText}, \
      {"distribution_amount_6", 100, 5, Encoding::kPacked, 2}, \
      {"distribution_account_7", 105, 6, Encoding::kText}, \
      {"distribution_amount_7", 111, 5, Encoding::kPacked, 2}, \
      {"distribution_account_8", 116, 6, Encoding::kText}, \
      {"distribution_amount_8", 122, 5, Encoding::kPacked, 2}, \
      {"payment_date", 127, 2, Encoding::kDate}, \
      {"status", 129, 1, Encoding::kText}, \
      {"class_code", 130, 1, Encoding::kText}, \
      {"flag_131", 131, 1, Encoding::kByte}, \
      {"flag_132", 132, 1, Encoding::kText}, \
      {"posted_flag", 133, 1, Encoding::kText}, \
      {"cash_account_number", 134, 2, Encoding::kText}, \
      {"payables_account_number", 136, 2, Encoding::kText}, \
      {"transaction_type", 138, 2, Encoding::kText}, \
      {"amount_140", 140, 5, Encoding::kPacked, 2}, \
      {"payment_reference_1", 145, 8, Encoding::kText}, \
      {"payment_amount_1", 153, 5, Encoding::kPacked, 2}, \
      {"payment_reference_2", 158, 8, Encoding::kText}, \
      {"payment_amount_2", 166, 5, Encoding::kPacked, 2}, \
      {"payment_reference_3", 171, 8, Encoding::kText}, \
      {"payment_amount_3", 179, 5, Encoding::kPacked, 2}, \
      {"payment_reference_4", 184, 8, Encoding::kText}, \
      {"payment_amount_4", 192, 5, Encoding::kPacked, 2}, \
      {"payment_reference_5", 197, 8, Encoding::kText}, \
      {"payment_amount_5", 205, 5, Encoding::kPacked, 2}, \
      {"payment_reference_6", 210, 8, Encoding::kText}, \
      {"payment_amount_6", 218, 5, Encoding::kPacked, 2}, \
      {"payment_reference_7", 223, 8, Encoding::kText}, \
      {"payment_amount_7", 231, 5, Encoding::kPacked, 2}, \
      {"payment_reference_8", 236, 8, Encoding::kText}, \
      {"payment_amount_8", 244, 5, Encoding::kPacked, 2}, \
      {"reserved_249", 249, 2, Encoding::kText}, \
      {"carried_mark", 251, 1, Encoding::kText}, \
      {"reserved_252", 252, 1, Encoding::kText},

// Index 1: vendor + class + invoice date as YYMMDD; index 2: class + due
// date as YYMMDD + vendor.
// Several invoices of one vendor, class and date share their keys.
const Layout& ap_transaction_layout() {
  // The lambda lets the layout be filled in while it can still be changed; it runs once, and the
  // result is constant afterwards.
  static const Layout layout = [] {
    // kind_position 0 means no kind test, so is_kind accepts every record. Both keys are 13
    // characters long, 6 + 1 + 6 and 1 + 6 + 6. Vendor V00001, class A and day number 0 (01/01/50)
    // give V00001A500101 as the first key.
    Layout l{"ap_transaction", "APTRN", kApTransactionRecordLength, 0, "",
             {{"vendor_id", "class_code", "invoice_date/yymmdd"},
              {"class_code", "due_date/yymmdd", "vendor_id"}},
             {DESK_AP_TRANSACTION_FIELDS}};
    // Set by name because the flag stands behind the subkind and record range members, which keep
    // their defaults here.
    l.shared_primary_keys = true;
    return l;
  }();
  return layout;
}

// Recurring invoices, kept in the transaction record's form, keyed by
// vendor and invoice reference.
const Layout& ap_auto_layout() {
  // The field table is the same as that of ap_transaction, so a field has the same position in
  // both and a change to the shared table alters both files. The key is 6 + 16 = 22 characters,
  // all text, and shared_primary_keys stays false.
  static const Layout layout{
      "ap_auto_invoice", "APAUTO", kApTransactionRecordLength, 0, "",
      {{"vendor_id", "invoice_reference"}},
      {
      DESK_AP_TRANSACTION_FIELDS
      }};
  return layout;
}

#undef DESK_AP_TRANSACTION_FIELDS

// The master fields by the width list 6,25,25,25,25,10,14,5,5,5,8,2,5,1,1,
// 5,5,5,1,1,11,5.
const Layout& ap_master_layout() {
  // Each position is the sum of the widths before it plus one: the widths ahead of balance add up
  // to 140, so it starts at 141. The flags differ in encoding: flag_161 and flag_162 are numbers,
  // which new_record sets to zero, while flag_178 and flag_179 are text and stay blank. get_text
  // on one of the first two throws.
  static const Layout layout{
      "ap_master", "APMST", kApMasterRecordLength, 0, "",
      {{"vendor_id"}},
      {
      {"vendor_id", 1, 6, Encoding::kText},
      {"name", 7, 25, Encoding::kText},
      {"address_line_1", 32, 25, Encoding::kText},
      {"address_line_2", 57, 25, Encoding::kText},
      {"address_line_3", 82, 25, Encoding::kText},
      {"text_107", 107, 10, Encoding::kText},
      {"text_117", 117, 14, Encoding::kText},
      {"year_amount_1", 131, 5, Encoding::kPacked, 2},
      {"year_amount_2", 136, 5, Encoding::kPacked, 2},
      {"balance", 141, 5, Encoding::kPacked, 2},
      {"text_146", 146, 8, Encoding::kText},
      {"text_154", 154, 2, Encoding::kText},
      {"amount_156", 156, 5, Encoding::kPacked, 2},
      {"flag_161", 161, 1, Encoding::kByte},
      {"flag_162", 162, 1, Encoding::kByte},
      {"amount_163", 163, 5, Encoding::kPacked, 2},
      {"amount_168", 168, 5, Encoding::kPacked, 2},
      {"amount_173", 173, 5, Encoding::kPacked, 2},
      {"flag_178", 178, 1, Encoding::kText},
      {"flag_179", 179, 1, Encoding::kText},
      {"text_180", 180, 11, Encoding::kText},
      {"amount_191", 191, 5, Encoding::kPacked, 2},
      }};
  return layout;
}

// The work file: the transaction's record number (detail mode) and the
// amount; the account it is keyed by is kept in the record as well, so the
// key can be built from the record.
// In detail mode one record per distribution line, several per account.
const Layout& ap_work_layout() {
  static const Layout layout = [] {
    // The three fields adjoin, taking positions 1 to 4, 5 to 9 and 10 to 15. build_key reads the
    // account from the last six, so it must be set before the key is made.
    Layout l{"ap_work", "SCR", kApWorkRecordLength, 0, "",
             {{"account"}},
             {
                 {"record_number", 1, 4, Encoding::kSingle},
                 {"amount", 5, 5, Encoding::kPacked, 2},
                 {"account", 10, 6, Encoding::kText},
             }};
    // Lets several records stand under one account, which is the whole of the key.
    l.shared_primary_keys = true;
    return l;
  }();
  return layout;
}

// The list of keys is empty, so key_length and build_key throw for every index and
// add_layout_record refuses this layout.
const Layout& ap_transfer_header_layout() {
  // There is no kind test either, so is_kind accepts each record of the file for this layout and
  // for ap_transfer_entry alike; the caller has to know which one applies. The count is held as
  // text, so it is read with get_text and not with a number getter.
  static const Layout layout{
      "ap_transfer_header", "APGLT", kApTransferRecordLength, 0, "",
      {},
      {
      {"entry_count", 1, 6, Encoding::kText},
      {"marker", 7, 1, Encoding::kText},
      {"blank_8", 8, 32, Encoding::kText},
      {"period_end", 40, 2, Encoding::kDate},
      {"blank_42", 42, 5, Encoding::kText},
      }};
  return layout;
}

// Marker and period_end lie at 7 and 40 as in the header, so they read the same through either
// layout. The amount at 42 to 46 falls on the header's blank_42, where the entry layout would
// decode text characters as a packed number.
const Layout& ap_transfer_entry_layout() {
  static const Layout layout{
      "ap_transfer_entry", "APGLT", kApTransferRecordLength, 0, "",
      {},
      {
      {"account", 1, 6, Encoding::kText},
      {"marker", 7, 1, Encoding::kText},
      {"blank_8", 8, 8, Encoding::kText},
      {"description", 16, 24, Encoding::kText},
      {"period_end", 40, 2, Encoding::kDate},
      {"amount", 42, 5, Encoding::kPacked, 2},
      }};
  return layout;
}

// Holds the same seven layouts in the same order as their row in all_layouts. The two lists are
// separate, so a new payables layout has to be entered in both.
const std::vector<const Layout*>& ap_layouts() {
  static const std::vector<const Layout*> layouts{
      &ap_system_layout(), &ap_master_layout(), &ap_transaction_layout(), &ap_auto_layout(),
      &ap_work_layout(), &ap_transfer_header_layout(), &ap_transfer_entry_layout(),
  };
  return layouts;
}

std::string ap_distribution_account_field(int line) {
  return "distribution_account_" + std::to_string(line);
}
// The name is returned as a new string, so keep the string itself when it is needed beyond one
// call; a string_view of the temporary would dangle.
std::string ap_distribution_amount_field(int line) {
  return "distribution_amount_" + std::to_string(line);
}
std::string ap_payment_reference_field(int line) {
  return "payment_reference_" + std::to_string(line);
}
std::string ap_payment_amount_field(int line) { return "payment_amount_" + std::to_string(line); }
// The system record numbers these accounts from 1 to 9, six characters each, so k = 9 is at 114 +
// 48 = 162. The eight distribution lines have a different upper limit.
std::string ap_payables_account_field(int k) { return "payables_account_" + std::to_string(k); }
// Again 1 to 9, directly behind the payables accounts: k = 1 is at 168 and k = 9 at 216.
std::string ap_cash_account_field(int k) { return "cash_account_" + std::to_string(k); }

// Passes everything on to ar_file_name, so payables files are named by the rule used there. The
// arguments are all string_views, so the compiler cannot notice two of them exchanged.
std::string ap_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view generation, std::string_view company_code) {
  return ar_file_name(data_path, stem, generation, company_code);
}

// Here the third argument is the company code, while in the longer form it is the generation.
// Leaving out one argument there therefore still compiles and selects this function.
std::string ap_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view company_code) {
  return ar_file_name(data_path, stem, company_code);
}

}  // namespace desk::records
