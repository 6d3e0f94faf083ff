// The demo payables: what the period end and the aging report need to find
// in them, and a dump and load of the transaction file through its layout
// (keys with YYMMDD dates built anew) giving back the same records.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "lib/chain/testkit/testkit.h"
#include "tools/data/csv.h"
#include "tools/data/data_command.h"

namespace desk::tools {
namespace {

using Row = std::map<std::string, std::string>;

// CSV rows by column name.
std::vector<Row> rows_of(const std::string& csv) {
  std::istringstream in(csv);
  CsvReader reader(in);
  std::vector<std::string> names, cells;
  std::string error;
  std::vector<Row> rows;
  // The first record holds the column names. It is read once here, before the loop, so the data
  // rows below pair with it by position.
  reader.next(&names, &error);
  while (reader.next(&cells, &error)) {
    Row r;
    // Pairs stop at the shorter of the two lists. A row with 5 cells under 7 names gets 5 entries,
    // and r.at() on either missing name then throws and fails the test.
    for (size_t i = 0; i < names.size() && i < cells.size(); ++i) r[names[i]] = cells[i];
    rows.push_back(r);
  }
  return rows;
}

TEST(ApDemo, CoversEveryCaseThePeriodEndAndTheAgingName) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::vector<Row> tx = rows_of(testkit::dump_csv(root, "APTRN001.D01", "ap_transaction"));
  const std::vector<Row> vendors = rows_of(testkit::dump_csv(root, "APMST001.D01", "ap_master"));
  EXPECT_GE(vendors.size(), 12u);
  EXPECT_GE(tx.size(), 40u);

  std::set<std::string> statuses, classes, types, posted;
  std::map<std::string, std::set<std::string>> types_of_vendor;
  for (const Row& r : tx) {
    statuses.insert(r.at("status"));
    classes.insert(r.at("class_code"));
    types.insert(r.at("transaction_type"));
    posted.insert(r.at("posted_flag"));
    types_of_vendor[r.at("vendor_id")].insert(r.at("transaction_type"));
  }
  EXPECT_EQ(statuses, (std::set<std::string>{"A", "C", "P"}));
  EXPECT_EQ(classes, (std::set<std::string>{"1", "2", "3", "4", "5"}));
  // Looked up one by one, so the demo may hold further types; statuses, classes and posted flags
  // are compared as whole sets, where an extra value fails too.
  for (const char* t : {"CK", "PD", "VC", "PP", "SP", "SS", "NN"}) EXPECT_TRUE(types.count(t)) << t;
  EXPECT_EQ(posted, (std::set<std::string>{"N", "Y"}));

  bool zero_master = false;
  for (const Row& v : vendors) {
    // count() must come before the operator[] below, which adds an empty set for a vendor without
    // transactions and would make that vendor look known.
    if (v.at("balance") == "0.00" && types_of_vendor.count(v.at("vendor_id"))) zero_master = true;
    if (types_of_vendor[v.at("vendor_id")] == std::set<std::string>{"PD"}) {
      // A nonzero balance is needed here: with 0.00 the vendor could also be left out for its
      // amount, and the type rule would go untested.
      EXPECT_NE(v.at("balance"), "0.00") << "the PD-only vendor is left out by its type alone";
    }
  }
  EXPECT_TRUE(zero_master) << "a vendor with transactions and master amount zero";
  bool pd_only = false;
  for (const auto& [vendor, t] : types_of_vendor) pd_only = pd_only || t == std::set<std::string>{"PD"};
  EXPECT_TRUE(pd_only);

  const std::vector<Row> ap = rows_of(testkit::dump_csv(root, "COMPANY.D01", "ap_system"));
  ASSERT_EQ(ap.size(), 1u);
  EXPECT_EQ(ap[0].at("generation"), "001");
  EXPECT_EQ(ap[0].at("gl_posting"), "Y");
  EXPECT_EQ(ap[0].at("payables_account_1"), "200000");
  EXPECT_EQ(ap[0].at("payables_account_9"), "999999");
  const std::vector<Row> co = rows_of(testkit::dump_csv(root, "COMPANY.D01", "company_header"));
  EXPECT_EQ(co[0].at("ap_installed"), "Y");
  EXPECT_FALSE(rows_of(testkit::dump_csv(root, "APAUTO.D01", "ap_auto_invoice")).empty());
}

TEST(ApDemo, TransactionsSurviveDumpAndLoad) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  const std::string csv = testkit::dump_csv(root, "APTRN001.D01", "ap_transaction");
  std::istringstream in(csv);
  std::ostringstream out, err;
  // The CSV text arrives as the command's standard input and fills a new file, APTRN009.D01, so
  // the demo's own file stays as the source.
  ASSERT_EQ(run_data_command({"load", "APTRN009.D01", "--layout", "ap_transaction", "--create",
                              "1200", "--data", root.path()},
                             out, err, in),
            0)
      << err.str();
  // Whole texts are compared, so the order of the rows and the format of the cells must match as
  // well as the values.
  EXPECT_EQ(testkit::dump_csv(root, "APTRN009.D01", "ap_transaction"), csv);
  std::istringstream none;
  std::ostringstream cout_, cerr_;
  EXPECT_EQ(run_data_command({"check", "APTRN009.D01", "--data", root.path()}, cout_, cerr_, none), 0);
  // The count is tied to the demo data: a change that adds or drops keys of index 2 must change
  // the 42 too.
  EXPECT_NE(cout_.str().find("index 2: 42 keys"), std::string::npos) << cout_.str();
}

}  // namespace
}  // namespace desk::tools
