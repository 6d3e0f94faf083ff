// Whole-file read and crash-safe whole-file replace over an Env.
#include "services/dos/whole_file.h"

#include <memory>
#include <vector>

namespace desk::dos {

IoStatus read_whole_file(Env& env, const std::string& path, std::string* content) {
  content->clear();
  std::unique_ptr<File> in;
  IoStatus st = env.open(path, OpenMode::kRead, &in);
  if (!st.ok()) return st;
  std::vector<char> buf(1 << 16);
  uint64_t offset = 0;
  for (;;) {
    size_t got = 0;
    st = in->read(offset, buf.size(), buf.data(), &got);
    if (!st.ok()) return st;
    if (got == 0) return IoStatus::Ok();
    content->append(buf.data(), got);
    offset += got;
  }
}

IoStatus write_whole_file(Env& env, const std::string& path, const std::string& content) {
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string tmp = path + ".$$$";
  std::unique_ptr<File> out;
  IoStatus st = env.open(tmp, OpenMode::kCreate, &out);
  if (!st.ok()) return st;
  st = out->truncate(0);
  if (st.ok() && !content.empty()) st = out->write(0, content.data(), content.size());
  if (st.ok()) st = out->sync();
  out.reset();
  // The new content is durable under the temporary name; the rename makes it
  // the file in one step, and the directory sync makes the rename durable.
  if (st.ok()) st = env.rename(tmp, path);
  if (!st.ok()) {
    (void)env.remove(tmp);
    return st;
  }
  return env.sync_directory(dir);
}

}  // namespace desk::dos
