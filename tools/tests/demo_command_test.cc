// `desk demo`: makes company 01 once, refuses to overwrite it without --force,
// and with --force replaces it whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tools/data/data_command.h"
#include "tools/demo/demo_command.h"

namespace desk::tools {
namespace {

namespace fs = std::filesystem;

// The steps build on one another in a single directory: create, refuse, change the data, then
// force. The customer dump taken before the change is what the forced run must reproduce.
TEST(DemoCommand, CreatesCompany01AndRefusesToOverwriteWithoutForce) {
  std::string tmpl = (fs::temp_directory_path() / "desk-demo-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  fs::path dir = fs::path(tmpl) / "data";  // made by the command
  std::ostringstream out, err;
  ASSERT_EQ(run_demo_command({"--data", dir.string()}, out, err), 0) << err.str();
  ASSERT_TRUE(fs::exists(dir / "COMPANY.D01"));

  std::istringstream none;
  std::ostringstream dump, derr;
  ASSERT_EQ(run_data_command({"dump", "COMPANY.D01", "--layout", "company_header", "--data",
                              dir.string()},
                             dump, derr, none),
            0)
      << derr.str();
  std::string csv = dump.str();
  // Starting the pattern at the line break ties it to the beginning of a row. The second address
  // line is expected in quotes because it holds a comma.
  size_t row = csv.find("\r\nCO,MAPLE RIDGE SERVICE CO.,1420 INDUSTRIAL PARKWAY,\"SPRINGFIELD, IL 62703\"");
  EXPECT_NE(row, std::string::npos) << csv;
  // Searching from row + 2 skips the line break of the match itself, so only a second CO row could
  // be found.
  EXPECT_EQ(csv.find("\r\nCO,", row + 2), std::string::npos) << "one header";

  std::ostringstream out2, err2;
  EXPECT_EQ(run_demo_command({"--data", dir.string()}, out2, err2), 1);
  EXPECT_NE(err2.str().find("company 01 exists"), std::string::npos) << err2.str();
  EXPECT_NE(err2.str().find("--force"), std::string::npos);

  // Work done on the company since (a customer added) is gone after
  // --force: the files hold the demo data alone, and no side file is left.
  auto customers = [&] {
    std::istringstream no_input;
    std::ostringstream o, e;
    // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda must return a
    // string.
    EXPECT_EQ(run_data_command({"dump", "ARMST001.D01", "--data", dir.string()}, o, e, no_input), 0)
        << e.str();
    return o.str();
  };
  const std::string demo_customers = customers();
  std::istringstream extra("customer_id,name\r\nZZZ999,LATER CUSTOMER\r\n");
  std::ostringstream lout, lerr;
  ASSERT_EQ(run_data_command({"load", "ARMST001.D01", "--layout", "customer", "--data", dir.string()},
                             lout, lerr, extra),
            0)
      << lerr.str();
  // Proves that the load changed the dump; without this, the equality after --force would hold
  // even if nothing had been replaced.
  ASSERT_NE(customers(), demo_customers);

  std::ostringstream out3, err3;
  EXPECT_EQ(run_demo_command({"--force", "--data", dir.string()}, out3, err3), 0) << err3.str();
  std::ostringstream check, cerr;
  EXPECT_EQ(run_data_command({"check", "COMPANY.D01", "--data", dir.string()}, check, cerr, none), 0)
      << cerr.str();
  EXPECT_EQ(customers(), demo_customers) << "the added customer is gone";
  // The data files' own names hold no hyphen, so one in a name marks a leftover, such as a
  // database's -wal file.
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find('-'), std::string::npos) << "side or temporary file left: " << name;
  }

  std::ostringstream out4, err4;
  EXPECT_EQ(run_demo_command({"--bogus"}, out4, err4), 1);
  // Removes the temporary parent, and with it the data directory the command made inside.
  fs::remove_all(tmpl);
}

}  // namespace
}  // namespace desk::tools
