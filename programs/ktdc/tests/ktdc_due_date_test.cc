// The printed due date is the one the receivables transaction holds: an
// invoice keyed in KTEN and printed at once by KTDC, for the day-of-month
// terms and for a credit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/format/calendar.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "testkit/data_files.h"
#include "testkit/invoice_keys.h"
#include "testkit/testkit.h"

namespace desk::ktdc {
namespace {

namespace rl = desk::records;
using testkit::invoicing::finish_invoice;
using testkit::invoicing::header;
using testkit::invoicing::stocked;

// KTEN with BROWN1 (terms 4, "10TH PROX": discount by the 10th, due by the
// 25th), then the next-program key, C (invoice printing), all service
// invoices without the guide.
struct Printed {
  std::string job;
  int posted_due = -1;
};

Printed key_and_print(const std::string& line) {
  testkit::DataRoot root = testkit::DataRoot::demo();
  testkit::RunResult r = testkit::run(
      root,
      header("BROWN1") + line + finish_invoice() + "{NEXT}C{ENTER}{ENTER}SAN{ENTER}" +
          "{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}",
      {"--start", "KTEN", "--date", "03/15/86"});
  EXPECT_EQ(r.exit_status, 0) << r.err << r.final_screen();
  Printed p;
  std::vector<std::string> jobs = testkit::print_jobs(root.print_dir());
  if (!jobs.empty()) p.job = jobs.back();
  testkit::DataFiles files(root);
  std::vector<std::string> t =
      files.with_prefix(testkit::kTransactionFile, rl::kArTransactionKeyLength, "BROWN1001001");
  if (!t.empty()) p.posted_due = rl::get_date(t[0], rl::ar_transaction_layout(), "due_date");
  return p;
}

TEST(KtdcDueDate, PrintedAsPosted) {
  struct Case {
    const char* why;
    std::string line;
    const char* due;  // worked out by hand
  } cases[] = {
      // 03/15 is past the 10th: discount 04/10; 04/10 is before the 25th: due 04/25.
      {"a sale on day-of-month terms", stocked("SA", "LABOR-HR", "1"), "04/25/86"},
      // A credit (a negative total) is due on its own date.
      {"a credit", stocked("RE", "LABOR-HR", "1"), "03/15/86"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Printed p = key_and_print(c.line);
    EXPECT_NE(p.job.find(std::string("DUE DATE..: ") + c.due), std::string::npos) << p.job;
    EXPECT_EQ(format::date_text(p.posted_due).value_or("none"), c.due);
  }
}

}  // namespace
}  // namespace desk::ktdc
