// BVCL, payables end of period: closes an A/P period, prints the G/L
// transaction register, writes the transfer file for the general ledger
// and starts the next generation of the master and transaction files.
#pragma once

#include <memory>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/registry.h"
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
  // A missing file of the slot: "... DO YOU WANT TO CREATE IT"; Y makes it
  // empty, N or ESC ends the program.
  void create_if_missing(int slot, int blocks);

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

  PeriodEndPlan plan_;
  bool has_last_period_ = false;
  int last_period_day_ = 0;
  std::string path_entry_;
};

}  // namespace bvcl
}  // namespace desk::programs
