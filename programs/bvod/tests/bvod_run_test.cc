// BVOD run headless over an aging test company: printed pages against ones
// laid out by hand for aging date 06/30/86 (all vendors, a range, one A/P
// account code), and the dialogue's messages and lists.
#include <gtest/gtest.h>

#include <sstream>

#include "testkit/ap_fixture.h"
#include "testkit/testkit.h"
#include "testkit/page_text.h"

namespace desk::programs::bvod {
namespace {

const std::vector<std::string> kArgs = {"--start", "BVOD", "--date", "07/01/86"};

//   AAA001 due 06/30 100.00 current; 06/29 50.00 less 40.00 paid = 10.00 and
//          05/31 20.00 in 1 to 30; 05/30 30.00 in 31 to 60; 04/01 40.00 in
//          61 to 90; 03/31 50.00 over 90; a -50.00 credit memo; a class-4
//          and a paid one not aged.       net 100+10+20+30+40+50-50 = 200.00
//   BBB002 master amount 0: not listed although it has an open invoice
//   CCC003 only "PD" transactions: not listed, not counted
//   DDD004 payables account 02: 25.00 due 06/15 in 1 to 30
//   EEE005 60.00 due 05/01 (60 days) in 31 to 60
testkit::ApCompany aging_company() {
  testkit::ApCompany co;
  co.vendors = {{"AAA001", "ALPHA SUPPLY", 20000},
                {"BBB002", "BETA SERVICES", 0},
                {"CCC003", "GAMMA PRINTING", 30000},
                {"DDD004", "DELTA TOOLS", 2500},
                {"EEE005", "EPSILON FREIGHT", 6000}};
  auto open = [](const char* vendor, const char* ref, const char* due_date, int64_t cents) {
    return testkit::ApTransactionSpec{vendor, ref, "03/01/86", due_date, cents, 0, {{"510000", cents}}};
  };
  testkit::ApTransactionSpec partly = open("AAA001", "A-2", "06/29/86", 5000);
  partly.payments = {{"CK1", 4000}};
  testkit::ApTransactionSpec credit = open("AAA001", "A-CM", "06/20/86", -5000);
  credit.class_code = '3';
  testkit::ApTransactionSpec class4 = open("AAA001", "A-8", "06/30/86", 7777);
  class4.class_code = '4';
  testkit::ApTransactionSpec paid = open("AAA001", "A-9", "06/30/86", 8888);
  paid.status = 'P';
  testkit::ApTransactionSpec pd1 = open("CCC003", "C-1", "06/01/86", 10000);
  pd1.type = "PD";
  testkit::ApTransactionSpec pd2 = open("CCC003", "C-2", "05/01/86", 20000);
  pd2.type = "PD";
  testkit::ApTransactionSpec other_account = open("DDD004", "D-1", "06/15/86", 2500);
  other_account.payables = "02";
  co.transactions = {open("AAA001", "A-1", "06/30/86", 10000), partly, open("AAA001", "A-3", "05/31/86", 2000),
                     open("AAA001", "A-4", "05/30/86", 3000), open("AAA001", "A-5", "04/01/86", 4000),
                     open("AAA001", "A-6", "03/31/86", 5000), credit, class4, paid,
                     open("BBB002", "B-1", "06/01/86", 9900), pd1, pd2, other_account,
                     open("EEE005", "E-1", "05/01/86", 6000)};
  return co;
}

std::string right(const std::string& s, size_t n) { return std::string(n - s.size(), ' ') + s; }

// The seven amounts from column 9: 14 characters each, then two blanks.
std::string amounts(const std::vector<std::string>& a) {
  std::string out;
  for (const std::string& x : a) out += right(x, 14) + "  ";
  while (out.back() == ' ') out.pop_back();
  return out;
}

// Company name (17 characters) at column (132 - 17) / 2 = 57.5, rounded 58;
// "PAGE" at 110; the title (21 characters) at 55.5, rounded 56.
std::vector<std::string> heading(const std::string& code_line) {
  return {"\f",
          "\x0f",
          "",
          "RUN DATE: 07/01/86" + std::string(39, ' ') + "DESK TEST COMPANY" + std::string(35, ' ') + "PAGE 1",
          "",
          std::string(55, ' ') + "PAYABLES AGING REPORT",
          "AGEING DATE: 06/30/86",
          code_line,
          "",
          "VENDOR      CURRENT         1 TO 30        31 TO 60        61 TO 90          OVER 90        CREDITS      TOTAL NET DUE",
          "------   -------------   -------------   -------------   -------------    ------------   -------------   -------------",
          ""};
}

std::vector<std::string> totals(const std::vector<std::string>& a, int vendors) {
  return {std::string(9, ' ') +
              "-------------   -------------   -------------   -------------   -------------   -------------   -------------",
          " TOTAL= " + amounts(a), "", "TOTAL VENDORS LISTED = " + std::to_string(vendors)};
}

std::vector<std::string> end_lines() { return {"", "*** END OF - PAYABLES AGING REPORT ***", "\x12", "\f"}; }

const std::vector<std::string> kAlpha = {"$100.00", "$30.00", "$30.00", "$40.00", "$50.00", "$50.00", "$200.00"};
const std::vector<std::string> kDelta = {"$0.00", "$25.00", "$0.00", "$0.00", "$0.00", "$0.00", "$25.00"};
const std::vector<std::string> kEpsilon = {"$0.00", "$0.00", "$60.00", "$0.00", "$0.00", "$0.00", "$60.00"};

std::vector<std::string> page(const std::string& code_line,
                              const std::vector<std::pair<std::string, std::vector<std::string>>>& vendors,
                              const std::vector<std::string>& total, int count) {
  std::vector<std::string> p = heading(code_line);
  for (const auto& [id, a] : vendors) {
    p.push_back(id + "  " + amounts(a));
    p.push_back("");
  }
  for (const std::string& l : totals(total, count)) p.push_back(l);
  for (const std::string& l : end_lines()) p.push_back(l);
  return p;
}

testkit::DataRoot company() {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, aging_company());
  return root;
}

TEST(BvodRun, AllVendorsAsWorkedByHand) {
  testkit::DataRoot root = company();
  // Aging date, all codes, all vendors (its hot key), accept, paper; ESC
  // at the vendor choice, at the aging date, at the menu.
  testkit::RunResult r = testkit::run(root, "063086{ENTER}{ENTER}A{ENTER}{ENTER}{SNAP}{ESC}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("< PRINT OPTIONS >"), std::string::npos) << r.snapshots[0];
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(testkit::job_lines(jobs[0]),
            page("A/P ACCOUNT CODE : ALL", {{"AAA001", kAlpha}, {"DDD004", kDelta}, {"EEE005", kEpsilon}},
                 {"$100.00", "$55.00", "$90.00", "$40.00", "$50.00", "$50.00", "$285.00"}, 3));
}

TEST(BvodRun, RangeReadsOnButPrintsOnlyItsVendors) {
  testkit::DataRoot root = company();
  // Range AAA001 to CCC003; after the report the beginning ID again, whose
  // ESC prints the totals.
  testkit::RunResult r = testkit::run(
      root, "063086{ENTER}{ENTER}RAAA001{ENTER}CCC003{ENTER}{ENTER}{ENTER}{SNAP}{ESC}{ESC}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("BEGINNING VENDOR ID.:"), std::string::npos) << r.snapshots[0];
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(testkit::job_lines(jobs[0]), page("A/P ACCOUNT CODE : ALL", {{"AAA001", kAlpha}}, kAlpha, 1));
}

TEST(BvodRun, OneAccountCode) {
  testkit::DataRoot root = company();
  // Code 0 and code 5 (999999) are refused; code 2 is account 201000.
  testkit::RunResult r = testkit::run(
      root,
      "063086{ENTER}Y{ENTER}0{ENTER}{SNAP}{ENTER}5{ENTER}{ENTER}2{ENTER}{SNAP}A{ENTER}{ENTER}{ESC}{ESC}{ESC}",
      kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("INVALID ACCOUNTS PAYABLE CODE"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[1].find("ENTER A/P ACCOUNT CODE (1-9) 2    201000"), std::string::npos) << r.snapshots[1];
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(testkit::job_lines(jobs[0]), page("A/P ACCOUNT CODE : 2  201000", {{"DDD004", kDelta}}, kDelta, 1));
}

TEST(BvodRun, AccountListAndItsMessages) {
  testkit::DataRoot root = company();
  // A blank code opens the list of the codes set up (1 and 2).
  testkit::RunResult r = testkit::run(root, "063086{ENTER}Y{ENTER}{ENTER}{SNAP}{DOWN}{ENTER}{SNAP}{ESC}{ESC}{ESC}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  // The window of the list's descriptor (columns 30-47) cuts its title.
  EXPECT_NE(r.snapshots[0].find("< SELECT ACCOUNT"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find("1 - 200000"), std::string::npos);
  EXPECT_NE(r.snapshots[0].find("2 - 201000"), std::string::npos);
  EXPECT_EQ(r.snapshots[0].find("3 - "), std::string::npos);
  EXPECT_NE(r.snapshots[1].find("ENTER A/P ACCOUNT CODE (1-9) 2    201000"), std::string::npos) << r.snapshots[1];

  testkit::DataRoot none = testkit::DataRoot::empty();
  testkit::ApCompany co = aging_company();
  co.payables.fill("999999");
  co.payables[3] = "99999 ";
  testkit::write_ap_company(none, co);
  r = testkit::run(none, "063086{ENTER}Y{ENTER}{ENTER}{SNAP}{ENTER}{ESC}{ESC}{ESC}", kArgs);
  EXPECT_NE(r.snapshots[0].find("ACCOUNTS PAYABLE CODES NOT SET UP"), std::string::npos) << r.snapshots[0];
}

TEST(BvodRun, VendorIdsAndTheVendorList) {
  testkit::DataRoot root = company();
  testkit::RunResult r = testkit::run(
      root,
      // An unknown ID; then EEE005 and an ending ID below it; then the
      // selection key at the beginning ID opens the vendor list.
      "063086{ENTER}{ENTER}RZZZ999{ENTER}{SNAP}{ENTER}EEE005{ENTER}AAA001{ENTER}{SNAP}{ENTER}{ESC}"
      "{SEL}{SNAP}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}",
      kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("VENDOR NOT FOUND"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[1].find("ENDING ID MAY NOT BE LESS THAN BEGINNING ID"), std::string::npos)
      << r.snapshots[1];
  EXPECT_NE(r.snapshots[2].find("< SELECT VENDOR >"), std::string::npos) << r.snapshots[2];
  // The list starts at the ID in the field.
  EXPECT_NE(r.snapshots[2].find("EEE005 - EPSILON FREIGHT"), std::string::npos);
  EXPECT_EQ(r.snapshots[2].find("AAA001 - ALPHA SUPPLY"), std::string::npos);
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
}

// F1 shows each field's own help: BVOD's numbers are its own, not those of
// another program's fields that carry the same number.
TEST(BvodRun, HelpOfEachField) {
  testkit::DataRoot root = company();
  testkit::RunResult r = testkit::run(
      root, "{F1}{SNAP}{ENTER}063086{ENTER}{F1}{SNAP}{ENTER}Y{ENTER}{F1}{SNAP}{ENTER}1{ENTER}R{F1}{SNAP}{ENTER}"
            "{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}",
      kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  ASSERT_GE(r.snapshots.size(), 4u);
  EXPECT_NE(r.snapshots[0].find("PAYABLES AGING REPORT:"), std::string::npos) << r.snapshots[0];
  EXPECT_NE(r.snapshots[1].find("ONE A/P ACCOUNT CODE"), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[2].find("A/P ACCOUNT CODE 1-9"), std::string::npos) << r.snapshots[2];
  EXPECT_EQ(r.snapshots[2].find("AMOUNT OF THE TRANSACTION"), std::string::npos) << r.snapshots[2];
  EXPECT_NE(r.snapshots[3].find("FIRST VENDOR ID"), std::string::npos) << r.snapshots[3];
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.snapshots[i].find("HELP 0"), std::string::npos) << r.snapshots[i];
}

}  // namespace
}  // namespace desk::programs::bvod
