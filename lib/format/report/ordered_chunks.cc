// How many worker threads format a long report.
#include "lib/format/report/ordered_chunks.h"

#include <pthread.h>

#include <algorithm>

namespace desk::report {

int formatting_threads() {
  // One core stays for the reading and printing thread; more than eight
  // workers only wait on it.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, 8);
}

void name_formatting_thread() { pthread_setname_np(pthread_self(), "desk-format"); }

}  // namespace desk::report
