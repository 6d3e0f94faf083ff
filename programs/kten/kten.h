// KTEN, service invoice entry: the program module. The operator picks a
// customer, confirms the invoice header and keys lines one screen row at a
// time; completed invoices are posted to the customer, receivables,
// tax and service files in one group.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/records/file_handle.h"
#include "lib/records/kten_message_file.h"
#include "lib/records/posting_group.h"
#include "lib/records/layouts/ar_layouts.h"
#include "programs/kten/invoice_math.h"

namespace desk::programs {

// Registers "KTEN8.OVL" with its two menu lines (invoices, credit memos).
void register_kten(chain::Registry& registry);

namespace kten {

// The fourteen transaction types: typed code -> line code.
inline constexpr std::string_view kTypeCodes = "SA,SN,RE,RN,PA,CR,FR,AD,MD,MC,ST,CO,CI,CM";
inline constexpr std::string_view kLineCodes = "SNRQPCFABEXYZM";
// Refusals of values the files cannot hold.
inline constexpr std::string_view kQuantityTooLarge = "QUANTITY TOO LARGE";
inline constexpr std::string_view kPriceTooLarge = "UNIT PRICE TOO LARGE";
inline constexpr std::string_view kAmountTooLarge = "AMOUNT TOO LARGE";
inline constexpr std::string_view kInvoiceTooLarge = "INVOICE TOTAL TOO LARGE";
// Refusals of values outside their range.
inline constexpr std::string_view kQuantityNotAboveZero = "QUANTITY MUST BE ABOVE ZERO";
inline constexpr std::string_view kPriceNegative = "PRICE MAY NOT BE NEGATIVE";

// The key that abandons the invoice being keyed, at the type-code prompt.
inline constexpr int kCancelFunctionKey = 8;
inline constexpr std::string_view kCancelKeyHint = "F8 CANCEL INVOICE";
inline constexpr std::string_view kCancelQuestion = "[M2001L]CANCEL THIS INVOICE (Y/N):[H]<Y002801>";
// The type code's prompt text, beside its field.
inline constexpr std::string_view kTypeEndHint = "('ESC' TO END)";

// The line code of a typed type code; 0 when it is none of the fourteen.
char line_code_of(std::string_view type_code);
// The pick list of the transaction types (descriptor and rows).
std::vector<std::string> transaction_type_list();
// The letter that selects a line's G/L distribution record (N and Q use
// the records of S and R).
char gl_letter(char line_code);

// One invoice line being keyed.
struct Line {
  std::string type_code;       // 2 characters
  char code = 0;               // line code
  std::string service_code;    // 13
  std::string description;     // 160 (item), comment 40 (charge) or 78 (comment)
  std::string description_service;  // stocked: the service code the description came from
  std::string product_code = " ";
  std::string unit;            // 2
  double quantity = 0;
  double unit_price = 0;
  double unit_cost = 0;
  double amount = 0;
  double typed_amount = 0;     // charge lines: the amount as keyed
  char te_flag = ' ';
  std::string account_1 = "    ", account_2 = "    ";
  int32_t service_record = 0;  // stocked items: the service record's number
};

// Sales and cost a posted invoice adds to one service item.
struct ServiceUpdate {
  int32_t record = 0;
  double sales = 0;  // amount x 100
  double cost = 0;   // quantity x unit cost x 100
};

class Kten : public chain::Program {
 public:
  Kten();

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;

 private:
  // --- start-up ---
  void read_ar_record();
  void read_messages();
  void take_hand_off();
  std::string label_of_menu_entry();
  void ensure_message_file();
  std::string message(int n) const;

  // --- the invoice cycle (invoice_cycle.cc) ---
  enum class Step {
    kReset, kCustomer, kClientBlock, kInvoiceNumber, kDescription, kTermsAndTax,
    kAccept, kWriteHeader, kLineScreen, kLines, kTotals, kComplete, kLeave,
  };
  Step step_reset();
  Step step_customer();
  Step step_client_block();
  Step step_invoice_number();
  Step step_description();
  Step step_terms_and_tax();
  Step step_accept();
  Step step_write_header();
  Step step_line_screen();
  Step step_totals();
  Step step_complete();
  bool choose_customer();
  bool load_tax_code();
  void show_terms_description(const std::string& head);

  // --- the line loop (line_entry.cc) ---
  enum class LineStep {
    kStart, kType, kNoService, kDispatch, kServiceCode, kItemDescription, kItemProduct,
    kUnit, kQuantity, kUnitPrice, kItemTe, kChargeProduct, kComment, kAmount, kChargeTe,
    kCommentLine, kCheck, kAccept, kDone, kCancelled,
  };
  // The lines of one invoice; true when the operator cancelled the invoice.
  bool line_loop();
  LineStep line_type();
  LineStep line_service_code();
  LineStep line_product(LineStep back, LineStep on_missing);
  LineStep line_quantity();
  LineStep line_unit_price();
  LineStep line_te(LineStep back);
  LineStep line_amount();
  LineStep line_check();
  LineStep line_accept();
  void draw_accepted_line();
  std::string row_text() const;  // the current row, two digits

