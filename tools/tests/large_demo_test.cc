// `desk demo --records N`: customer, service invoice and automatic
// transaction files of N records each that `desk data check` passes, that
// invoice printing and the automatic transaction listing read whole, and
// whose next invoice number follows the last invoice; bad counts refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testkit/testkit.h"
#include "tools/data/data_command.h"
#include "tools/demo/demo_command.h"

namespace desk::tools {
namespace {

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string data(const std::vector<std::string>& args, int* status) {
  std::istringstream in;
  std::ostringstream out, err;
  *status = run_data_command(args, out, err, in);
  return out.str() + err.str();
}

TEST(LargeDemo, FilesOfNRecordsThatCheckAndThatTheProgramsRead) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  std::ostringstream out, err;
  // 2002 records: 500 whole invoices of four records and a last one of a
  // header and its labour line; 500 customers with four automatic
  // transactions and a last one with two.
  ASSERT_EQ(run_demo_command({"--data", root.path(), "--date", "03/15/87", "--records", "2002"}, out, err), 0)
      << err.str();
  int status = 0;
  for (const char* file : {"ARMST001.D01", "SITSF.D01", "ARAUTO.D01"}) {
    std::string report = data({"check", file, "--data", root.path()}, &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("OK, 2002 records, index 1: 2002 keys"), std::string::npos) << report;
  }
  std::string ar = data({"dump", "COMPANY.D01", "--layout", "ar_system", "--data", root.path()}, &status);
  EXPECT_NE(ar.find(",000502,"), std::string::npos) << "next invoice number after 000501: " << ar;

  // Every invoice printed: 139.95 of labour and parts, 1.87 tax; the last
  // one 110.00 of labour alone. Invoice 2 is for customer 7919 mod 2002 =
  // 1913, 0001H5 in base 36.
  testkit::RunResult r = testkit::run(root, "{ENTER}{ENTER}SAN{ENTER}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}",
                                      {"--start", "KTDC", "--date", "03/15/87"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 1u) << r.final_screen();
  EXPECT_EQ(count(jobs[0], "INVOICE NO.:"), 501u);
  EXPECT_EQ(count(jobs[0], "TOTAL DUE:        141.82"), 500u);
  EXPECT_NE(jobs[0].find("INVOICE NO.: 000501"), std::string::npos);
  EXPECT_NE(jobs[0].find("TOTAL DUE:        110.00"), std::string::npos);
  const size_t second = jobs[0].find("INVOICE NO.: 000002");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(jobs[0].find("CUSTOMER 0001H5", second), jobs[0].find("CUSTOMER ", second));

  // The listing: a line per automatic transaction, the last customer 500
  // (0000DW) with numbers 01 and 02 only.
  r = testkit::run(root, "Y{ENTER}{ENTER}{ESC}{ESC}", {"--start", "RCFC", "--date", "03/15/87"});
  EXPECT_EQ(r.exit_status, 0) << r.err;
  jobs = testkit::print_jobs(root.print_dir());
  ASSERT_EQ(jobs.size(), 2u) << r.final_screen();
  const std::string& listing = jobs[1].find("AUTOMATIC TRANSACTION LISTING") != std::string::npos ? jobs[1] : jobs[0];
  EXPECT_EQ(count(listing, "MAINT PLAN"), 2002u);
  EXPECT_NE(listing.find("0000DW   02"), std::string::npos);
  EXPECT_EQ(listing.find("0000DW   03"), std::string::npos);
}

TEST(LargeDemo, RefusesCountsOutOfRangeAndOtherCompanies) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--records", "0"}, {"--records", "3000001"}, {"--records", "12x"},
        {"--records", "10", "--company", "02"}}) {
    std::vector<std::string> all{"--data", root.path()};
    all.insert(all.end(), args.begin(), args.end());
    std::ostringstream out, err;
    EXPECT_EQ(run_demo_command(all, out, err), 1) << args[1];
    EXPECT_FALSE(err.str().empty());
  }
}

}  // namespace
}  // namespace desk::tools
