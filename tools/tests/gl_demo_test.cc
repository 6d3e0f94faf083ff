// The demo ledger: installed for company 01 with the standard chart, every
// period's amounts (and the opening balances) adding up to zero, budgets
// for the income and expense accounts, its passwords kept as hashes; and
// `desk demo --company CC` making a further company's header alone.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>

#include "testkit/testkit.h"
#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/security/password_store.h"
#include "testkit/data_files.h"
#include "tools/demo/demo_command.h"
#include "tools/demo/gl_demo.h"

namespace desk::demo {
namespace {

using testkit::DataFiles;
using testkit::KeyedRecord;

TEST(GlDemo, InstalledLedgerWhoseAmountsBalance) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  DataFiles files(root);
  const std::string co = files.find("COMPANY.D01", 2, "CO");
  EXPECT_EQ(records::get_text(co, records::company_header, "gl_installed"), "Y");
  const ledger::GlSetup setup = ledger::read_gl_setup(files.find("COMPANY.D01", 2, "GL"));
  EXPECT_EQ(setup.current_period, " 3");

  std::vector<KeyedRecord> chart = files.all("GLMST000.D01", 6);
  ASSERT_EQ(chart.size(), 94u);
  std::array<int64_t, 13> period_sum{};
  int64_t opening = 0;
  int active = 0;
  for (const KeyedRecord& r : chart) {
    const ledger::GlAccount a = ledger::read_account(r.record);
    for (size_t p = 0; p < period_sum.size(); ++p) period_sum[p] += a.periods[p];
    opening += a.prior_year_to_last_period;
    if (a.active()) ++active;
    // Headings and totals hold no amounts.
    if (a.type != '2') {
      EXPECT_FALSE(a.active()) << a.number;
    }
  }
  EXPECT_GT(active, 30);
  EXPECT_EQ(opening, 0);
  for (int64_t s : period_sum) EXPECT_EQ(s, 0);
  EXPECT_NE(ledger::read_account(files.find("GLMST000.D01", 6, "310001")).periods[1], 0);

  // A budget for every income and expense account with activity.
  int budgets = 0;
  for (const KeyedRecord& r : files.all("GLBGT.D01", 6)) {
    const ledger::GlBudget b = ledger::read_budget(r.record);
    EXPECT_GE(b.number, "300000");
    EXPECT_TRUE(b.active());
    ++budgets;
  }
  EXPECT_GE(budgets, 15);
  EXPECT_EQ(files.all("GLDPT.D01", 2).size(), 4u);

  security::PasswordStore store(*dos::posix_env(), root.path());
  EXPECT_TRUE(store.matches({"01", "GL", security::PasswordRole::kController}, kDemoGlControllerPassword));
  EXPECT_TRUE(store.matches({"01", "GL", security::PasswordRole::kOperator}, kDemoGlOperatorPassword));
  for (const auto& e : std::filesystem::recursive_directory_iterator(root.path())) {
    if (!e.is_regular_file()) continue;
    const std::string bytes = testkit::read_file(e.path().string());
    EXPECT_EQ(bytes.find(kDemoGlControllerPassword), std::string::npos) << e.path();
    EXPECT_EQ(bytes.find(kDemoGlOperatorPassword), std::string::npos) << e.path();
  }
}

TEST(GlDemo, FurtherCompanyGetsItsHeaderOnly) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  std::ostringstream out, err;
  ASSERT_EQ(tools::run_demo_command({"--data", root.path(), "--company", "07"}, out, err), 0) << err.str();
  DataFiles files(root);
  const std::string co = files.find("COMPANY.D07", 2, "CO");
  EXPECT_EQ(records::get_text(co, records::company_header, "company_name"),
            "NEW COMPANY 07" + std::string(11, ' '));
  EXPECT_EQ(records::get_text(co, records::company_header, "gl_installed"), "N");
  EXPECT_EQ(files.all("COMPANY.D07", 2).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(root.file("GLMST000.D07")));
  // Not twice without --force; a bad code is refused.
  EXPECT_EQ(tools::run_demo_command({"--data", root.path(), "--company", "07"}, out, err), 1);
  EXPECT_EQ(tools::run_demo_command({"--data", root.path(), "--company", "7"}, out, err), 1);
}

}  // namespace
}  // namespace desk::demo
