// The record-file lock wait of a run, shown on the status row.
#include "lib/chain/lock_wait.h"

#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"

namespace desk::chain {

void wait_for_locks(recfile::RecordFileService& files, screen::ScreenService& screen,
                    int max_ms) {
  files.set_lock_wait(max_ms, [&screen](bool waiting) {
    // The hook runs inside an engine call: it must not throw.
    try {
      if (waiting) {
        screen.show_on_status_row(recfile::kBusyMessage);
      } else {
        screen.restore_status_line();
      }
    } catch (...) {
    }
  });
}

}  // namespace desk::chain
