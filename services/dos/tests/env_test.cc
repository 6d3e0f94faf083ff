// The Env contract, run against the real (POSIX, in a scratch directory) and
// the in-memory implementation alike.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "services/dos/env.h"
#include "services/dos/mem_env.h"
#include "services/dos/tests/temp_dir.h"

namespace desk::dos {
namespace {

struct EnvCase {
  const char* name;
  bool posix;
};

class EnvContract : public ::testing::TestWithParam<EnvCase> {
 protected:
  void SetUp() override {
    if (GetParam().posix) {
      env_ = posix_env();
      root_ = tmp_.path();
      ASSERT_FALSE(root_.empty());
    } else {
      mem_ = new_mem_env();
      env_ = mem_.get();
      root_ = "/data";
      ASSERT_TRUE(env_->make_directory(root_).ok());
    }
  }
  std::string p(const std::string& name) { return root_ + "/" + name; }

  std::string read_all(const std::string& path) {
    std::unique_ptr<File> f;
    if (!env_->open(path, OpenMode::kRead, &f).ok()) return "<none>";
    uint64_t n = 0;
    EXPECT_TRUE(f->size(&n).ok());
    std::string s(n, '\0');
    size_t got = 0;
    EXPECT_TRUE(f->read(0, n, s.data(), &got).ok());
    s.resize(got);
    return s;
  }

