// Whole-file read, crash-safe whole-file replace and the scratch-file
// replace without syncs, over an Env.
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

namespace {

// Writes `content` to the temporary name `tmp` (synced when `durable`) and
// renames it over `path`; a failure removes the temporary file.
IoStatus replace_file(Env& env, const std::string& path, const std::string& tmp, const std::string& content,
                      bool durable) {
  std::unique_ptr<File> out;
  IoStatus st = env.open(tmp, OpenMode::kCreate, &out);
  if (!st.ok()) return st;
  st = out->truncate(0);
  if (st.ok() && !content.empty()) st = out->write(0, content.data(), content.size());
  if (st.ok() && durable) st = out->sync();
  out.reset();
  // The rename makes the new content the file in one step (durable ones are
  // synced under the temporary name first; the caller syncs the directory).
  if (st.ok()) st = env.rename(tmp, path);
  if (!st.ok()) (void)env.remove(tmp);
  return st;
}

}  // namespace

IoStatus write_whole_file(Env& env, const std::string& path, const std::string& content) {
  IoStatus st = replace_file(env, path, path + ".$$$", content, true);
  if (!st.ok()) return st;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  return env.sync_directory(dir);
}

IoStatus write_scratch_file(Env& env, const std::string& path, const std::string& content) {
  return replace_file(env, path, path + "-new", content, false);
}

}  // namespace desk::dos
