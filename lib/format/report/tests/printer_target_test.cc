// A report through the printer device: the job file holds the lines, each
// ended by "\n", the form-feed line included.
#include "lib/format/report/printer_target.h"

#include <gtest/gtest.h>

#include "lib/format/report/report.h"
#include "services/dos/env.h"

namespace desk::report {
namespace {

TEST(PrinterTarget, ReportLinesBecomeTheJobFile) {
  std::unique_ptr<dos::Env> env = dos::new_mem_env();
  dos::Printer printer(*env, "/print", "TEST", [] { return dos::PrintTime{2026, 12, 23, 9, 30, 12}; });
  PrinterTarget target(printer);
  ReportSetup setup;
  setup.title = "T";
  setup.form_feed = "\f";
  Report report(target, setup);
  report.line("ONE");
  report.new_page();
  report.line("TWO");
  report.end();
  dos::JobResult job = printer.end_job();
  ASSERT_TRUE(job.had_job);

  std::unique_ptr<dos::File> file;
  ASSERT_TRUE(env->open(job.path, dos::OpenMode::kRead, &file).ok());
  char buf[256];
  size_t got = 0;
  ASSERT_TRUE(file->read(0, sizeof buf, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), "ONE\n\f\nTWO\n*** END OF - T ***\n");
}

}  // namespace
}  // namespace desk::report