  testing::TempDir tmp_;
  std::unique_ptr<Env> mem_;
  Env* env_ = nullptr;
  std::string root_;
};

TEST_P(EnvContract, OpenModes) {
  std::unique_ptr<File> f;
  EXPECT_EQ(env_->open(p("A.D"), OpenMode::kRead, &f).code, IoStatus::kNotFound);
  EXPECT_EQ(env_->open(p("A.D"), OpenMode::kReadWrite, &f).code, IoStatus::kNotFound);
  ASSERT_TRUE(env_->open(p("A.D"), OpenMode::kCreateNew, &f).ok());
  ASSERT_TRUE(f->write(0, "abc", 3).ok());
  f.reset();
  EXPECT_EQ(env_->open(p("A.D"), OpenMode::kCreateNew, &f).code, IoStatus::kExists);
  ASSERT_TRUE(env_->open(p("A.D"), OpenMode::kCreate, &f).ok());  // opens, keeps data
  f.reset();
  EXPECT_EQ(read_all(p("A.D")), "abc");
  ASSERT_TRUE(env_->open(p("A.D"), OpenMode::kRead, &f).ok());
  EXPECT_FALSE(f->write(0, "x", 1).ok());
  // A directory is not a file; a missing parent is not found.
  EXPECT_EQ(env_->open(root_, OpenMode::kRead, &f).code, IoStatus::kInvalid);
  EXPECT_EQ(env_->open(p("NODIR/B.D"), OpenMode::kCreate, &f).code, IoStatus::kNotFound);
}

TEST_P(EnvContract, ReadWriteAtOffsetsAndTruncate) {
  std::unique_ptr<File> f;
  ASSERT_TRUE(env_->open(p("R.D"), OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->write(4, "WXYZ", 4).ok());  // a hole before it reads as zeros
  ASSERT_TRUE(f->write(0, "ab", 2).ok());
  uint64_t size = 0;
  ASSERT_TRUE(f->size(&size).ok());
  EXPECT_EQ(size, 8u);
  char buf[16];
  size_t got = 99;
  ASSERT_TRUE(f->read(0, sizeof buf, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), std::string("ab\0\0WXYZ", 8));  // short at end
  ASSERT_TRUE(f->read(100, 4, buf, &got).ok());
  EXPECT_EQ(got, 0u);  // past the end
  ASSERT_TRUE(f->sync().ok());
  ASSERT_TRUE(f->truncate(5).ok());
  ASSERT_TRUE(f->size(&size).ok());
  EXPECT_EQ(size, 5u);
  ASSERT_TRUE(f->truncate(7).ok());  // growing fills with zeros
  EXPECT_EQ(read_all(p("R.D")), std::string("ab\0\0W\0\0", 7));
}

// A scatter read fills the buffers in turn from the offset, the last one
// short at the end of the file; more buffers than one host call takes.
TEST_P(EnvContract, ReadIntoBuffersInTurn) {
  std::unique_ptr<File> f;
  ASSERT_TRUE(env_->open(p("S.D"), OpenMode::kCreate, &f).ok());
  std::string data;
  for (int i = 0; i < 70 * 16 + 5; ++i) data += static_cast<char>('A' + i % 23);
  ASSERT_TRUE(f->write(0, data.data(), data.size()).ok());
  struct Case {
    uint64_t offset;
    size_t count;
    size_t want;  // bytes read in all
  };
  const Case cases[] = {
      {0, 3, 48},             // within the file
      {16 * 60, 3, 48},       // near its end
      {16 * 69, 3, 16 + 5},   // the second buffer short, the third untouched
      {0, 80, 70 * 16 + 5},   // more buffers than one call takes, short at the end
      {uint64_t{data.size()} + 10, 2, 0},  // past the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + ", " + std::to_string(c.count) + " buffers");
    std::vector<std::string> bufs(c.count, std::string(16, '.'));
    std::vector<char*> ptrs;
    for (std::string& b : bufs) ptrs.push_back(b.data());
    size_t got = 99;
    ASSERT_TRUE(f->read_into(c.offset, ptrs.data(), c.count, 16, &got).ok());
    EXPECT_EQ(got, c.want);
    std::string joined;
    for (const std::string& b : bufs) joined += b;
    std::string want = c.offset < data.size() ? data.substr(c.offset, c.want) : "";
    want.resize(c.count * 16, '.');  // what was not read stays as it was
    EXPECT_EQ(joined, want);
  }
}

TEST_P(EnvContract, RenameReplacesAndRemove) {
  std::unique_ptr<File> f;
  ASSERT_TRUE(env_->open(p("OLD"), OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->write(0, "old", 3).ok());
  ASSERT_TRUE(env_->open(p("NEW"), OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->write(0, "new!", 4).ok());
  f.reset();
  ASSERT_TRUE(env_->rename(p("NEW"), p("OLD")).ok());
  EXPECT_FALSE(env_->exists(p("NEW")));
  EXPECT_EQ(read_all(p("OLD")), "new!");
  EXPECT_EQ(env_->rename(p("GONE"), p("X")).code, IoStatus::kNotFound);

  // An open file keeps working after its name is removed.
  ASSERT_TRUE(env_->open(p("OLD"), OpenMode::kReadWrite, &f).ok());
  ASSERT_TRUE(env_->remove(p("OLD")).ok());
  EXPECT_FALSE(env_->exists(p("OLD")));
  EXPECT_TRUE(f->write(0, "z", 1).ok());
  char c = 0;
  size_t got = 0;
  ASSERT_TRUE(f->read(0, 1, &c, &got).ok());
  EXPECT_EQ(c, 'z');
  EXPECT_EQ(env_->remove(p("OLD")).code, IoStatus::kNotFound);
}

TEST_P(EnvContract, Directories) {
  ASSERT_TRUE(env_->make_directory(p("SUB")).ok());
  EXPECT_TRUE(env_->make_directory(p("SUB")).ok());  // ok when it exists
  EXPECT_TRUE(env_->is_directory(p("SUB")));
  EXPECT_EQ(env_->make_directory(p("NO/SUB")).code, IoStatus::kNotFound);
  std::unique_ptr<File> f;
  ASSERT_TRUE(env_->open(p("SUB/F1"), OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(env_->open(p("SUB-2"), OpenMode::kCreate, &f).ok());  // sorts near SUB
  ASSERT_TRUE(env_->make_directory(p("SUB/DEEP")).ok());
  ASSERT_TRUE(env_->open(p("SUB/DEEP/F2"), OpenMode::kCreate, &f).ok());
  f.reset();
  EXPECT_FALSE(env_->is_directory(p("SUB/F1")));
  EXPECT_EQ(env_->make_directory(p("SUB/F1")).code, IoStatus::kExists);

  std::vector<std::string> names;
  ASSERT_TRUE(env_->list_directory(p("SUB"), &names).ok());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DEEP", "F1"}));
  ASSERT_TRUE(env_->list_directory(root_, &names).ok());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SUB", "SUB-2"}));
  EXPECT_EQ(env_->list_directory(p("NONE"), &names).code, IoStatus::kNotFound);

  EXPECT_TRUE(env_->sync_directory(p("SUB")).ok());
  EXPECT_FALSE(env_->sync_directory(p("NONE")).ok());
  EXPECT_EQ(env_->remove(p("SUB/DEEP")).code, IoStatus::kExists);  // not empty
  ASSERT_TRUE(env_->remove(p("SUB/DEEP/F2")).ok());
  EXPECT_TRUE(env_->remove(p("SUB/DEEP")).ok());
  EXPECT_FALSE(env_->exists(p("SUB/DEEP")));
}

TEST_P(EnvContract, RenameDirectoryMovesItsFiles) {
  ASSERT_TRUE(env_->make_directory(p("D1")).ok());
  std::unique_ptr<File> f;
  ASSERT_TRUE(env_->open(p("D1/X"), OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->write(0, "x", 1).ok());
  f.reset();
  ASSERT_TRUE(env_->rename(p("D1"), p("D2")).ok());
  EXPECT_FALSE(env_->exists(p("D1/X")));
  EXPECT_EQ(read_all(p("D2/X")), "x");
}

INSTANTIATE_TEST_SUITE_P(Envs, EnvContract,
                         ::testing::Values(EnvCase{"posix", true}, EnvCase{"mem", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PosixEnv, LinksAreSeenAnywhereOnThePath) {
  testing::TempDir tmp;
  Env* env = posix_env();
  std::string root = tmp.path();
  ASSERT_TRUE(env->make_directory(root + "/REAL").ok());
  std::filesystem::create_directory_symlink(root + "/REAL", root + "/LINK");
  EXPECT_FALSE(env->is_link(root + "/REAL"));
  EXPECT_TRUE(env->is_link(root + "/LINK"));
  EXPECT_TRUE(env->is_link(root + "/LINK/FILE"));
  EXPECT_TRUE(env->is_symlink(root + "/LINK"));
  EXPECT_FALSE(env->is_symlink(root + "/LINK/FILE"));  // last component only
  EXPECT_FALSE(env->is_link(root + "/MISSING/FILE"));
}

TEST(PosixEnv, FileDescriptorsAreCloseOnExec) {
  testing::TempDir tmp;
  std::unique_ptr<File> f;
  ASSERT_TRUE(posix_env()->open(tmp.path() + "/F", OpenMode::kCreate, &f).ok());
  // The newest descriptor is the file's; every one from /proc/self/fd with
  // FD_CLOEXEC unset would leak into a print command or chained program.
  int leaked = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    auto target = std::filesystem::read_symlink(e.path(), ec);
    if (!ec && target.string() == tmp.path() + "/F") {
      int fd = std::stoi(e.path().filename().string());
      if ((fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) ++leaked;
    }
  }
  EXPECT_EQ(leaked, 0);
}

// Opening a FIFO would wait for a writer for ever (a listing opens every
// entry for its size); it is refused at once as not a regular file, and a
// regular file opened after it reads and writes normally (no O_NONBLOCK).
TEST(PosixEnv, FifoIsRefusedWithoutWaiting) {
  testing::TempDir tmp;
  std::string fifo = tmp.path() + "/PIPE";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::unique_ptr<File> f;
  for (OpenMode mode : {OpenMode::kRead, OpenMode::kReadWrite, OpenMode::kCreate})
    EXPECT_EQ(posix_env()->open(fifo, mode, &f).code, IoStatus::kInvalid);
  EXPECT_FALSE(f);
  ASSERT_TRUE(posix_env()->open(tmp.path() + "/F", OpenMode::kCreate, &f).ok());
  ASSERT_TRUE(f->write(0, "abc", 3).ok());
  int leaked_flags = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    auto target = std::filesystem::read_symlink(e.path(), ec);
    if (!ec && target.string() == tmp.path() + "/F") {
      int fd = std::stoi(e.path().filename().string());
      if (fcntl(fd, F_GETFL) & O_NONBLOCK) ++leaked_flags;
    }
  }
  EXPECT_EQ(leaked_flags, 0);
}

TEST(PosixEnv, FullWriteIsNoSpaceAndKeepsWhatFitted) {
  // A file-size limit makes the kernel refuse growth the way a full disk
  // does (EFBIG instead of ENOSPC); both are reported as kNoSpace.
  testing::TempDir tmp;
  std::unique_ptr<File> f;
  ASSERT_TRUE(posix_env()->open(tmp.path() + "/F", OpenMode::kCreate, &f).ok());
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string block(6000, 'x');
  IoStatus st = f->write(0, block.data(), block.size());
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(st.code, IoStatus::kNoSpace) << st.message;
  uint64_t size = 0;
  ASSERT_TRUE(f->size(&size).ok());
  EXPECT_EQ(size, 4096u);  // the part that fitted
}

TEST(MemEnv, LinksAreNeverFollowed) {
  MemEnv env;
  ASSERT_TRUE(env.make_directory("/d").ok());
  ASSERT_TRUE(env.add_link("/d/L", "/etc").ok());
  EXPECT_TRUE(env.is_link("/d/L"));
  EXPECT_TRUE(env.is_link("/d/L/passwd"));
  EXPECT_TRUE(env.is_symlink("/d/L"));
  EXPECT_FALSE(env.is_link("/d"));
  std::unique_ptr<File> f;
  EXPECT_EQ(env.open("/d/L", OpenMode::kRead, &f).code, IoStatus::kDenied);
  EXPECT_EQ(env.open("/d/L/passwd", OpenMode::kCreate, &f).code, IoStatus::kDenied);
  std::vector<std::string> names;
  EXPECT_EQ(env.list_directory("/d/L", &names).code, IoStatus::kDenied);
}

}  // namespace
}  // namespace desk::dos
