// The aging report over large files: one pass over the master file and one
// keyed range of transactions per vendor, so its time grows with the
// number of transactions. The test prints the time per transaction for
// 25,000 and 100,000 transactions (it checks the report, not the clock).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "lib/records/layout_records.h"
#include "lib/records/layouts/ap_layouts.h"
#include "testkit/ap_fixture.h"
#include "testkit/testkit.h"
#include "tools/data/data_root.h"
#include "tools/demo/demo_context.h"

namespace desk::programs::bvod {
namespace {

namespace rl = desk::records;

// A company of `vendors` vendors with `per_vendor` open invoices each,
// written in one group per file.
testkit::DataRoot large_company(int vendors, int per_vendor) {
  testkit::DataRoot root = testkit::DataRoot::empty();
  testkit::ApCompany co;
  co.vendors = {{"V00000", "FIRST", 100}};
  testkit::write_ap_company(root, co);  // company file, AP record, APAUTO

  std::string error;
  // Declared ahead of the record service and layer built on it, since locals are destroyed in
  // reverse order and those must go first.
  std::unique_ptr<tools::DataRoot> data = tools::open_data_root(*dos::posix_env(), root.path(), &error);
  recfile::RecordFileService rf(data->env(), data->resolver());
  chain::ChainContext ctx;
  ctx.company_code = "01";
  rl::set_standard_money_form(ctx);
  rl::RecordLayer layer(ctx, rf);
  std::ostringstream log;
  demo::DemoContext d{data->env(), root.path(), rf, ctx, layer, log};
  layer.initialise();
  const int n = vendors * per_vendor;
  d.create_keyed_file("APMST001.D01", "A/P MASTER FILE FOR 01", vendors * 2 + 16);
  d.open_keyed("APMST001.D01", "A/P MASTER FILE FOR 01", rl::kApMasterRecordLength);
  rl::FileHandle masters(layer, 1, &rl::ap_master_layout());
  layer.begin_group();
  const rl::Layout& m = rl::ap_master_layout();
  char id[16];
  for (int v = 0; v < vendors; ++v) {
    // Zero padding makes each ID six characters, such as V00042, so key order is numeric order and
    // no ID is a prefix of another, which the report's prefix range per vendor relies on.
    std::snprintf(id, sizeof id, "V%05d", v);
    std::string r = rl::new_record(m);
    rl::set_text(r, m, "vendor_id", id);
    // The report skips a vendor whose balance is zero. It only tests for zero, so 100 need not
    // equal the sum of the vendor's invoices.
    rl::set_packed(r, m, "balance", 100);
    rl::add_layout_record(masters, r);
  }
  layer.commit_group();
  // Closes the master file before the transaction file is opened, as both handles are built with
  // the number 1.
  d.close_files();
  d.create_keyed_file("APTRN001.D01", "A/P TRANSACTION FILE FOR 01", n * 3 + 16);
  d.open_keyed("APTRN001.D01", "A/P TRANSACTION FILE FOR 01", rl::kApTransactionRecordLength);
  rl::FileHandle transactions(layer, 1, &rl::ap_transaction_layout());
  layer.begin_group();
  const rl::Layout& t = rl::ap_transaction_layout();
  const int first_day = testkit::day_of("01/01/86");
  for (int v = 0; v < vendors; ++v) {
    std::snprintf(id, sizeof id, "V%05d", v);
    for (int i = 0; i < per_vendor; ++i) {
      std::string r = rl::new_record(t);
      rl::set_text(r, t, "vendor_id", id);
      rl::set_text(r, t, "invoice_reference", "INV" + std::to_string(i));
      rl::set_date(r, t, "invoice_date", first_day + i);
      // With 25 invoices the due dates run from 01/31/86 to 02/24/86, that is 150 down to 126 days
      // before the aging date 06/30/86, so all land in the over 90 column.
      rl::set_date(r, t, "due_date", first_day + i + 30);
      rl::set_packed(r, t, "invoice_amount", 100);
      rl::set_text(r, t, rl::ap_distribution_account_field(1), "510000");
      // The open amount is distributions less payments, so without this line the invoice would age
      // as zero despite its invoice amount.
      rl::set_packed(r, t, rl::ap_distribution_amount_field(1), 100);
      // Status, class and type together make the transaction one that is aged; a vendor with none
      // is neither printed nor counted.
      rl::set_text(r, t, "status", "A");
      rl::set_text(r, t, "class_code", "1");
      rl::set_text(r, t, "payables_account_number", "01");
      rl::set_text(r, t, "transaction_type", "NN");
      rl::add_layout_record(transactions, r);
    }
  }
  layer.commit_group();
  d.close_files();
  return root;
}

// Times the whole run, from start-up through the dialogue to the printed job, not the vendor loop
// alone. The exit status is checked with EXPECT because ASSERT cannot be used in a function that
// returns a value.
double seconds_for_report(const testkit::DataRoot& root) {
  const auto start = std::chrono::steady_clock::now();
  testkit::RunResult r = testkit::run(root, "063086{ENTER}{ENTER}A{ENTER}{ENTER}{ESC}{ESC}{ESC}",
                                      {"--start", "BVOD", "--date", "07/01/86"});
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.exit_status, 0) << r.err;
  return s;
}

TEST(BvodScale, TimeGrowsWithTheTransactions) {
  struct Size { int vendors, per_vendor; };
  // Invoices per vendor stay at 25 while vendors grow fourfold, so a steady time per transaction
  // means linear growth.
  for (const Size& size : {Size{1000, 25}, Size{4000, 25}}) {
    testkit::DataRoot root = large_company(size.vendors, size.per_vendor);
    const double s = seconds_for_report(root);
    const int n = size.vendors * size.per_vendor;
    const std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
    // Must stop the test here, since jobs[0] is read next.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NE(jobs[0].find("TOTAL VENDORS LISTED = " + std::to_string(size.vendors)), std::string::npos);
    std::printf("aging report over %d transactions of %d vendors: %.2f s, %.1f us per transaction\n", n,
                size.vendors, s, s * 1e6 / n);
    // The count in the name keeps the two sizes as separate properties; the cast drops the
    // fraction of a microsecond.
    RecordProperty("us_per_transaction_" + std::to_string(n), static_cast<int>(s * 1e6 / n));
  }
}

}  // namespace
}  // namespace desk::programs::bvod