  // --- arithmetic and posting (posting.cc) ---
  // An amount in dollars whose cents fit a packed field.
  static bool amount_storable(double dollars);
  // The invoice's totals, and what they add to the customer's balances, fit
  // their fields (before tax: the tax of the largest rates is allowed for).
  bool invoice_storable(const InvoiceTotals& totals) const;
  void accept_line();
  void write_line_record();
  bool invoice_has_lines();
  bool invoice_on_file(const std::string& number);
  void cancel_invoice();
  void keep_invoice_without_lines();
  void write_invoice_records();
  void post_invoice();
  void advance_invoice_number();
  void skip_used_invoice_numbers();
  // Automatic numbering (numbering.cc): the number after `number`; the
  // next number reserved in the A/R system record (the first number found
  // already on file, when numbers were skipped); an unused reservation
  // given back.
  std::string number_after(const std::string& number) const;
  std::optional<std::string> reserve_invoice_number();
  void release_invoice_number();
  // Raised inside a posting when the invoice file refuses a record.
  struct InvoiceFileFull {};
  std::string advance_invoice_number_text() const;
  [[noreturn]] void invoice_file_full(records::PostingGroup* posting = nullptr);
  void check_transaction_file_room();

  // --- record access helpers ---
  // Pick list on a file; the chosen key slice, or "" with ui().key = 2.
  bool pick_record(records::FileHandle& file, const std::string& title,
                   const std::string& placement, int key_pos, int key_len, int rec_pos,
                   int rec_len, const std::string& key_start, std::string* chosen);

  // --- screen helpers ---
  void show(const std::string& text);
  void show_tax_code_digits();
  void error_message(const std::string& text);
  double money(double dollars) const { return cents_round(dollars) / 100.0; }

  // --- the files, in the order they are opened (the company file first) ---
  chain::ProgramFiles files_{"AR"};
  records::FileHandle& taxes_ = files_.declare(
      {.stem = "SITAX", .title = "TAX FILE FOR {CO}", .layout = &records::tax_layout(),
       .must_hold_records = true, .key_length = records::kTaxKeyLength});
  records::FileHandle& glad_ = files_.declare(
      {.stem = "GLAD", .title = "GLAD FILE FOR {CO}", .layout = &records::gl_distribution_layout(),
       .must_hold_records = true, .key_length = records::kGlDistributionKeyLength});
  records::FileHandle& customers_ = files_.declare(
      {.stem = "ARMST", .naming = chain::Naming::kGeneration,
       .title = "ACCOUNTS RECEIVABLE MASTER FILE FOR {CO}", .layout = &records::customer_layout(),
       .must_hold_records = true, .key_length = records::kCustomerKeyLength});
  records::FileHandle& transactions_ = files_.declare(
      {.stem = "ARTRN", .naming = chain::Naming::kGeneration,
       .title = "ACCOUNTS RECEIVABLE TRANSACTION FILE FOR {CO}",
       .layout = &records::ar_transaction_layout(), .key_length = records::kArTransactionKeyLength});
  records::FileHandle& invoices_ = files_.declare(
      {.stem = "SITSF", .title = "INVOICE FILE FOR {CO}", .layout = &records::invoice_header_layout(),
       .key_length = records::kInvoiceKeyLength});
  records::FileHandle& services_ = files_.declare(
      {.stem = "SISVC", .title = "SERVICE FILE FOR {CO}", .layout = &records::service_layout(),
       .key_length = records::kServiceKeyLength});
  records::FileHandle& messages_file_ = files_.declare(
      {.stem = records::kten_message_file_name(), .naming = chain::Naming::kByName,
       .title = records::kten_message_file_name(), .layout = &records::kten_message_layout(),
       .access = chain::Access::kDirect});

  // --- program-wide state ---
  std::string company_;
  std::string ar_record_;
  bool automatic_ = false;
  std::string highest_number_ = "999999", restart_number_ = "000001";
  std::array<Terms, 5> terms_;
  std::array<std::string, 22> messages_;
  bool service_items_on_file_ = true;

  std::string label_;          // document label
  char letter_ = 'I';          // its first letter
  std::string invoice_number_; // 6 digits
  std::string last_generated_; // the number automatic numbering gave last
  bool number_reserved_ = false;  // invoice_number_ is reserved in the A/R record
  uint16_t processing_day_ = 0;
  std::string last_customer_;

  // --- one invoice ---
  uint16_t invoice_day_ = 0;
  std::string customer_id_;
  std::string customer_record_;
  int32_t customer_record_number_ = 0;
  std::string customer_name_, address_1_, address_2_, city_line_;
  double credit_limit_ = 0, balance_ = 0, second_balance_ = 0;
  std::string description_;    // 140
  std::string description_customer_;  // the customer the description belongs to
  int16_t terms_code_ = 0, tax_code_ = 0;
  std::string tax_key_;
  TaxCode tax_;
  InvoiceTotals totals_;
  std::vector<ServiceUpdate> service_updates_;
  int row_ = 7;
  Line line_;
  // The invoice being keyed stays in memory until it is completed: its
  // header record and its line records in entry order are written with the
  // rest of the posting, in one group, so an invoice never completed
  // leaves nothing in the files.
  std::string header_record_;
  std::vector<std::string> line_records_;
};

}  // namespace kten
}  // namespace desk::programs
