// Account, budget and department records read from and placed into their
// positions; account numbers normalised.
#include "lib/ledger/account.h"

#include <cmath>

#include "lib/format/text.h"
#include "lib/records/layout.h"

namespace desk::ledger {

namespace rl = desk::records;

namespace {

// Turns ledger records from their fixed-position form into structs and back. Each read function
// first brings the record to its layout's length with padded, then fetches fields by name; the
// matching write function starts from a fresh record and places the same fields, so a field added
// to one side has to be added to the other. Amounts are whole cents in the structs and pass
// through double on the way out.
std::string padded(std::string record, int length) {
  record.resize(static_cast<size_t>(length), ' ');
  return record;
}

char char_of(const std::string& r, const rl::Layout& l, std::string_view field) {
  std::string t = rl::get_text(r, l, field);
  return t.empty() ? ' ' : t[0];
}

int64_t cents_of(const std::string& r, const rl::Layout& l, const std::string& field) {
  // Rounding matters because a cast alone cuts towards zero: 1234.9999 would become 1234 instead
  // of 1235.
  return static_cast<int64_t>(std::llround(rl::get_packed(r, l, field)));
}

}  // namespace

bool GlAccount::active() const {
  // One amount is enough, and amounts are not added up: periods of 500 and -500 still make the
  // account active.
  if (prior_year_to_last_period != 0) return true;
  for (int64_t p : periods)
    if (p != 0) return true;
  return false;
}

bool GlBudget::active() const {
  for (int64_t p : periods)
    if (p != 0) return true;
  return false;
}

GlAccount read_account(const std::string& record) {
  const rl::Layout& l = rl::gl_account_layout();
  const std::string r = padded(record, l.record_length);
  GlAccount a;
  a.number = rl::get_text(r, l, "account_number");
  a.description = rl::get_text(r, l, "description");
  a.type = char_of(r, l, "account_type");
  a.master_dept = char_of(r, l, "master_dept");
  a.group_end = rl::get_text(r, l, "group_end");
  a.balance_column = char_of(r, l, "balance_column");
  // gl_period_field counts from 1 and the array from 0, so period 1 lands in periods[0].
  for (int p = 1; p <= rl::kGlFiscalPeriods; ++p)
    a.periods[static_cast<size_t>(p - 1)] = cents_of(r, l, rl::gl_period_field(p));
  a.prior_year_to_last_period = cents_of(r, l, "prior_year_to_last_period");
  return a;
}

std::string account_record(const GlAccount& a) {
  const rl::Layout& l = rl::gl_account_layout();
  std::string r = rl::new_record(l);
  rl::set_text(r, l, "account_number", a.number);
  rl::set_text(r, l, "description", a.description);
  rl::set_text(r, l, "account_type", std::string(1, a.type));
  rl::set_text(r, l, "master_dept", std::string(1, a.master_dept));
  rl::set_text(r, l, "group_end", a.group_end);
  rl::set_text(r, l, "balance_column", std::string(1, a.balance_column));
  for (int p = 1; p <= rl::kGlFiscalPeriods; ++p)
    rl::set_packed(r, l, rl::gl_period_field(p), static_cast<double>(a.periods[static_cast<size_t>(p - 1)]));
  // A double holds whole numbers exactly up to 2^53, so the cast loses nothing for cents within
  // that range.
  rl::set_packed(r, l, "prior_year_to_last_period", static_cast<double>(a.prior_year_to_last_period));
  return r;
}

GlBudget read_budget(const std::string& record) {
  const rl::Layout& l = rl::gl_budget_layout();
  const std::string r = padded(record, l.record_length);
  GlBudget b;
  b.number = rl::get_text(r, l, "account_number");
  for (int p = 1; p <= rl::kGlBudgetPeriods; ++p)
    b.periods[static_cast<size_t>(p - 1)] = cents_of(r, l, rl::gl_budget_field(p));
  return b;
}

std::string budget_record(const GlBudget& b) {
  const rl::Layout& l = rl::gl_budget_layout();
  std::string r = rl::new_record(l);
  rl::set_text(r, l, "account_number", b.number);
  for (int p = 1; p <= rl::kGlBudgetPeriods; ++p)
    rl::set_packed(r, l, rl::gl_budget_field(p), static_cast<double>(b.periods[static_cast<size_t>(p - 1)]));
  return r;
}

GlDepartment read_department(const std::string& record) {
  const rl::Layout& l = rl::gl_department_layout();
  const std::string r = padded(record, l.record_length);
  // The values fill GlDepartment by position, so number has to stay its first member and name its
  // second.
  return {rl::get_text(r, l, "department_number"), rl::get_text(r, l, "department_name")};
}

std::string department_record(const GlDepartment& d) {
  const rl::Layout& l = rl::gl_department_layout();
  std::string r = rl::blank_record(l);
  rl::set_text(r, l, "department_number", d.number);
  rl::set_text(r, l, "department_name", d.name);
  return r;
}

std::string normal_account_number(const std::string& typed) {
  std::string t = format::trim_left(format::trim_right(typed));
  // The empty case has to be refused here, or pad_left would turn it into "000000". A blank inside
  // is not a digit, so "12 0" gives "" while " 120 " gives "000120".
  if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return "";
  return format::pad_left(t, 6, '0');
}

}  // namespace desk::ledger
