// Reading the ledger's text files through the DOS layer and splitting them
// into items.
#include "programs/ldin/text_items.h"

#include <memory>

#include "services/dos/drives.h"

namespace desk::programs::ldin {

// Gets the size first, then reads the whole file in one call. An empty file skips the read and
// still returns true with empty text. If the read fails, text has already been overwritten with
// NULs, so use it only after true.
bool read_text_file(dos::Drives& drives, const std::string& name, std::string* text) {
  if (!drives.exists(name) || drives.is_directory(name)) return false;
  std::unique_ptr<dos::File> file;
  if (!drives.open(name, dos::OpenMode::kRead, &file).ok()) return false;
  uint64_t size = 0;
  if (!file->size(&size).ok()) return false;
  text->assign(size, '\0');
  size_t got = 0;
  if (size > 0 && !file->read(0, size, text->data(), &got).ok()) return false;
  // A read may deliver fewer bytes than the size; cutting to got keeps the NUL filler out of the
  // text.
  text->resize(got);
  return true;
}

std::vector<std::vector<std::string>> text_lines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(i, end - i);
    i = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::vector<std::string> items;
    std::string item;
    bool quoted = false, was_quoted = false;
    for (char ch : line) {
      if (quoted) {
        if (ch == '"') quoted = false;
        else item += ch;
      } else if (ch == '"' && !was_quoted && item.find_first_not_of(' ') == std::string::npos) {
        item.clear();
        // A quote opens an item only when nothing but blanks precede it: in `"A, B" ,12` the inner
        // comma is kept, the blank after the closing quote is dropped, and the items are `A, B`
        // and `12`.
        quoted = was_quoted = true;
      } else if (ch == ',') {
        items.push_back(item);
        item.clear();
        was_quoted = false;
      } else if (!(was_quoted && ch == ' ')) {
        item += ch;
      }
    }
    // The last item has no comma after it, so it is added here; `A,` gives `A` and an empty item.
    items.push_back(item);
    lines.push_back(std::move(items));
  }
  return lines;
}

}  // namespace desk::programs::ldin
