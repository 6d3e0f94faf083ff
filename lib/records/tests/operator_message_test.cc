// What the record layer tells the operator when another terminal keeps a
// file locked past the wait (125) or the disk cannot grow a file at commit
// (121): the engine's words naming the file, and that nothing was posted.
#include <gtest/gtest.h>

#include "lib/records/errors.h"
#include "lib/records/record_layer.h"
#include "services/dos/drives.h"
#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"

namespace desk::records {
namespace {

class OperatorMessageTest : public ::testing::Test {
 protected:
  OperatorMessageTest() : env_(&mem_), drives_(env_, "/data"), rf_(env_, resolver()),
                          layer_(ctx_, rf_) {
    mem_.make_directory("/data");
    ctx_.company_code = "01";
    layer_.initialise();
    int16_t st = 0;
    rf_.rf_create("G.D01", "G.D01", 128, 400, "GROUP FILE", st);
    EXPECT_EQ(st, 0);
    layer_.file_slot = 1;
    layer_.describe_file("G.D01", "GROUP FILE FOR 01", 252);
    EXPECT_EQ(layer_.open_files(), OpenOutcome::kOpened);
    ctx_.index_numbers[1] = 1;
    EXPECT_EQ(layer_.open_keyed_file(), OpenOutcome::kOpened);
  }
  ~OperatorMessageTest() override {
    env_.clear_faults();
    layer_.trap_errors = false;
    layer_.close_all_files();
  }
  recfile::NameResolver resolver() {
    return [this](const std::string& name) {
      dos::DosPath p;
      return drives_.resolve(name, &p).ok() ? p.host : std::string();
    };
  }
  void add(const std::string& key) {
    layer_.file_slot = 1;
    layer_.key_length = 0;
    ctx_.key_texts[1] = key;
    ctx_.record_texts[1] = "RECORD " + key;
    layer_.add_record();
  }
  // The error the call throws (status 0 when it throws none).
  template <typename F>
  RecordStatusError thrown(F call) {
    try {
      call();
    } catch (const RecordStatusError& e) {
      return e;
    }
    return RecordStatusError(0, "", "");
  }

  dos::MemEnv mem_;
  dos::FaultEnv env_;
  dos::Drives drives_;
  recfile::RecordFileService rf_;
  chain::ChainContext ctx_;
  RecordLayer layer_;
};

TEST_F(OperatorMessageTest, FullDiskAtCommitNamesTheFileAndNothingIsKept) {
  layer_.begin_group();
  add("A1");
  env_.no_space_from_write(1);
  RecordStatusError e = thrown([&] { layer_.commit_group(); });
  EXPECT_EQ(e.status(), recfile::kFull);
  EXPECT_EQ(e.operation(), "COMMIT GROUP");
  EXPECT_NE(e.message().find("G.D01"), std::string::npos) << e.message();
  EXPECT_NE(e.message().find("nothing was written"), std::string::npos) << e.message();
  env_.clear_faults();
  layer_.file_slot = 1;
  layer_.find_mode = 0;
  ctx_.key_texts[1] = "A1";
  layer_.find();
  EXPECT_EQ(layer_.status, recfile::kNotFound) << "the group left nothing";
}

TEST_F(OperatorMessageTest, FileKeptBusyByAnotherTerminalSaysNothingWasPosted) {
  // A second service is another terminal: it holds the file in a group.
  dos::Drives other_drives(mem_, "/data");
  recfile::RecordFileService other(mem_, [&](const std::string& name) {
    dos::DosPath p;
    return other_drives.resolve(name, &p).ok() ? p.host : std::string();
  });
  std::vector<std::string> names = {"G.D01"};
  std::vector<int16_t> lengths = {252};
  int16_t handles[2] = {0, 0}, failed = 0, st = 0;
  other.rf_open_all(names, lengths, std::span<int16_t>(handles, 1), failed, st);
  ASSERT_EQ(st, 0);
  other.group_begin(st);
  ASSERT_EQ(st, 0);
  rf_.set_lock_wait(0, nullptr);  // no wait: busy at once
  RecordStatusError e = thrown([&] { layer_.begin_group(); });
  EXPECT_EQ(e.status(), recfile::kBusy);
  EXPECT_EQ(e.message().rfind("FILE IN USE ON ANOTHER TERMINAL - NOTHING WAS POSTED", 0), 0u)
      << e.message();
  other.group_rollback(st);
  other.rf_close_all(std::span<int16_t>(handles, 1), failed, st);
}

}  // namespace
}  // namespace desk::records
