// HXRP's pass, print lines and totals, and its registration.
#include "programs/hxrp/hxrp.h"

namespace desk::programs {

namespace fa = desk::fixed_assets;

void register_hxrp(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "HXRP8.OVL";
  info.menu = {{std::string(hxrp::kTitle), ""}};
  // The registry gets a factory instead of a program, and each call of it builds a new Hxrp with
  // totals of its own.
  registry.add(std::move(info), [] { return std::make_unique<hxrp::Hxrp>(); });
}

namespace hxrp {

// The class-file message of this program once read "CLASSS FILE NOT
// FOUND"; it is the same as HXTC's.
Hxrp::Hxrp()
    : ScheduleProgram("HXRP", "V4.21",
                      {
                          .current_year = "[M0501KL]SCHEDULE FOR CURRENT YEAR[S04](Y/N).......:[H]<N052702!",
                          .previous_year = "[M0701KL]FINAL SCHEDULE FOR PREVIOUS YEAR[HS04L](Y/N):[H]<N073402!",
                          .printing = "[M1901KS20H]REPORT PRINTING...<>",
                          .class_file_missing = "CLASS FILE NOT FOUND",
                      }) {}

// Only tells disposed assets from those still in use, since 0 means no disposal date; the day
// itself is handed on through schedule_date.
bool Hxrp::in_pass(const fa::Asset& asset, int) const { return asset.disposed != 0; }

std::string Hxrp::report_title(fa::Book book, int) const {
  return std::string(kReportTitle) + " - " + std::string(fa::book_name(book));
}

std::vector<std::string> Hxrp::column_headings() const {
  return {std::string(kHeading1), std::string(kHeading2), std::string(kHeading3)};
}

void Hxrp::print_asset(const fa::Asset& asset, const fa::Credit& credit) {
  // The recapture is worked out once and goes to the line and to both sums, so the totals add up
  // exactly the cents that were printed. group_ and pass_ are cleared separately, by begin_group
  // and begin_pass.
  const Recapture r = recapture_of(asset, selection().book, credit, rates());
  page().block(asset_lines(asset, selection().book, credit, r));
  group_.add(credit, r);
  pass_.add(credit, r);
}

void Hxrp::end_group() { page().block({rule_under_amounts('-'), totals_line("TOTALS", group_)}); }

void Hxrp::end_pass(int) {
  // The empty first line sets the report totals off from the last group's totals.
  page().block({"", rule_under_amounts('='), totals_line("REPORT TOTALS", pass_)});
}

}  // namespace hxrp
}  // namespace desk::programs
