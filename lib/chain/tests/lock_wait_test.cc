// The suite's lock wait: while a change waits for a file another terminal
// holds, row 25 says so; the status line comes back when the wait ends.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "lib/chain/lock_wait.h"
#include "lib/screen/status_line.h"
#include "services/dos/mem_env.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"
#include "services/screen/terminal.h"
#include "services/screen/virtual_screen.h"

namespace desk::chain {
namespace {

// Keeps row 25 of every screen presented.
class RowTerminal : public screen::Terminal {
 public:
  screen::KeyCode read_key() override { throw screen::KeyScriptExhausted(); }
  void present(const screen::VirtualScreen& s) override { rows.push_back(s.row_text(25)); }
  void beep() override {}
  void flush_input() override {}
  std::vector<std::string> rows;
};

struct Terminal {
  explicit Terminal(dos::Env& env) : files(env) {}
  recfile::RecordFileService files;
  int16_t handles[2] = {0, 0};
  void open(int16_t& st) {
    std::vector<std::string> names = {"/G.D01"};
    std::vector<int16_t> lengths = {100};
    int16_t failed = 0;
    files.rf_open_all(names, lengths, std::span<int16_t>(handles, 1), failed, st);
  }
};

TEST(LockWait, BusyNoticeOnRowTwentyFiveWhileWaitingThenTheStatusLine) {
  dos::MemEnv env;
  Terminal holder(env), waiter(env);
  int16_t st = 0;
  holder.files.rf_create("/G.D01", "G", 128, 40, "G", st);
  ASSERT_EQ(st, 0);
  holder.open(st);
  ASSERT_EQ(st, 0);
  waiter.open(st);
  ASSERT_EQ(st, 0);
  holder.files.group_begin(st);
  ASSERT_EQ(st, 0);

  RowTerminal terminal;
  screen::ScreenService screen(&terminal, {});
  const std::string status_line(ui::kStandardStatusLine);
  screen.set_status_line(status_line);
  // The holder keeps its group for the whole wait, so the wait always ends
  // in 125, however long it lasts.
  wait_for_locks(waiter.files, screen, 20);
  terminal.rows.clear();
  waiter.files.group_begin(st);
  EXPECT_EQ(st, recfile::kBusy);
  bool notice = false;
  for (const std::string& row : terminal.rows)
    notice = notice || row.find(recfile::kBusyMessage) != std::string::npos;
  EXPECT_TRUE(notice) << "no screen showed the busy notice";
  ASSERT_FALSE(terminal.rows.empty());
  EXPECT_EQ(terminal.rows.back().find(recfile::kBusyMessage), std::string::npos);
  EXPECT_NE(terminal.rows.back().find(status_line.substr(0, 20)), std::string::npos)
      << terminal.rows.back();
  waiter.files.set_lock_wait(0, nullptr);
  holder.files.group_rollback(st);
}

}  // namespace
}  // namespace desk::chain
