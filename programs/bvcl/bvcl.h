// BVCL, payables end of period: closes an A/P period, prints the G/L
// transaction register, writes the transfer file for the general ledger
// and starts the next generation of the master and transaction files.
#pragma once

#include <memory>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/records/layouts/ap_layouts.h"
#include "programs/bvcl/period_close.h"

namespace desk::programs {

// Registers "BVCL8.OVL".
void register_bvcl(chain::Registry& registry);

namespace bvcl {

class Bvcl : public chain::Program {
 public:
  Bvcl();

 protected:
  void open_files() override;
  void dialogue() override;

 private:
  // --- start-up (bvcl.cc) ---
  void read_company_records();
  // A payables file that is not there: "... DO YOU WANT TO CREATE IT"; Y
  // makes it empty and opens it, N or ESC ends the program.
  records::FileHandle* create_if_missing(records::FileHandle& declared, const chain::FileSpec& spec);

  // --- the dialogue (period_dialogue.cc) ---
  enum class Step {
    kPeriodDate, kYearEnd, kAccept, kNewPath, kReportMode, kPostMode, kPaper, kRun, kLeave,
  };
  Step step_period_date();
  Step step_year_end();
  Step step_accept();
  Step step_new_path();
  Step step_report_mode();
  Step step_post_mode();
  Step step_paper();
  Step step_run();

  bool is_end_key();

  // --- the files: the company file, then the current generation and the
  // auto invoices; the period end opens its new files after them.
  chain::FileSpec master_spec_{.stem = "APMST", .naming = chain::Naming::kGeneration,
                               .title = "A/P MASTER FILE FOR {CO}", .layout = &records::ap_master_layout(),
                               .optional = true};
  chain::FileSpec transaction_spec_{.stem = "APTRN", .naming = chain::Naming::kGeneration,
                                    .title = "A/P TRANSACTION FILE FOR {CO}",
                                    .layout = &records::ap_transaction_layout(), .optional = true};
  chain::FileSpec auto_spec_{.stem = "APAUTO", .title = "A/P AUTO INVOICE FILE FOR {CO}",
                             .layout = &records::ap_auto_layout(), .optional = true};
  chain::ProgramFiles files_{"AP"};
  records::FileHandle& declared_master_ = files_.declare(master_spec_);
  records::FileHandle& declared_transactions_ = files_.declare(transaction_spec_);
  records::FileHandle& declared_autos_ = files_.declare(auto_spec_);
  records::FileHandle* master_ = &declared_master_;
  records::FileHandle* transactions_ = &declared_transactions_;
  records::FileHandle* autos_ = &declared_autos_;

  PeriodEndPlan plan_;
  bool has_last_period_ = false;
  int last_period_day_ = 0;
  std::string path_entry_;
  bool path_typed_ = false;  // path_entry_ was refused: show it again
};

}  // namespace bvcl
}  // namespace desk::programs
