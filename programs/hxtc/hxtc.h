// HXTC, the investment tax credit schedule: for one fiscal year and one
// book, every asset acquired in the year that carries a credit, new
// property first and used property second, grouped and totalled; in the
// year-end chain every book without a question, then HXRP.
#pragma once

#include "lib/chain/registry.h"
#include "lib/fixed_assets/schedule/schedule_program.h"
#include "programs/hxtc/itc_lines.h"

namespace desk::programs {

// Registers "HXTC8.OVL".
void register_hxtc(chain::Registry& registry);

namespace hxtc {

inline constexpr std::string_view kTitle = "INVESTMENT TAX CREDIT SCHEDULE";

class Hxtc : public fixed_assets::schedule::ScheduleProgram {
 public:
  Hxtc();

 protected:
  int passes() const override { return 2; }
  // Pass 0 new property, pass 1 used.
  bool in_pass(const fixed_assets::Asset& asset, int pass) const override;
  int schedule_date(const fixed_assets::Asset& asset) const override { return asset.acquired; }
  std::string report_title(fixed_assets::Book book, int pass) const override;
  std::vector<std::string> column_headings() const override;
  void begin_pass(int pass) override;
  void begin_group() override { group_ = Totals{}; }
  void print_asset(const fixed_assets::Asset& asset, const fixed_assets::Credit& credit) override;
  void end_group() override;
  void end_pass(int pass) override;
  std::string next_in_chain() const override { return "HXRP8.OVL"; }
  std::string next_in_chain_title() const override { return "ITC RECAPTURE SCHEDULE"; }

 private:
  Totals group_;
  Totals pass_;
};

}  // namespace hxtc
}  // namespace desk::programs
