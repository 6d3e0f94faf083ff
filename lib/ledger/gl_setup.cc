// The "GL" and "G2" records read from and placed into their 252 characters.
#include "lib/ledger/gl_setup.h"

#include <cmath>

#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"

namespace desk::ledger {

namespace rl = desk::records;

namespace {

// Converts the ledger's two set-up records to structs and back, and builds the ledger's file names
// from the set-up. Reading brings the record to the company record length and fetches each field
// by name; writing fills a blank record with the same fields, so the two lists have to stay in
// step. Counts go through the money form the caller passes, which has to match between writing and
// reading. File names depend on the data path, the company and, for two of the files, the
// generation held in GlSetup.
char flag_of(const std::string& record, const rl::Layout& l, std::string_view field) {
  std::string t = rl::get_text(record, l, field);
  // An empty field reads as a blank, which is neither Y nor N, so callers can meet a third value.
  return t.empty() ? ' ' : t[0];
}

int count_of(const std::string& record, const rl::Layout& l, std::string_view field,
             const rl::MoneyForm& money) {
  // The amount is rounded rather than cut, so a count that comes back as 149.9999 is still 150.
  return static_cast<int>(std::lround(rl::get_money(record, l, field, money)));
}

std::string padded(std::string record) {
  // A longer record is cut and a shorter one filled with blanks, so the getters work on a
  // full-length record.
  record.resize(rl::kCompanyRecordLength, ' ');
  return record;
}

}  // namespace

GlSetup read_gl_setup(const std::string& record_in, const rl::MoneyForm& money) {
  const std::string r = padded(record_in);
  const rl::Layout& l = rl::gl_system_layout();
  GlSetup s;
  // The path loses its trailing blanks here, while the other text fields keep what get_text
  // returns. A path of blanks only ends up empty, and the loop tests for that first because back()
  // needs at least one character.
  s.data_path = rl::get_text(r, l, "data_path");
  while (!s.data_path.empty() && s.data_path.back() == ' ') s.data_path.pop_back();
  s.controller_password = rl::get_text(r, l, "controller_password");
  s.operator_password = rl::get_text(r, l, "operator_password");
  s.generation = rl::get_text(r, l, "generation");
  s.allow_changes = flag_of(r, l, "allow_changes");
  s.force_control_reports = flag_of(r, l, "force_control_reports");
  s.account_count = count_of(r, l, "account_count", money);
  s.journal_entry_count = count_of(r, l, "journal_entry_count", money);
  s.budget_account_count = count_of(r, l, "budget_account_count", money);
  s.update_from_payroll = flag_of(r, l, "update_from_payroll");
  s.update_from_payables = flag_of(r, l, "update_from_payables");
  s.update_from_receivables = flag_of(r, l, "update_from_receivables");
  s.update_from_fixed_assets = flag_of(r, l, "update_from_fixed_assets");
  s.force_balance = flag_of(r, l, "force_balance");
  s.fiscal_periods = rl::get_text(r, l, "fiscal_periods");
  s.current_period = rl::get_text(r, l, "current_period");
  s.period_ending_date = rl::get_text(r, l, "period_ending_date");
  s.department_income_statement = flag_of(r, l, "department_income_statement");
  s.print_account_numbers = flag_of(r, l, "print_account_numbers");
  s.subsidiary_schedules = flag_of(r, l, "subsidiary_schedules");
  s.consolidate_companies = flag_of(r, l, "consolidate_companies");
  // The array counts from 0 and gl_consolidated_field from 1, so consolidated[0] comes from field
  // 1.
  for (int i = 0; i < rl::kGlConsolidatedCompanies; ++i)
    s.consolidated[static_cast<size_t>(i)] = rl::get_text(r, l, rl::gl_consolidated_field(i + 1));
  return s;
}

std::string gl_setup_record(const GlSetup& s, const rl::MoneyForm& money) {
  const rl::Layout& l = rl::gl_system_layout();
  std::string r = rl::blank_record(l);
  auto flag = [&](std::string_view field, char c) { rl::set_text(r, l, field, std::string(1, c)); };
  rl::set_text(r, l, "data_path", s.data_path);
  rl::set_text(r, l, "controller_password", s.controller_password);
  rl::set_text(r, l, "operator_password", s.operator_password);
  rl::set_text(r, l, "generation", s.generation);
  flag("allow_changes", s.allow_changes);
  flag("force_control_reports", s.force_control_reports);
  rl::set_money(r, l, "account_count", s.account_count, money);
  rl::set_money(r, l, "journal_entry_count", s.journal_entry_count, money);
  rl::set_money(r, l, "budget_account_count", s.budget_account_count, money);
  flag("update_from_payroll", s.update_from_payroll);
  flag("update_from_payables", s.update_from_payables);
  flag("update_from_receivables", s.update_from_receivables);
  flag("update_from_fixed_assets", s.update_from_fixed_assets);
  flag("force_balance", s.force_balance);
  rl::set_text(r, l, "fiscal_periods", s.fiscal_periods);
  rl::set_text(r, l, "current_period", s.current_period);
  rl::set_text(r, l, "period_ending_date", s.period_ending_date);
  flag("department_income_statement", s.department_income_statement);
  flag("print_account_numbers", s.print_account_numbers);
  flag("subsidiary_schedules", s.subsidiary_schedules);
  flag("consolidate_companies", s.consolidate_companies);
  for (int i = 0; i < rl::kGlConsolidatedCompanies; ++i)
    rl::set_text(r, l, rl::gl_consolidated_field(i + 1), s.consolidated[static_cast<size_t>(i)]);
  return r;
}

GlRanges read_gl_ranges(const std::string& record_in) {
  const std::string r = padded(record_in);
  const rl::Layout& l = rl::gl_system2_layout();
  GlRanges g;
  // Ranges keep the order of gl_range_fields(), which has to agree with RangeIndex:
  // ranges[kRetainedEarnings] is index 5, the sixth field.
  for (int i = 0; i < rl::kGlRanges; ++i)
    g.ranges[static_cast<size_t>(i)] = rl::get_text(r, l, rl::gl_range_fields()[static_cast<size_t>(i)]);
  for (int j = 0; j < rl::kGlJournals; ++j)
    g.journal_names[static_cast<size_t>(j)] = rl::get_text(r, l, rl::gl_journal_field(j + 1));
  return g;
}

std::string gl_ranges_record(const GlRanges& g) {
  const rl::Layout& l = rl::gl_system2_layout();
  std::string r = rl::blank_record(l);
  for (int i = 0; i < rl::kGlRanges; ++i)
    rl::set_text(r, l, rl::gl_range_fields()[static_cast<size_t>(i)], g.ranges[static_cast<size_t>(i)]);
  // Unlike the range list above, gl_journal_field counts from 1, so journal_names[0] goes to field
  // 1.
  for (int j = 0; j < rl::kGlJournals; ++j)
    rl::set_text(r, l, rl::gl_journal_field(j + 1), g.journal_names[static_cast<size_t>(j)]);
  return r;
}

// Worked out afresh at each call, so a changed data_path shows in the next file name, and the
// setup itself is not altered.
std::string data_path_of(const GlSetup& setup) { return rl::gl_data_path(setup.data_path); }

// The generation is part of this name, so changing s.generation makes the same setup point to a
// different file; the transaction file follows it in the same way.
std::string master_file_name(const GlSetup& s, const std::string& company) {
  return rl::gl_file_name(data_path_of(s), "GLMST", s.generation, company);
}
std::string transaction_file_name(const GlSetup& s, const std::string& company) {
  return rl::gl_file_name(data_path_of(s), "GLTRN", s.generation, company);
}
// No generation goes into this name or the department file's, so both stay the same for a company
// when the generation changes.
std::string budget_file_name(const GlSetup& s, const std::string& company) {
  return rl::gl_file_name(data_path_of(s), "GLBGT", company);
}
std::string department_file_name(const GlSetup& s, const std::string& company) {
  return rl::gl_file_name(data_path_of(s), "GLDPT", company);
}

}  // namespace desk::ledger
