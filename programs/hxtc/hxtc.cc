// HXTC's passes, print lines and totals, and its registration.
#include "programs/hxtc/hxtc.h"

namespace desk::programs {

namespace fa = desk::fixed_assets;

void register_hxtc(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "HXTC8.OVL";
  info.menu = {{std::string(hxtc::kTitle), ""}};
  // The registry receives a factory, and each call of it makes a new Hxtc with its own sums.
  registry.add(std::move(info), [] { return std::make_unique<hxtc::Hxtc>(); });
}

namespace hxtc {

Hxtc::Hxtc()
    : ScheduleProgram("HXTC", "V4.21",
                      {
                          .current_year = "[M0501KL]SCHEDULE FOR CURRENT YEAR [S04](Y/N)......:[H]<N052702!",
                          .previous_year = "[M0701KL]FINAL SCHEDULE FOR PREVIOUS YEAR[HS04L](Y/N):[H]<N073402!",
                          .printing = "[M1901KS20KH]REPORT PRINTING...<>",
                          .class_file_missing = "CLASS FILE NOT FOUND",
                      }) {}

// Compares two truths: pass 0 takes the assets with is_new set and pass 1 those without, so an
// asset is never printed in both passes.
bool Hxtc::in_pass(const fa::Asset& asset, int pass) const { return asset.is_new == (pass == 0); }

std::string Hxtc::report_title(fa::Book book, int pass) const {
  std::string t = std::string(kTitle) + " - " + std::string(fa::book_name(book));
  // A negative pass stands for no pass and leaves the suffix off, as on the page that reports no
  // assets in range. " - NEW " ends in a space so that both suffixes are seven characters long and
  // the two titles have the same length.
  if (pass >= 0) t += pass == 0 ? " - NEW " : " - USED";
  return t;
}

std::vector<std::string> Hxtc::column_headings() const {
  return {std::string(kHeading1), std::string(kHeading2), std::string(kHeading3)};
}

void Hxtc::begin_pass(int) { pass_ = Totals{}; }

void Hxtc::print_asset(const fa::Asset& asset, const fa::Credit& credit) {
  page().block(asset_lines(asset, selection().book, credit));
  // The same credit feeds both sums: group_ starts again with each group, while pass_ runs on
  // until the next pass begins.
  group_.add(credit);
  pass_.add(credit);
}

void Hxtc::end_group() {
  std::vector<std::string> lines = {rule_under_amounts('-')};
  for (std::string& l : totals_lines("TOTALS", group_)) lines.push_back(std::move(l));
  page().block(lines);
}

void Hxtc::end_pass(int pass) {
  std::vector<std::string> lines = {"", rule_under_amounts('=')};
  // The label for new property is padded to the length of the one for used property.
  for (std::string& l : totals_lines(pass == 0 ? "REPORT TOTALS - NEW " : "REPORT TOTALS - USED", pass_))
    lines.push_back(std::move(l));
  // The used-property limit of the year is printed only; the credits are
  // not reduced to it.
  if (pass == 1) lines.push_back(used_allowed_line(rates().used_limit_for(selection().year)));
  // Rule, totals and limit line go to the page as one block.
  page().block(lines);
}

}  // namespace hxtc
}  // namespace desk::programs
