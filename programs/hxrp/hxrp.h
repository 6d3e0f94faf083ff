// HXRP, the investment tax credit recapture schedule: for one fiscal year
// and one book, every asset disposed of in the year that had a credit, with
// the years held, the recapture percentage and the credit recaptured; in
// the year-end chain every book without a question, then HXPO.
#pragma once

#include "lib/chain/registry.h"
#include "lib/fixed_assets/schedule/schedule_program.h"
#include "programs/hxrp/recapture_lines.h"

namespace desk::programs {

// Registers "HXRP8.OVL".
void register_hxrp(chain::Registry& registry);

namespace hxrp {

inline constexpr std::string_view kTitle = "ITC RECAPTURE SCHEDULE";
inline constexpr std::string_view kReportTitle = "INVESTMENT TAX CREDIT RECAPTURE SCHEDULE";

class Hxrp : public fixed_assets::schedule::ScheduleProgram {
 public:
  Hxrp();

 protected:
  int passes() const override { return 1; }
  // Every asset disposed of (a disposal date is set).
  bool in_pass(const fixed_assets::Asset& asset, int pass) const override;
  int schedule_date(const fixed_assets::Asset& asset) const override { return asset.disposed; }
  std::string report_title(fixed_assets::Book book, int pass) const override;
  std::vector<std::string> column_headings() const override;
  void begin_pass(int) override { pass_ = Totals{}; }
  void begin_group() override { group_ = Totals{}; }
  void print_asset(const fixed_assets::Asset& asset, const fixed_assets::Credit& credit) override;
  void end_group() override;
  void end_pass(int pass) override;
  std::string next_in_chain() const override { return "HXPO8.OVL"; }
  std::string next_in_chain_title() const override { return "HXPO"; }

 private:
  Totals group_;
  Totals pass_;
};

}  // namespace hxrp
}  // namespace desk::programs
