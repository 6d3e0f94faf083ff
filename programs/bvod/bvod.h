// BVOD, payables aging: the open payables of every vendor (or a range, or
// one A/P account code) spread over current, 1 to 30, 31 to 60, 61 to 90
// and over 90 days past due, with credits and total net due, as of an
// aging date.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/format/report/print_job.h"
#include "lib/records/layouts/ap_layouts.h"
#include "programs/bvod/aging.h"

namespace desk::programs {

// Registers "BVOD8.OVL".
void register_bvod(chain::Registry& registry);

namespace bvod {

class Bvod : public chain::Program {
 public:
  Bvod();

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;

 private:
  // --- the dialogue (aging_dialogue.cc) ---
  enum class Step {
    kAgingDate, kByAccount, kAccountCode, kVendors, kBeginningId, kEndingId, kAccept, kPaper,
    kPrint, kLeave,
  };
  Step step_aging_date();
  Step step_by_account();
  Step step_account_code();
  Step step_vendors();
  Step step_beginning_id();
  Step step_ending_id();
  Step step_accept();
  Step step_paper();
  Step step_print();
  // The code's pick list: one row per code set up; nullopt when escaped
  // or none is set up (the message has been shown).
  std::optional<int> pick_account_code();
  // A vendor ID field: blank or the selection key opens the vendor list;
  // the ID must be on file. nullopt when the operator left the field.
  enum class IdOutcome { kChosen, kEscape, kAgain };
  IdOutcome enter_vendor_id(const std::string& field, std::string& id);

  // --- the report (aging_report.cc) ---
  void page_heading();
  void vendor_loop();
  void report_totals();
  void finish_report();

  // --- the files ---
  chain::ProgramFiles files_{"AP"};
  records::FileHandle& master_ = files_.declare(
      {.stem = "APMST", .naming = chain::Naming::kGeneration, .title = "A/P MASTER FILE FOR {CO}",
       .layout = &records::ap_master_layout()});
  records::FileHandle& transactions_ = files_.declare(
      {.stem = "APTRN", .naming = chain::Naming::kGeneration, .title = "A/P TRANSACTION FILE FOR {CO}",
       .layout = &records::ap_transaction_layout()});

  // --- program-wide state ---
  std::string company_name_;
  std::array<std::string, 10> accounts_;  // the G/L account of codes 1-9
  int aging_day_ = 0;
  bool by_account_ = false;
  int account_code_ = 0;       // 0: all codes
  bool range_ = false;
  std::string beginning_id_ = std::string(6, ' ');
  std::string ending_id_ = std::string(6, ' ');
  std::unique_ptr<report::PrintJob> job_;  // one job per run, from the first report on
  Amounts totals_{};
  int vendors_listed_ = 0;
  bool report_open_ = false;  // a range's report whose totals are still due
};

}  // namespace bvod
}  // namespace desk::programs
