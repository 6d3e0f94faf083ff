// Job file names read back, the job list of a folder newest first, the
// PDF beside a job, and the printer's job-end hook.
#include "services/dos/print_jobs.h"

#include <gtest/gtest.h>

#include "services/dos/printer.h"

namespace desk::dos {
namespace {

TEST(PrintJobs, JobNames) {
  // Rows with job false leave the last three fields empty, because the loop stops at the
  // has_value() check for them. The second row has no .txt ending and still parses, so the ending
  // is optional.
  struct Case {
    const char* name;
    bool job;
    const char* program;
    PrintTime started;
    int sequence;
  };
  const Case cases[] = {
      {"KTDC-20261223-093012-001.txt", true, "KTDC", {2026, 12, 23, 9, 30, 12}, 1},
      {"WGQR81-19860331-235959-999", true, "WGQR81", {1986, 3, 31, 23, 59, 59}, 999},
      {"PRINT-20260101-000000-002.txt", true, "PRINT", {2026, 1, 1, 0, 0, 0}, 2},
      {"KTDC-20261323-093012-001.txt", false, "", {}, 0},  // month 13
      {"KTDC-20261223-253012-001.txt", false, "", {}, 0},  // hour 25
      {"KTDC-20261223-093012-000.txt", false, "", {}, 0},  // sequence from 001
      {"ktdc-20261223-093012-001.txt", false, "", {}, 0},  // codes are upper case
      {"-20261223-093012-001.txt", false, "", {}, 0},      // no program
      {"../KTDC-20261223-093012-001.txt", false, "", {}, 0},
      {"KTDC-2026122-093012-001.txt", false, "", {}, 0},
      {"NOTES.txt", false, "", {}, 0},
  };
  for (const Case& c : cases) {
    std::optional<JobName> j = parse_job_name(c.name);
    ASSERT_EQ(j.has_value(), c.job) << c.name;
    if (!j) continue;
    EXPECT_EQ(j->program, c.program);
    EXPECT_EQ(j->started.year, c.started.year);
    EXPECT_EQ(j->started.month, c.started.month);
    EXPECT_EQ(j->started.day, c.started.day);
    EXPECT_EQ(j->started.hour, c.started.hour);
    EXPECT_EQ(j->started.second, c.started.second);
    EXPECT_EQ(j->sequence, c.sequence);
  }
  // Month, day, hour, minute and second are all single digits here, so each text must show the
  // zero padding, as in 3 becoming "03".
  const PrintTime t{1986, 3, 5, 7, 8, 9};
  EXPECT_EQ(job_date_text(t), "03/05/1986");
  EXPECT_EQ(job_time_text(t), "07:08:09");
  EXPECT_EQ(job_iso_time(t), "1986-03-05T07:08:09");
  EXPECT_EQ(job_pdf_path("/p/KTDC-20261223-093012-001.txt"), "/p/KTDC-20261223-093012-001.pdf");
}

TEST(PrintJobs, ListNewestFirstJobsOnly) {
  std::unique_ptr<Env> env = new_mem_env();
  ASSERT_TRUE(env->make_directory("/print").ok());
  // An ASSERT that fails in here returns from the lambda only, and the test itself goes on.
  auto put = [&](const std::string& name, const std::string& bytes) {
    std::unique_ptr<File> f;
    ASSERT_TRUE(env->open("/print/" + name, OpenMode::kCreate, &f).ok());
    ASSERT_TRUE(f->write(0, bytes.data(), bytes.size()).ok());
  };
  put("KTDC-20260315-093012-001.txt", "ONE\n");
  put("KTDC-20260315-093012-002.txt", "TWO TWO\n");  // same second, next sequence
  put("RCFC-20251231-235959-001.txt", "OLD\n");
  // These two must be left out of the list, so five files in the folder give three jobs.
  put("KTDC-20260315-093012-001.pdf", "%PDF-");
  put("README.txt", "not a job");
  std::vector<JobFile> jobs;
  ASSERT_TRUE(list_print_jobs(*env, "/print", &jobs).ok());
  ASSERT_EQ(jobs.size(), 3u);
  // Time decides the order first, then the sequence: 002 comes before 001 of the same second. A
  // plain descending sort of the names would put RCFC first, though it is the oldest.
  EXPECT_EQ(jobs[0].id.name, "KTDC-20260315-093012-002");
  EXPECT_EQ(jobs[0].size, 8u);
  EXPECT_EQ(jobs[0].path, "/print/KTDC-20260315-093012-002.txt");
  EXPECT_EQ(jobs[1].id.name, "KTDC-20260315-093012-001");
  EXPECT_EQ(jobs[2].id.name, "RCFC-20251231-235959-001");
  // A missing folder counts as an empty one, not as an error. The vector still holds three jobs
  // from the call above, so this also shows that old entries are dropped.
  ASSERT_TRUE(list_print_jobs(*env, "/nowhere", &jobs).ok());
  EXPECT_TRUE(jobs.empty());
}

// The hook sees each finished job once, complete, and no job at all when
// nothing was printed.
TEST(PrintJobs, JobEndHookSeesEachFinishedJob) {
  std::unique_ptr<Env> env = new_mem_env();
  int n = 0;
  // Each reading of the clock moves it on one second. The names expected below end in 093001 and
  // 093002, so the clock is read once for each job, and not at all by an end_job() with nothing
  // open. As the stamps differ, both sequences are 001.
  Printer printer(*env, "/print", "KTDC", [&] { return PrintTime{2026, 3, 15, 9, 30, ++n}; });
  std::vector<std::string> ended;
  printer.set_job_end_hook([&](const std::string& path) {
    std::unique_ptr<File> f;
    uint64_t size = 0;
    EXPECT_TRUE(env->open(path, OpenMode::kRead, &f).ok());
    f->size(&size);
    // "LINE1" and "LINE2" are 5 bytes each, plus the newline.
    EXPECT_EQ(size, 6u) << "the job is complete when the hook runs";
    ended.push_back(path);
  });
  // No job is open yet, so a hook call here would put an extra path in the list.
  printer.end_job();
  printer.print_line("LINE1");
  printer.end_job();
  printer.print_line("LINE2");
  printer.end_job();
  EXPECT_EQ(ended, (std::vector<std::string>{"/print/KTDC-20260315-093001-001.txt",
                                             "/print/KTDC-20260315-093002-001.txt"}));
}

}  // namespace
}  // namespace desk::dos
