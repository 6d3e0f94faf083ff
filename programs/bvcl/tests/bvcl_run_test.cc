// BVCL run headless over the period-end test company: the register pages
// and the transfer file's bytes against ones laid out by hand (detail and
// summary, six- and five-digit accounts), the next generation, the closing
// of the period, and the dialogue's ways out that change nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "lib/records/layouts/ap_layouts.h"
#include "programs/bvcl/tests/bvcl_fixture.h"

namespace desk::programs::bvcl::testing {
namespace {

namespace fs = std::filesystem;

std::string pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}
std::string right(const std::string& s, size_t n) { return std::string(n - s.size(), ' ') + s; }

// A register line: account (1-6), date (10-17), description (20-42), "A"
// at 44, a debit ending at 59 or a credit (with its "-") ending at 75.
std::string entry(const std::string& account, const std::string& date, const std::string& desc,
                  const std::string& amount) {
  std::string head = account + "   " + date + "  " + pad(desc, 23) + " A ";
  if (amount.back() == '-') return head + std::string(15, ' ') + right(amount, 15);
  return head + right(amount, 14);
}
std::string account_total(const std::string& account, const std::string& amount) {
  std::string head = std::string(19, ' ') + "ACCOUNT " + account + " TOTAL";
  return pad(head, 45) + right(amount, 14);
}
const std::string kUnderline = std::string(47, ' ') + "------------   ------------";
// The credit total ends at 74 with its sign at 75 (a blank when not negative).
std::string total(const std::string& debits, const std::string& credits) {
  return pad("TOTAL", 45) + right(debits, 14) + " " + (credits.back() == '-' ? right(credits, 15) : right(credits, 14));
}

std::vector<std::string> heading() {
  return {"\f",
          "",
          "RUN DATE: 07/01/86" + std::string(13, ' ') + "DESK TEST COMPANY" + std::string(19, ' ') + "PAGE 1",
          std::string(22, ' ') + "GENERAL LEDGER TRANSACTION REGISTER",
          "",
          "ACCOUNT    DATE         DESCRIPTION       SC       DEBIT         CREDIT",
          "-------  --------  ---------------------  --   ------------   ------------"};
}

// The system block of the fixture's totals (worked out by hand):
//   entered(1) = -100.00 (T1) - 60.00 (T5) = -160.00; entered(2) = -200.00 (T7)
//   payments(1) = -100.00 (T1, negated) + 50.00 (T2) = -50.00 -> PAYMENT +50.00
//   cash(1) = (0 - 2.00 + 100.00) + (-0 - 50.00) = 48.00 -> CASH -48.00
//   discounts = -2.00
// Debits 50.00, credits 410.00.
std::vector<std::string> system_block() {
  return {"",
          std::string(23, ' ') + "* SYSTEM GENERATED G/L ACCOUNTS *",
          entry("200000", "06/30/86", "ENTERED INVOICES", "$160.00-"),
          entry("201000", "06/30/86", "ENTERED INVOICES", "$200.00-"),
          entry("200000", "06/30/86", "PAYMENT", "$50.00"),
          entry("100000", "06/30/86", "CASH", "$48.00-"),
          entry("450000", "06/30/86", "DISCOUNTS", "$2.00-"),
          kUnderline,
          total("$50.00", "$410.00-"),
          "",
          "A/P MASTER FILE GEN# 002 CREATE DATE = 07/01/86",
          "A/P TRANSACTION FILE GEN# 002 CREATE DATE = 07/01/86",
          "",
          "** END OF PAYABLES END OF PERIOD **",
          "\f"};
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 06/30/86 is day 13329 (36 years of 365 days and 9 leap days to 01/01/86,
// then 180 days): 0x3411, low byte first.
const std::string kPeriodDay("\x11\x34", 2);
std::string packed(int64_t cents) {
  std::string out;
  uint64_t v = static_cast<uint64_t>(cents);
  for (int i = 0; i < 5; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
std::string transfer_record(const std::string& account, const std::string& desc, int64_t cents) {
  return account + "A" + std::string(8, ' ') + pad(desc, 24) + kPeriodDay + packed(cents);
}
std::string transfer_header(const std::string& count) {
  return right(count, 6) + "A" + std::string(32, ' ') + kPeriodDay + std::string(5, ' ');
}

std::string ap_record(const testkit::DataRoot& root) {
  return testkit::dump_csv(root, "COMPANY.D01", "ap_system");
}

TEST(BvclRun, DetailRegisterAndTransferFileAsWorkedByHand) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  testkit::RunResult r = testkit::run(root, period_end_keys(true, "D", "D") + "{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();

  // Detail: one line per distribution line, by account and then in the
  // order of the transaction file, dated with the invoice date.
  const std::vector<std::string> expected = concat(
      concat(heading(),
             {entry("510000", "06/01/86", "VEND01-INV-1", "$100.00"),
              entry("510000", "06/12/86", "VEND03-INV-7", "$120.00"),
              entry("520000", "06/05/86", "VEND01-INV-2", "$50.00"),
              entry("530000", "05/20/86", "VEND02-INV-3", "$75.00"),
              entry("540000", "07/03/86", "VEND02-INV-5", "$60.00"),
              entry("610000", "06/12/86", "VEND03-INV-7", "$80.00"),
              kUnderline, total("$485.00", "$0.00")}),
      system_block());
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(testkit::job_lines(jobs[0]), expected);
  // Out of balance by 125.00: the lines of the class-4 T2 (50.00) and of
  // the already posted T3 (75.00) have no payables entry against them.

  const std::string expected_transfer =
      transfer_header("11") + transfer_record("510000", "VEND01-INV-1", 10000) +
      transfer_record("510000", "VEND03-INV-7", 12000) + transfer_record("520000", "VEND01-INV-2", 5000) +
      transfer_record("530000", "VEND02-INV-3", 7500) + transfer_record("540000", "VEND02-INV-5", 6000) +
      transfer_record("610000", "VEND03-INV-7", 8000) + transfer_record("200000", "ENTERED INVOICES", -16000) +
      transfer_record("201000", "ENTERED INVOICES", -20000) + transfer_record("200000", "PAYMENT", 5000) +
      transfer_record("100000", "CASH", -4800) + transfer_record("450000", "DISCOUNTS", -200);
  EXPECT_TRUE(testkit::read_file(root.file("APGLT.D01")) == expected_transfer);
  EXPECT_FALSE(fs::exists(root.file("APGLT002.N01")));
  EXPECT_EQ(root.scratch_files(), std::vector<std::string>{});

  // The period is closed: counter 254 -> 1, flag N, totals 0, the date and
  // the generation.
  const std::vector<std::string> ap = rows_of(ap_record(root));
  ASSERT_EQ(ap.size(), 1u);
  EXPECT_EQ(ap[0].substr(0, 50), "AP,,1,N,,0.00,0.00,,06/30/86,,002,,Y,450000,,5.00,");

  // The next generation: end of year clears master fields 8 and 9 and both
  // one-byte flags; open and closed transactions go on, "SP" as "NN",
  // marked posted, with position 251 "*".
  EXPECT_EQ(rows_of(testkit::dump_csv(root, "APMST002.D01", "ap_master")),
            (std::vector<std::string>{
                "VEND01,FIRST VENDOR,,,,,,0.00,0.00,150.00,,,0.00,0,0,0.00,0.00,0.00,,,,0.00",
                "VEND02,SECOND VENDOR,,,,,,0.00,0.00,175.00,,,0.00,0,0,0.00,0.00,0.00,,,,0.00",
                "VEND03,THIRD VENDOR,,,,,,0.00,0.00,200.00,,,0.00,0,0,0.00,0.00,0.00,,,,0.00"}));
  std::vector<std::string> carried;
  for (const std::string& row : rows_of(testkit::dump_csv(root, "APTRN002.D01", "ap_transaction"))) {
    std::vector<std::string> cells;
    std::stringstream cut(row);
    for (std::string c; std::getline(cut, c, ',');) cells.push_back(c);
    // vendor, reference, status, class, flag 27, posted, type, mark
    carried.push_back(cells[0] + " " + cells[1] + " " + cells[24] + cells[25] + " " + cells[26] + " " +
                      cells[28] + " " + cells[31] + " " + cells[50]);
  }
  EXPECT_EQ(carried, (std::vector<std::string>{"VEND02 INV-3 A1 0 Y NN *", "VEND02 INV-4 A1 0 Y NN *",
                                               "VEND02 INV-5 A1 0 Y PP *", "VEND03 INV-8 C1 0 Y NN *",
                                               "VEND03 INV-7 A2 0 Y NN *"}));
  // The old generation is left as it was.
  EXPECT_TRUE(fs::exists(root.file("APTRN001.D01")));
}

TEST(BvclRun, SummaryRegisterWithFiveDigitAccounts) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::ApCompany co = period_company();
  co.account_length = "5";
  co.period_counter = 7;
  testkit::write_ap_company(root, co);
  // A summary register asks no posting question.
  testkit::RunResult r = testkit::run(root, period_end_keys(false, "S", "") + "{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();

  const std::vector<std::string> expected = concat(
      concat(heading(),
             {entry("510000", "06/30/86", "", "$220.00"), account_total("510000", "$220.00"),
              entry("520000", "06/30/86", "", "$50.00"), account_total("520000", "$50.00"),
              entry("530000", "06/30/86", "", "$75.00"), account_total("530000", "$75.00"),
              entry("540000", "06/30/86", "", "$60.00"), account_total("540000", "$60.00"),
              entry("610000", "06/30/86", "", "$80.00"), account_total("610000", "$80.00"),
              kUnderline, total("$485.00", "$0.00")}),
      system_block());
  const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(testkit::job_lines(jobs[0]), expected);

  // Five-digit accounts: characters 2-6 of a distribution account with a
  // blank at 6, so 510000 and 610000 both read "10000 " but stay two
  // entries; the system-generated accounts whole.
  const std::string expected_transfer =
      transfer_header("10") + transfer_record("10000 ", "", 22000) + transfer_record("20000 ", "", 5000) +
      transfer_record("30000 ", "", 7500) + transfer_record("40000 ", "", 6000) +
      transfer_record("10000 ", "", 8000) + transfer_record("200000", "ENTERED INVOICES", -16000) +
      transfer_record("201000", "ENTERED INVOICES", -20000) + transfer_record("200000", "PAYMENT", 5000) +
      transfer_record("100000", "CASH", -4800) + transfer_record("450000", "DISCOUNTS", -200);
  EXPECT_TRUE(testkit::read_file(root.file("APGLT.D01")) == expected_transfer);

  EXPECT_EQ(rows_of(ap_record(root))[0].substr(0, 36), "AP,,8,N,,0.00,0.00,,06/30/86,,002,,Y");
  // Not the end of the year: master fields 8 and 9 stay.
  EXPECT_EQ(rows_of(testkit::dump_csv(root, "APMST002.D01", "ap_master"))[0],
            "VEND01,FIRST VENDOR,,,,,,900.00,450.00,150.00,,,0.00,0,0,0.00,0.00,0.00,,,,0.00");
}

// What the runs below must leave exactly as it was.
struct Snapshot {
  std::string company, master, transactions, autos;
  explicit Snapshot(const testkit::DataRoot& root)
      : company(testkit::read_file(root.file("COMPANY.D01"))),
        master(testkit::read_file(root.file("APMST001.D01"))),
        transactions(testkit::read_file(root.file("APTRN001.D01"))),
        autos(testkit::read_file(root.file("APAUTO.D01"))) {}
  bool operator==(const Snapshot&) const = default;
};

TEST(BvclRun, WaysOutThatChangeNothing) {
  struct Case { std::string keys; const char* why; };
  const Case cases[] = {
      // 05/31/86 is the last period ending date: the question, then N.
      {"053186{ENTER}N{ENTER}", "a date equal to the last one, not confirmed"},
      {"052086{ENTER}{ESC}", "an earlier date, ESC at the question"},
      {"{ESC}", "ESC at the period date"},
      {"063086{ENTER}N{ENTER}{ENTER}{ENTER}S{ENTER}{ESC}", "ESC at the paper"},
  };
  for (const Case& c : cases) {
    testkit::DataRoot root = testkit::DataRoot::empty();
    testkit::write_ap_company(root, period_company());
    const Snapshot before(root);
    testkit::RunResult r = testkit::run(root, c.keys + "{ESC}", kArgs);
    EXPECT_EQ(r.exit_status, 0) << c.why << r.err;
    EXPECT_TRUE(Snapshot(root) == before) << c.why;
    EXPECT_FALSE(fs::exists(root.file("APMST002.D01"))) << c.why;
    EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty()) << c.why;
  }
  // The question itself.
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  testkit::RunResult r = testkit::run(root, "053186{ENTER}{SNAP}N{ENTER}{ESC}", kArgs);
  EXPECT_NE(r.snapshots[0].find("THIS DATE IS PRIOR TO YOUR LAST PERIOD ENDING DATE"), std::string::npos)
      << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find("CONTINUE (Y/N):"), std::string::npos);
}

TEST(BvclRun, AnAccountNumberNoLedgerAccountTakesIsToldAndNothingChanges) {
  struct Case { int transaction; const char* payables; const char* cash; const char* message; };
  const Case cases[] = {
      // T1 (paid) with cash account 10: its cash entry would be lost.
      {0, "01", "10", "INVALID CASH ACCOUNT NUMBER ON VEND01-INV-1"},
      // T5 (open, a payment made) with payables account 0: its entered invoice.
      {4, "00", "01", "INVALID PAYABLES ACCOUNT NUMBER ON VEND02-INV-5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testkit::DataRoot root = testkit::DataRoot::empty();
    testkit::ApCompany co = period_company();
    co.transactions[static_cast<size_t>(c.transaction)].payables = c.payables;
    co.transactions[static_cast<size_t>(c.transaction)].cash = c.cash;
    testkit::write_ap_company(root, co);
    const std::string old_transfer = "KEEP ME";
    testkit::write_file(root.file("APGLT.D01"), old_transfer);
    const Snapshot before(root);
    testkit::RunResult r = testkit::run(root, period_end_keys(false, "D", "D") + "{SNAP}{ENTER}{ESC}", kArgs);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.snapshots[0].find(c.message), std::string::npos) << r.snapshots[0];
    // Nothing written: no register, no new generation, the transfer file
    // and the period as they were.
    EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
    EXPECT_FALSE(fs::exists(root.file("APMST002.D01")));
    EXPECT_FALSE(fs::exists(root.file("APTRN002.D01")));
    EXPECT_EQ(testkit::read_file(root.file("APGLT.D01")), old_transfer);
    EXPECT_TRUE(Snapshot(root) == before);
  }
}

TEST(BvclRun, ConfirmedEqualDateClosesAgain) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::ApCompany co = period_company();
  co.last_period_end = "06/30/86";
  testkit::write_ap_company(root, co);
  testkit::RunResult r =
      testkit::run(root, "063086{ENTER}Y{ENTER}N{ENTER}{ENTER}{ENTER}S{ENTER}{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(rows_of(ap_record(root))[0].substr(0, 36), "AP,,1,N,,0.00,0.00,,06/30/86,,002,,Y");
}

TEST(BvclRun, NothingToTransfer) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::ApCompany co = period_company();
  co.transactions = {period_company().transactions[3], period_company().transactions[5],
                     period_company().transactions[7]};  // T4, T6, T8: all skipped
  testkit::write_ap_company(root, co);
  const std::string old_transfer = "KEEP ME";
  testkit::write_file(root.file("APGLT.D01"), old_transfer);
  testkit::RunResult r = testkit::run(root, period_end_keys(false, "S", "") + "{SNAP}{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_NE(r.snapshots[0].find("NO TRANSFERS TO BE MADE"), std::string::npos) << r.snapshots[0];
  EXPECT_TRUE(testkit::print_jobs(root.print_dir()).empty());
  EXPECT_EQ(testkit::read_file(root.file("APGLT.D01")), old_transfer);
  // The period closes all the same: T4 and T8 go on into generation 002.
  EXPECT_EQ(rows_of(ap_record(root))[0].substr(0, 36), "AP,,1,N,,0.00,0.00,,06/30/86,,002,,Y");
  EXPECT_EQ(rows_of(testkit::dump_csv(root, "APTRN002.D01", "ap_transaction")).size(), 2u);
}

TEST(BvclRun, LeftoverGenerationFileIsReplacedAfterTheQuestion) {
  for (bool delete_it : {false, true}) {
    testkit::DataRoot root = testkit::DataRoot::empty();
    testkit::write_ap_company(root, period_company());
    testkit::write_file(root.file("APMST002.D01"), "LEFT BY A CRASHED RUN");
    const Snapshot before(root);
    testkit::RunResult r = testkit::run(
        root, period_end_keys(false, "S", "") + "{SNAP}" + (delete_it ? "Y{ENTER}" : "{ESC}") + "{ESC}", kArgs);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.snapshots[0].find("APMST002.D01 ALREADY EXISTS"), std::string::npos) << r.snapshots[0];
    // The answer's field stands at column 43, over the blank before "('ESC'".
    EXPECT_NE(r.snapshots[0].find("DO YOU WANT TO DELETE THIS FILE (Y/N)...:N('ESC' TO CANCEL)"),
              std::string::npos);
    if (delete_it) {
      EXPECT_EQ(rows_of(testkit::dump_csv(root, "APMST002.D01", "ap_master")).size(), 3u);
      EXPECT_EQ(rows_of(ap_record(root))[0].substr(0, 36), "AP,,1,N,,0.00,0.00,,06/30/86,,002,,Y");
    } else {
      EXPECT_TRUE(Snapshot(root) == before);
      EXPECT_EQ(testkit::read_file(root.file("APMST002.D01")), "LEFT BY A CRASHED RUN");
    }
  }
}

TEST(BvclRun, NewLocationGetsTheFilesAndTheAutoInvoices) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::write_ap_company(root, period_company());
  testkit::RunResult r = testkit::run(
      root, "063086{ENTER}N{ENTER}{ENTER}{SNAP}C:\\PAY2{ENTER}{SNAP}Y{ENTER}S{ENTER}{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("CURRENT SUBDIRECTORY PATH"), std::string::npos);
  EXPECT_NE(r.snapshots[1].find("PATH C:\\PAY2\\ NOT FOUND"), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[1].find("DO YOU WANT TO CREATE IT (Y/N):"), std::string::npos);
  for (const char* f : {"PAY2/APMST002.D01", "PAY2/APTRN002.D01", "PAY2/APGLT.D01", "PAY2/APAUTO.D01"})
    EXPECT_TRUE(fs::exists(root.file(f))) << f;
  EXPECT_TRUE(testkit::read_file(root.file("PAY2/APAUTO.D01")) == testkit::read_file(root.file("APAUTO.D01")));
  EXPECT_EQ(rows_of(ap_record(root))[0].substr(0, 44), "AP,C:\\PAY2\\,1,N,,0.00,0.00,,06/30/86,,002,,Y");
}

TEST(BvclRun, NoPostingNoTransferFile) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::ApCompany co = period_company();
  co.gl_posting = "N";
  testkit::write_ap_company(root, co);
  // A detail register without the posting question.
  testkit::RunResult r = testkit::run(root, period_end_keys(false, "D", "") + "{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_EQ(testkit::print_jobs(root.print_dir()).size(), 1u);
  EXPECT_FALSE(fs::exists(root.file("APGLT.D01")));
  EXPECT_EQ(rows_of(ap_record(root))[0].substr(0, 36), "AP,,1,N,,0.00,0.00,,06/30/86,,002,,N");
}

TEST(BvclRun, TransferFileOnADiskette) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::ApCompany co = period_company();
  co.transfer_storage = "F";  // diskettes, drive A
  testkit::write_ap_company(root, co);
  fs::create_directories(root.file("DRIVES/A"));
  testkit::write_file(root.file("DRIVES/A/APGLT.D01"), "LAST PERIOD'S");
  // The disk prompt, ENTER when ready; the erase warning, Y.
  testkit::RunResult r =
      testkit::run(root, period_end_keys(false, "S", "") + "{SNAP}{ENTER}{SNAP}Y{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_NE(r.snapshots[0].find("INSERT CURRENT G/L TRANSFER  FILE DISK INTO DRIVE (A)"), std::string::npos)
      << r.snapshots[0];
  EXPECT_NE(r.snapshots[0].find("WHEN READY - PRESS 'ENTER'"), std::string::npos);
  EXPECT_NE(r.snapshots[1].find("* WARNING * - THE G/L TRANSFER"), std::string::npos) << r.snapshots[1];
  EXPECT_NE(r.snapshots[1].find("FILE ON DRIVE (A) WILL BE ERASED"), std::string::npos);
  EXPECT_EQ(testkit::read_file(root.file("DRIVES/A/APGLT.D01")).size(), 11u * 46u);
  EXPECT_FALSE(fs::exists(root.file("APGLT.D01")));
  EXPECT_EQ(rows_of(ap_record(root))[0].substr(0, 36), "AP,,1,N,,0.00,0.00,,06/30/86,,002,,Y");
}

TEST(BvclRun, CancelAtTheDiskettePromptChangesNothing) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::ApCompany co = period_company();
  co.transfer_storage = "F";
  testkit::write_ap_company(root, co);
  const Snapshot before(root);
  testkit::RunResult r = testkit::run(root, period_end_keys(false, "S", "") + "{ESC}Y{ENTER}{ESC}", kArgs);
  ASSERT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  EXPECT_TRUE(Snapshot(root) == before);
  EXPECT_FALSE(fs::exists(root.file("DRIVES/A/APGLT.D01")));
}

TEST(BvclRun, MissingFilesAreCreatedOnRequest) {
  for (bool create : {false, true}) {
    testkit::DataRoot root = testkit::DataRoot::empty();
    testkit::ApCompany co = period_company();
    co.with_auto_file = false;
    testkit::write_ap_company(root, co);
    testkit::RunResult r = testkit::run(root, std::string("{SNAP}") + (create ? "Y" : "N") + "{ENTER}{SNAP}{ESC}{ESC}", kArgs);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.snapshots[0].find("A/P AUTO INVOICE FILE FOR APAUTO.D01"), std::string::npos) << r.snapshots[0];
    EXPECT_NE(r.snapshots[0].find("DO YOU WANT TO CREATE IT (Y/N)"), std::string::npos);
    EXPECT_EQ(fs::exists(root.file("APAUTO.D01")), create);
    if (create) EXPECT_NE(r.snapshots[1].find("PERIOD ENDING DATE:"), std::string::npos) << r.snapshots[1];
  }
}

}  // namespace
}  // namespace desk::programs::bvcl::testing
