// Random bytes read as a print job: no crash, no undefined behaviour, and
// the model's promises hold (at most 66 lines a page, no empty page, no
// control character or trailing blank in a line).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lib/format/printed_job.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const desk::format::PrintedJob job =
      desk::format::read_printed_job(std::string_view(reinterpret_cast<const char*>(data), size));
  if (job.width < 80) std::abort();
  for (const desk::format::PrintedPage& page : job.pages) {
    if (page.lines.empty() || page.lines.size() > desk::format::kFormLines) std::abort();
    for (const std::u32string& line : page.lines) {
      if (!line.empty() && line.back() == U' ') std::abort();
      for (char32_t c : line)
        if (c < 0x20 || c == 0x7F) std::abort();
    }
  }
  (void)desk::format::report_title(job);
  return 0;
}
