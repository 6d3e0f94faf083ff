// Opening one keyed file alone: the handle bound to slot 1, a missing file
// refused with nothing left open, another file closed first.
#include "lib/records/single_file.h"

#include <gtest/gtest.h>

#include "lib/records/layouts/company_layouts.h"
#include "services/dos/drives.h"
#include "services/dos/mem_env.h"

namespace desk::records {
namespace {

TEST(SingleFile, OpensAloneAndBindsTheHandle) {
  dos::MemEnv env;
  env.make_directory("/data");
  dos::Drives drives(env, "/data");
  recfile::RecordFileService rf(env, [&](const std::string& name) {
    dos::DosPath p;
    return drives.resolve(name, &p).ok() ? p.host : std::string();
  });
  chain::ChainContext ctx;
  RecordLayer layer(ctx, rf);
  layer.initialise();
  int16_t st = 0;
  rf.rf_create("A.D01", "A", 128, 40, "A", st);
  rf.rf_create("B.D01", "B", 128, 40, "B", st);

  FileHandle a(&company_header), b(&company_header);
  ASSERT_EQ(open_alone(layer, a, "A.D01", "FILE A"), OpenOutcome::kOpened);
  EXPECT_EQ(a.slot(), 1);
  EXPECT_EQ(a.add("CO", blank_record(company_header)), Found::kFound);
  // B replaces A in slot 1; A is closed.
  ASSERT_EQ(open_alone(layer, b, "B.D01", "FILE B"), OpenOutcome::kOpened);
  EXPECT_EQ(b.find_exact("CO"), Found::kNotFound);
  ASSERT_EQ(open_alone(layer, a, "A.D01", "FILE A"), OpenOutcome::kOpened);
  EXPECT_EQ(a.find_exact("CO"), Found::kFound);

  FileHandle missing(&company_header);
  EXPECT_EQ(open_alone(layer, missing, "NONE.D01", "NONE"), OpenOutcome::kFilesMissing);
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(ctx.file_handles[1], 0);
}

}  // namespace
}  // namespace desk::records
