// How the suite waits when another terminal holds a file: a bounded wait
// with a notice on the status row.
#pragma once

namespace desk::recfile { class RecordFileService; }
namespace desk::screen { class ScreenService; }

namespace desk::chain {

// The longest a change waits for another terminal's lock (then status 125).
inline constexpr int kLockWaitMs = 30000;

// Sets the record-file service's lock wait: while a call waits, row 25
// shows recfile::kBusyMessage; the status line comes back when it ends.
// The screen must outlive the service's use of the hook.
void wait_for_locks(recfile::RecordFileService& files, screen::ScreenService& screen,
                    int max_ms = kLockWaitMs);

}  // namespace desk::chain
