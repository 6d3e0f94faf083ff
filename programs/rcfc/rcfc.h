// RCFC, automatic receivables transactions: adds, changes, deletes and
// lists the standing transactions of ARAUTO.D, proposing the sales taxes
// from the customer's tax code, with a control report of the changes.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/format/report/print_job.h"
#include "lib/screen/record_pick_list.h"
#include "lib/records/file_handle.h"
#include "lib/records/layouts/ar_layouts.h"
#include "programs/rcfc/auto_record.h"
#include "programs/rcfc/auto_report.h"
#include "programs/rcfc/proposed_tax.h"

namespace desk::programs {

// Registers "RCFC8.OVL".
void register_rcfc(chain::Registry& registry);

namespace rcfc {

class Rcfc : public chain::Program {
 public:
  Rcfc();
  // Runs when the operator has accepted a record (or a deletion), before
  // the file is re-read to write it: other terminals may change the file
  // while the operator keys (tests make such a change there).
  void set_before_write(std::function<void()> hook) { before_write_ = std::move(hook); }

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;

 private:
  // --- start-up (rcfc.cc) ---
  void read_company_records();

  // --- the dialogue (maintenance.cc) ---
  enum class Step {
    kListing, kControlReport, kControlPaper, kForm, kCustomer, kNumber, kLookup, kAccept,
    kType, kProduct, kStatus, kAmount, kTaxFlag, kStateTax, kCountyTax, kCityTax, kTerms,
    kComment, kFrequency, kPeriods, kBeginningDate, kWrite, kDelete, kLeave,
  };
  Step step_listing();
  Step step_control_report();
  Step step_control_paper();
  Step step_form();
  Step step_customer();
  Step step_number();
  Step step_lookup();
  Step step_accept();
  Step step_type();
  Step step_product();
  Step step_status();
  Step step_amount();
  Step step_tax_flag();
  Step step_tax(int j);
  Step step_terms();
  Step step_comment();
  Step step_frequency();
  Step step_periods();
  Step step_beginning_date();
  Step step_write();
  Step step_delete();
  Step before_terms() const;  // where ESC at the terms code goes back to

  // --- reports (maintenance.cc) ---
  void print_listing();
  void end_control_report();
  bool file_is_empty();

  // --- screen helpers ---
  void show(const std::string& text);
  // A display-only string ("...!") with one text value.
  void show_value(const std::string& text, std::string value);
  void show_record();
  bool is_end_key();
  bool is_selection_key();

  // A pick list over one of the files.
  std::optional<std::string> pick(records::FileHandle& file, ui::RecordPickSpec spec);

  // --- the files, in the order they are opened (the company file first);
  // customers, G/L accounts and tax codes must be on file, the automatic
  // transaction file may be empty but must be there and have room.
  chain::ProgramFiles files_{"AR"};
  records::FileHandle& customers_ = files_.declare(
      {.stem = "ARMST", .naming = chain::Naming::kGeneration,
       .title = "ACCOUNTS RECEIVABLE MASTER FILE FOR {CO}", .layout = &records::customer_layout(),
       .must_hold_records = true, .key_length = records::kCustomerKeyLength});
  records::FileHandle& autos_ = files_.declare(
      {.stem = "ARAUTO", .title = "AUTOMATIC TRANSACTION FILE FOR {CO}",
       .layout = &records::automatic_transaction_layout(), .needs_room = true,
       .key_length = records::kAutomaticTransactionKeyLength,
       .if_missing = chain::OpenFailure::kFailureExit, .if_failed = chain::OpenFailure::kFailureExit});
  records::FileHandle& glad_ = files_.declare(
      {.stem = "GLAD", .title = "G/L ACCOUNT FILE FOR {CO}",
       .layout = &records::gl_distribution_layout(), .must_hold_records = true,
       .key_length = records::kGlDistributionKeyLength});
  records::FileHandle& taxes_ = files_.declare(
      {.stem = "SITAX", .title = "TAX FILE FOR {CO}", .layout = &records::tax_layout(),
       .must_hold_records = true, .key_length = records::kTaxKeyLength});

  std::function<void()> before_write_;

  // --- program-wide state ---
  std::string company_;
  std::string company_name_;
  bool changes_locked_ = false;    // A/R option at position 82 is "N"
  bool report_always_ = false;     // A/R option at position 83 is "Y"
  std::array<std::string, 5> terms_descriptions_;
  std::unique_ptr<report::PrintJob> control_job_;
  std::unique_ptr<AutoReport> control_report_;

  // --- the customer and number chosen in steps 4 and 5 ---
  std::string customer_id_ = std::string(6, ' ');
  std::string number_ = std::string(2, ' ');
  std::string customer_tax_code_ = std::string(3, ' ');
  std::string customer_terms_ = "0";

  // --- one transaction ---
  AutoTransaction record_;
  bool is_new_ = false;
  std::string type_code_ = "SA";  // as typed, shown in the form
  std::string customer_record_;
  TaxRates rates_;
  std::array<double, kTaxes> tax_entry_{};  // the tax fields, in dollars
};

}  // namespace rcfc
}  // namespace desk::programs
