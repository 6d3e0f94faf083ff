// The demo ledger: the standard chart installed as LDIN installs it, then
// balanced period amounts and budgets.
#include "tools/demo/gl_demo.h"

#include <map>

#include "lib/chain/shipped_files.h"
#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "lib/records/cursor.h"
#include "lib/records/file_handle.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/single_file.h"
#include "lib/security/password_store.h"
#include "programs/ldin/installation.h"
#include "programs/ldin/shipped_files.h"
#include "services/dos/drives.h"

namespace desk::demo {
namespace {

namespace rl = desk::records;
namespace ldin = desk::programs::ldin;

// Amounts in cents; debits positive, credits negative.
// Opening balances (prior fiscal year to last period) of the balance sheet.
const std::map<std::string, int64_t>& opening_balances() {
  static const std::map<std::string, int64_t> m = {
      {"101000", 20000},     {"102000", 2845000},   {"103000", 500000},   {"110000", 1862550},
      {"120000", 734000},    {"130000", 120000},    {"152000", 1450000},  {"153000", 3890000},
      {"154000", 1275000},   {"160000", -1980000},  {"200000", -943275},  {"211000", -184000},
      {"212000", -152600},   {"220000", -86420},    {"251000", -1500000}, {"281000", -1000000},
      {"296000", -6850255},
  };
  return m;
}

// One closed period's activity: income and costs with the cash, payables
// and receivables that balance them.
std::map<std::string, int64_t> period_activity(int period) {
  const int64_t f = 100 + 7 * period;  // a little more each month, in percent
  auto scaled = [&](int64_t cents) { return cents * f / 100; };
  std::map<std::string, int64_t> m = {
      {"310001", -scaled(1240000)}, {"310002", -scaled(865000)}, {"310003", -scaled(412500)},
      {"320000", -scaled(318000)},  {"330000", -scaled(4200)},
      {"410000", scaled(201000)},   {"420001", scaled(392000)},  {"420002", scaled(281000)},
      {"420003", scaled(118000)},   {"501000", scaled(260000)},  {"502000", scaled(71500)},
      {"510000", 185000},           {"511000", scaled(38200)},   {"512000", scaled(21400)},
      {"520000", scaled(46800)},    {"521000", scaled(39100)},   {"530000", 62500},
      {"540000", scaled(12700)},    {"550000", scaled(25000)},   {"590000", 95000},
      {"160000", -95000},
  };
  // Sales on account less what customers paid; costs paid in cash or owed.
  int64_t income = 0;
  for (const auto& [number, cents] : m)
    if (number >= "300000" && number < "400000") income += cents;
  const int64_t owed = scaled(150000);
  m["110000"] = -income * 30 / 100;  // receivables grow by 30 % of the sales
  m["200000"] = -owed;
  // Cash takes whatever balances the period.
  int64_t sum = 0;
  for (const auto& [number, cents] : m) sum += cents;
  m["102000"] = -sum;
  return m;
}

// Monthly budgets of the income and expense accounts.
int64_t monthly_budget(const ledger::GlAccount& a) {
  static const std::map<std::string, int64_t> m = [] {
    std::map<std::string, int64_t> b;
    for (const auto& [number, cents] : period_activity(2)) b[number] = cents;
    return b;
  }();
  auto it = m.find(a.number);
  return it == m.end() ? 0 : it->second;
}

}  // namespace

void gl_demo(DemoContext& demo) {
  dos::Drives drives(demo.env, demo.data_root);
  chain::install_shipped_files(drives, ldin::shipped_files());

  ldin::InstallPlan plan;
  plan.company = demo.company();
  plan.created_date = demo.ctx.run_date;
  plan.source = ldin::ChartSource::kStandard;
  ledger::GlSetup& s = plan.setup;
  s.data_path = "";  // the ledger's files in the data root
  s.account_count = 150;
  s.budget_account_count = 150;
  s.journal_entry_count = 225;
  s.current_period = " 3";
  s.period_ending_date = "03/31/86";
  s.update_from_payables = s.update_from_receivables = 'Y';
  s.department_income_statement = 'Y';
  s.print_account_numbers = 'Y';
  // The passwords go to the store; the "GL" record keeps its marker.
  security::PasswordStore store(demo.env, demo.data_root);
  s.controller_password = store.set({demo.company(), "GL", security::PasswordRole::kController},
                                    kDemoGlControllerPassword);
  s.operator_password = store.set({demo.company(), "GL", security::PasswordRole::kOperator},
                                  kDemoGlOperatorPassword);
  const ldin::InstallResult r = ldin::install_ledger(demo.layer, drives, plan);
  if (!r.installed) throw DemoError(r.message);
  demo.log << "created the general ledger (" << r.accounts_filled << " accounts)\n";

  // Periods 1 and 2 are closed; period 3 has not been posted yet.
  rl::FileHandle master(&rl::gl_account_layout());
  if (rl::open_alone(demo.layer, master, ledger::master_file_name(s, demo.company()),
                     ledger::kMasterFileTitle) != rl::OpenOutcome::kOpened)
    throw DemoError(demo.layer.error_in_message());
  std::vector<ledger::GlAccount> accounts;
  const std::map<std::string, int64_t> p1 = period_activity(1), p2 = period_activity(2);
  rl::Cursor walk(master, rl::KeyRange::all());
  while (walk.next()) {
    ledger::GlAccount a = ledger::read_account(walk.record());
    auto amount = [&](const std::map<std::string, int64_t>& m) {
      auto it = m.find(a.number);
      return it == m.end() ? int64_t{0} : it->second;
    };
    a.prior_year_to_last_period = amount(opening_balances());
    a.periods[0] = amount(p1);
    a.periods[1] = amount(p2);
    if (a.active()) master.write(ledger::account_record(a));
    accounts.push_back(a);
  }
  demo.close_files();

  // Budgets for every income and expense posting account.
  demo.open_keyed(ledger::budget_file_name(s, demo.company()), ledger::kBudgetFileTitle,
                  rl::kGlBudgetRecordLength);
  int budgets = 0;
  for (const ledger::GlAccount& a : accounts) {
    if (a.number < "300000" || a.type != '2' || a.master_dept == 'M') continue;
    ledger::GlBudget b;
    b.number = a.number;
    const int64_t month = monthly_budget(a);
    if (month == 0) continue;
    for (int64_t& p : b.periods) p = month;
    demo.add_record(rl::gl_budget_layout(), ledger::budget_record(b));
    ++budgets;
  }
  demo.close_files();
  demo.log << "budgets for " << budgets << " accounts\n";
}

}  // namespace desk::demo
