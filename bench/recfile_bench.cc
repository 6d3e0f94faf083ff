// The record-file engine against SQLite (WAL, full sync) and LMDB, read the
// same way (reads in one read transaction each), on the suite's record
// shapes (37, 60, 184 and 252 bytes) at the engine's default cache: load,
// finds, full and range scans, cold finds, durable updates and bytes on
// disk per record; the posting shape (one group over four files against
// one SQLite transaction of four statements); one writer beside a reader
// and two writers; `desk data` load, dump and check at 100k and 1M
// records; and the invoicing programs (KTDC printing, RCFC's listing, a pick
// list paged to its end, one KTEN posting) on companies of 100k and 1M
// records. Prints the ratio table with each goal beside its figure and, as
// its last line, "bench: N of M goals met".
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifdef DESK_HAVE_LMDB
#include <lmdb.h>
#endif

#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace {

using desk::recfile::RecordFileService;
namespace fs = std::filesystem;

// The counts lean on one another: cold finds and updates take the first 10000 and 500 of the
// kFinds picks, and the two-process reader takes the first 1000, so kFinds must stay at least as
// large as each of them.
constexpr int kFinds = 100000;
constexpr int kColdFinds = 10000;
constexpr int kPrefixScans = 1000;
constexpr int kUpdates = 500;
constexpr int kPostings = 300;
constexpr int kGroups = 5000;  // distinct secondary-key prefixes
constexpr int kRepeats = 3;    // read phases: median of this many

// Exits at once without unwinding the callers, so the bench directory stays on disk after a
// failure. In a forked child the status of 1 is what tells the parent that the phase failed.
[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "recfile_bench: %s\n", what.c_str());
  std::exit(1);
}

// The steady clock does not jump when the system time is set, so a phase cannot come out negative
// or stretched.
double seconds(const std::function<void()>& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Sorts its own copy and needs at least one value. With an even count it takes the upper middle:
// of {1, 2, 3, 4} it returns 3.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Keys: a 13-digit primary key in a scrambled order (unique), a 15-character
// secondary key whose first 9 characters name one of kGroups groups.
std::string pk(long i) {
  // The multiplier shares no factor with 10^13, so different i below 10^13 give different keys. i
  // = 0 gives "0000000012345" and i = 1 gives "0007919012348", which makes a load in order of i
  // insert in scattered key order.
  char b[16];
  std::snprintf(b, sizeof b, "%013lld", static_cast<long long>((i * 7919000003LL + 12345) % 10000000000000LL));
  return b;
}
// The multiplier leaves 761 modulo kGroups, which shares no factor with 5000, so each run of 5000
// consecutive records hits every group once: 100000 records put 20 in each group. i = 1 gives
// "NAME00761000001". The six-digit tail keeps the keys distinct up to 1M records.
std::string sk(long i) {
  char b[24];
  std::snprintf(b, sizeof b, "NAME%05ld%06ld", (i * 2654435761L) % kGroups, i % 1000000);
  return b;
}
// Must format the group just as sk does. The zero padding makes text order equal number order, so
// the prefix of group g + 1 can serve as the excluded upper end of group g, up to "NAME05000".
std::string sk_prefix(long g) {
  char b[16];
  std::snprintf(b, sizeof b, "NAME%05ld", g);
  return b;
}
// A record of the shape: the keys first (the shortest shape holds the
// primary key only), the rest filled.
std::string record(long i, size_t bytes, char fill = 'r') {
  // The head is 13 + 15 = 28 bytes, so a 37-byte record has 9 fill bytes after it. The fill
  // character lets an update change the data while the keys in the record stay the same.
  std::string r(bytes, fill);
  std::string head = pk(i) + sk(i);
  std::memcpy(r.data(), head.data(), std::min(head.size(), bytes));
  return r;
}

// Adds up file lengths, not allocated blocks. A directory is walked to its full depth, which is
// how the print jobs are measured, and a path that does not exist counts as 0.
uint64_t disk_bytes(const std::string& path) {
  uint64_t total = 0;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    for (auto& e : fs::recursive_directory_iterator(path, ec))
      if (e.is_regular_file(ec)) total += e.file_size(ec);
  } else if (fs::exists(path, ec)) {
    total = fs::file_size(path, ec);
  }
  return total;
}

// Asks the kernel to forget the cached pages of a file or of a whole directory. Callers close the
// engine first, since pages still mapped by a process are not dropped.
void drop_cache(const std::string& path) {
  std::error_code ec;
  std::vector<std::string> files;
  if (fs::is_directory(path, ec)) {
    for (auto& e : fs::recursive_directory_iterator(path, ec))
      if (e.is_regular_file(ec)) files.push_back(e.path().string());
  } else {
    // For a plain file the SQLite log beside it is tried as well; where there is none, the open
    // below fails and the name is skipped.
    files.push_back(path);
    files.push_back(path + "-wal");
  }
  for (const std::string& f : files) {
    // The sync has to come before the advice, because the kernel drops only clean pages and would
    // keep the ones still waiting to be written.
    int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Counts syncs and bytes written by the engine.
struct CountingEnv : desk::dos::Env {
  desk::dos::Env& base = *desk::dos::posix_env();
  // Running totals over the files opened through this object and its directory syncs.
  // posting_phase sets them to zero after its set-up so that they cover the timed postings only.
  uint64_t syncs = 0, written = 0;
  // Wraps one open file and passes each call on, counting writes and syncs on the way. It keeps a
  // reference to the environment, which must therefore outlive the files it opened.
  struct CountingFile : desk::dos::File {
    CountingEnv& env;
    std::unique_ptr<desk::dos::File> f;
    CountingFile(CountingEnv& e, std::unique_ptr<desk::dos::File> file) : env(e), f(std::move(file)) {}
    desk::dos::IoStatus read(uint64_t o, size_t n, char* b, size_t* g) override { return f->read(o, n, b, g); }
    desk::dos::IoStatus write(uint64_t o, const char* d, size_t n) override {
      // Counts the bytes asked for before the write is tried, so a failed write would be included.
      env.written += n;
      return f->write(o, d, n);
    }
    desk::dos::IoStatus sync() override {
      ++env.syncs;
      return f->sync();
    }
    desk::dos::IoStatus truncate(uint64_t s) override { return f->truncate(s); }
    desk::dos::IoStatus size(uint64_t* o) override { return f->size(o); }
    desk::dos::IoStatus lock(uint64_t o, desk::dos::LockMode m) override { return f->lock(o, m); }
    std::string identity() override { return f->identity(); }
  };
  desk::dos::IoStatus open(const std::string& p, desk::dos::OpenMode m, std::unique_ptr<desk::dos::File>* out) override {
    std::unique_ptr<desk::dos::File> f;
    desk::dos::IoStatus s = base.open(p, m, &f);
    // The wrapper is made only for a successful open; on failure the caller gets the status and
    // its pointer is left as it was.
    if (s.ok()) *out = std::make_unique<CountingFile>(*this, std::move(f));
    return s;
  }
  bool exists(const std::string& p) override { return base.exists(p); }
  bool is_directory(const std::string& p) override { return base.is_directory(p); }
  desk::dos::IoStatus remove(const std::string& p) override { return base.remove(p); }
  desk::dos::IoStatus rename(const std::string& a, const std::string& b) override { return base.rename(a, b); }
  desk::dos::IoStatus make_directory(const std::string& p) override { return base.make_directory(p); }
  desk::dos::IoStatus list_directory(const std::string& p, std::vector<std::string>* n) override {
    return base.list_directory(p, n);
  }
  desk::dos::IoStatus sync_directory(const std::string& p) override {
    // A directory sync counts the same as a file sync, so it also weighs on the goal of two syncs
    // per posting.
    ++syncs;
    return base.sync_directory(p);
  }
  bool is_link(const std::string& p) override { return base.is_link(p); }
  bool is_symlink(const std::string& p) override { return base.is_symlink(p); }
};

// The keys and records of a phase, made before it is timed.
struct Work {
  size_t bytes;
  long n;
  std::vector<std::string> pks, sks, recs;   // load
  std::vector<long> picks;                   // finds
  std::vector<std::string> pick_keys, upd_keys, upd_recs;
  std::vector<std::string> prefixes, prefix_ends;
  Work(long count, size_t shape) : bytes(shape), n(count) {
    pks.reserve(n), sks.reserve(n), recs.reserve(n);
    for (long i = 0; i < n; ++i) pks.push_back(pk(i)), sks.push_back(sk(i)), recs.push_back(record(i, bytes));
    // The fixed seed gives the same picks on each run, and all engines work from this one object,
    // so they look up the same keys in the same order.
    std::mt19937_64 rng(42);
    // Picks are drawn with repetition, so one record can be looked up more than once and some are
    // not looked up at all.
    for (int i = 0; i < kFinds; ++i) picks.push_back(static_cast<long>(rng() % n));
    for (long p : picks) pick_keys.push_back(pks[p]);
    // Updates reuse the first picks and keep each record's length and keys, changing only the fill
    // to 'u'. No index entry has to move, so the phase measures a rewrite of the data.
    for (int i = 0; i < kUpdates; ++i) upd_keys.push_back(pks[picks[i]]), upd_recs.push_back(record(picks[i], bytes, 'u'));
    // Stepping by 7 modulo 5000 gives 1000 different groups spread over the range: i = 714 gives
    // group 4998 and i = 715 wraps round to group 5.
    for (int i = 0; i < kPrefixScans; ++i)
      prefixes.push_back(sk_prefix((i * 7) % kGroups)), prefix_ends.push_back(sk_prefix((i * 7) % kGroups + 1));
  }
};

// The common face of the stores under test. Load comes first and once; finds and scans belong
// between begin_reads and end_reads, which the LMDB engine needs for its transaction; reopen_cold
// is called with no read phase open.
struct Engine {
  virtual ~Engine() = default;
  virtual const char* name() const = 0;
  virtual void load(const Work& w) = 0;
  virtual void begin_reads() = 0;
  virtual void end_reads() = 0;
  virtual void find(const std::string& key, std::string* rec) = 0;
  // Both scans return the number of records visited, which the callers check, and copy each record
  // out so that every engine pays for delivering the data and not just for walking its index.
  virtual long scan() = 0;
  // The end is the first key past the range. Only the SQLite engine uses it; the other two stop
  // when a key no longer starts with the prefix.
  virtual long prefix_scan(const std::string& p, const std::string& end) = 0;
  virtual void update(const std::string& key, const std::string& rec) = 0;  // durable
  virtual void reopen_cold() = 0;
  virtual uint64_t bytes_on_disk() = 0;
};

// ---------------------------------------------------------------------------
struct Ours : Engine {
  std::unique_ptr<RecordFileService> rf;
  // Valid only between open and close. It is taken anew after each open, since reopen_cold
  // replaces the whole service.
  int16_t h = 0;
  std::string path;
  Ours(const std::string& dir, long n, size_t shape) : path(dir + "/BENCH.D01") {
    rf = std::make_unique<RecordFileService>(*desk::dos::posix_env());
    int16_t st;
    // Sizes the file at the record plus 100 bytes each, in units of 128 bytes, plus 1000 spare.
    // For 100000 records of 252 bytes that is 35200000 / 128 + 1000 = 276000. The cap keeps the
    // result within the 32-bit argument.
    rf->rf_create(path, "BENCH", 128, static_cast<int32_t>(std::min<long>(n * (shape + 100) / 128 + 1000, 2000000000L)),
                  "BENCH FILE", st);
    if (st) die("create: " + rf->last_message());
    open();
  }
  void open() {
    int16_t st, failed;
    // The three vectors run in parallel, with slot 0 for the file and one closing slot after it;
    // the handle is read back from slot 0.
    std::vector<std::string> names{path, ""};
    std::vector<int16_t> lens{255, 0}, hs{0, 0};
    rf->rf_open_all(names, lens, hs, failed, st);
    if (st) die("open: " + rf->last_message());
    h = hs[0];
  }
  void close() {
    std::vector<int16_t> hs{h, 0};
    int16_t failed, st;
    rf->rf_close_all(hs, failed, st);
  }
  ~Ours() override { close(); }
  const char* name() const override { return "recfile"; }
  void load(const Work& w) override {
    int16_t st;
    // The whole load is one group, so it becomes durable in a single commit, like the single
    // transaction the other engines use.
    rf->group_begin(st);
    for (long i = 0; i < w.n; ++i) {
      std::string k = w.pks[i], s = w.sks[i];
      int32_t rn = 0;
      // Adding the record under its primary key sets rn, and the secondary key below is then
      // attached to that number, so the two calls cannot change places.
      rf->rf_add_record(h, 1, 13, k, rn, w.recs[i], st);
      if (st) die("add record: " + std::to_string(st));
      rf->rf_add_key(h, 2, 15, s, rn, st);
      if (st) die("add key: " + std::to_string(st));
    }
    rf->group_commit(st);
    if (st) die("commit: " + std::to_string(st));
  }
  void begin_reads() override {
    int16_t st;
    rf->read_begin(st);
  }
  void end_reads() override {
    int16_t st;
    rf->read_end(st);
  }
  std::string kbuf;
  void find(const std::string& key, std::string* rec) override {
    // The search works on this copy because the caller's key is const.
    kbuf = key;
    int32_t rn = 0;
    int16_t st, rl;
    // Two steps: the key lookup yields the record number, and the read fetches the record by that
    // number.
    rf->rf_find_equal(h, 1, 13, kbuf, rn, st);
    if (st) die("find " + key);
    rf->rf_read(h, rn, rl, *rec, st);
  }
  // Walks as the library's Cursor does: a find, then rows of keys with
  // their records in one call each (rf_read_next), in batches that grow so
  // a short range reads little past its end.
  desk::recfile::KeyRecords rows;
  long scan() override {
    // A single zero byte sorts before the digits that primary keys are made of, so the search
    // lands on the first record.
    std::string k(1, '\0'), rec;
    int32_t rn = 0;
    int16_t st, rl, rst;
    long n = 0;
    rf->rf_find_at_or_after(h, 1, 1, k, rn, st);
    // Status 105 counts as a usable position just as 0 does: the search key itself is not in the
    // file, but a later one was found.
    if (st != 0 && st != 105) return 0;
    rf->rf_read(h, rn, rl, rec, rst);
    ++n;
    // The first record comes from the find; the batches then continue from the handle's position
    // on key 1 with sizes 8, 16, 32 and so on up to 256.
    for (int batch = 8;; batch = std::min(batch * 2, 256)) {
      rf->rf_read_next(h, 1, batch, rows, st);
      // Any non-zero status ends the walk, an error as well as the end of the file. The caller's
      // check of the count against n is what tells the two apart.
      if (st) break;
      for (int i = 0; i < rows.count; ++i) {
        std::string_view r = rows.record(i);
        rec.assign(r.data(), r.size());
        ++n;
      }
    }
    return n;
  }
  long prefix_scan(const std::string& p, const std::string&) override {
    std::string k = p, rec;
    int32_t rn = 0;
    int16_t st, rl, rst;
    long n = 0;
    rf->rf_find_at_or_after(h, 2, 9, k, rn, st);
    // After the search k holds the key that was found, not the prefix asked for. If its first 9
    // characters differ, the group is empty and the result is 0.
    if ((st != 0 && st != 105) || k.compare(0, 9, p) != 0) return 0;
    rf->rf_read(h, rn, rl, rec, rst);
    ++n;
    // With 20 records in a group, the find gives 1, the first batch 8, and the second batch of 16
    // gives the remaining 11 and stops at its 12th row. So 25 records are fetched for 20 used,
    // where a first batch of 256 would waste far more.
    for (int batch = 8;; batch = std::min(batch * 2, 256)) {
      rf->rf_read_next(h, 2, batch, rows, st);
      if (st) return n;
      for (int i = 0; i < rows.count; ++i) {
        if (rows.key(i).compare(0, 9, p) != 0) return n;
        std::string_view r = rows.record(i);
        rec.assign(r.data(), r.size());
        ++n;
      }
    }
  }
  void update(const std::string& key, const std::string& rec) override {
    kbuf = key;
    int32_t rn = 0;
    int16_t st;
    // The write goes by record number, so the key has to be looked up first. No group is opened,
    // which leaves each write to stand as a durable unit of its own.
    rf->rf_find_equal(h, 1, 13, kbuf, rn, st);
    if (st) die("update find");
    rf->rf_write(h, rn, static_cast<int16_t>(rec.size()), rec, st);
    if (st) die("update write");
  }
  void reopen_cold() override {
    // The file is closed before the kernel's pages are dropped, and the new service starts without
    // the old one's in-process cache, so the next finds have to go to disk.
    close();
    drop_cache(path);
    rf = std::make_unique<RecordFileService>(*desk::dos::posix_env());
    open();
  }
  uint64_t bytes_on_disk() override { return disk_bytes(path); }
};

// ---------------------------------------------------------------------------
struct Sqlite : Engine {
  // The statements belong to this connection. They are prepared once and reset after each use, so
  // parsing SQL is not part of the timed work, and they must be prepared again after a reopen.
  sqlite3* db = nullptr;
  sqlite3_stmt *ins = nullptr, *get = nullptr, *all = nullptr, *range = nullptr, *upd = nullptr;
  std::string path;
  explicit Sqlite(const std::string& dir) : path(dir + "/bench.sqlite") {
    open();
    // An ordinary table with two indexes stands for a record with a primary and a secondary key: a
    // lookup goes through an index and then to the row, as the record file goes from key to record
    // number.
    exec("CREATE TABLE t(pk TEXT NOT NULL, sk TEXT NOT NULL, data BLOB NOT NULL)");
    exec("CREATE UNIQUE INDEX t_pk ON t(pk)");
    exec("CREATE INDEX t_sk ON t(sk)");
    // Must follow the CREATE statements, since SQLite resolves table names when it prepares a
    // statement.
    prepare();
  }
  void open() {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) die("sqlite open");
    exec("PRAGMA journal_mode=WAL");
    // The synchronous level and the cache size belong to the connection, not the file, so they are
    // set on each open. FULL makes each commit in WAL mode sync the log, which is what makes the
    // updates durable.
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA cache_size=-262144");  // 256 MB, the engine's default per file
  }
  void prepare() {
    prep("INSERT INTO t(pk, sk, data) VALUES(?1, ?2, ?3)", &ins);
    prep("SELECT data FROM t WHERE pk = ?1", &get);
    prep("SELECT pk, data FROM t ORDER BY pk", &all);
    prep("SELECT data FROM t WHERE sk >= ?1 AND sk < ?2 ORDER BY sk", &range);
    prep("UPDATE t SET data = ?2 WHERE pk = ?1", &upd);
  }
  void close() {
    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // some. Finalizing a null statement does nothing.
    for (sqlite3_stmt* s : {ins, get, all, range, upd}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  ~Sqlite() override { close(); }
  void exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) die(std::string("sqlite: ") + err);
  }
  void prep(const char* sql, sqlite3_stmt** s) {
    if (sqlite3_prepare_v2(db, sql, -1, s, nullptr) != SQLITE_OK) die(sqlite3_errmsg(db));
  }
  const char* name() const override { return "sqlite"; }
  void load(const Work& w) override {
    exec("BEGIN");
    for (long i = 0; i < w.n; ++i) {
      // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. The strings must stay
      // unchanged until the step is done, and those in Work do.
      sqlite3_bind_text(ins, 1, w.pks[i].data(), static_cast<int>(w.pks[i].size()), SQLITE_STATIC);
      sqlite3_bind_text(ins, 2, w.sks[i].data(), static_cast<int>(w.sks[i].size()), SQLITE_STATIC);
      sqlite3_bind_blob(ins, 3, w.recs[i].data(), static_cast<int>(w.recs[i].size()), SQLITE_STATIC);
      if (sqlite3_step(ins) != SQLITE_DONE) die("sqlite insert");
      sqlite3_reset(ins);
    }
    exec("COMMIT");
    // Moves the log into the database file inside the timed load, so the read phases start from
    // the main file and not from a large log.
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  // A plain BEGIN takes its snapshot at the first SELECT. Holding one transaction over the phase
  // spares each find the cost of taking and releasing locks.
  void begin_reads() override { exec("BEGIN"); }
  void end_reads() override { exec("COMMIT"); }
  void find(const std::string& key, std::string* rec) override {
    sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(get) != SQLITE_ROW) die("sqlite find");
    // The column pointer is good only until the statement is stepped or reset, so the copy is made
    // before the reset below.
    rec->assign(static_cast<const char*>(sqlite3_column_blob(get, 0)), sqlite3_column_bytes(get, 0));
    sqlite3_reset(get);
  }
  long scan() override {
    long n = 0;
    std::string rec;
    while (sqlite3_step(all) == SQLITE_ROW) {
      rec.assign(static_cast<const char*>(sqlite3_column_blob(all, 1)), sqlite3_column_bytes(all, 1));
      ++n;
    }
    sqlite3_reset(all);
    return n;
  }
  // Takes the half-open range from lo up to but not including hi, which equals the prefix test of
  // the other engines because hi is the next group's prefix.
  long prefix_scan(const std::string& lo, const std::string& hi) override {
    sqlite3_bind_text(range, 1, lo.data(), static_cast<int>(lo.size()), SQLITE_STATIC);
    sqlite3_bind_text(range, 2, hi.data(), static_cast<int>(hi.size()), SQLITE_STATIC);
    long n = 0;
    std::string rec;
    while (sqlite3_step(range) == SQLITE_ROW) {
      rec.assign(static_cast<const char*>(sqlite3_column_blob(range, 0)), sqlite3_column_bytes(range, 0));
      ++n;
    }
    sqlite3_reset(range);
    return n;
  }
  void update(const std::string& key, const std::string& rec) override {
    // Called outside a transaction, so each step commits by itself and syncs the log. The key is
    // parameter 1 and the data parameter 2, the reverse of their order in the SQL text.
    sqlite3_bind_text(upd, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_blob(upd, 2, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
    if (sqlite3_step(upd) != SQLITE_DONE) die("sqlite update");
    sqlite3_reset(upd);
  }
  void reopen_cold() override {
    // Empties the log first so that the cold finds read the database file itself. Settings and
    // statements went with the old connection, so both are set up again after the cache is
    // dropped.
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    close();
    drop_cache(path);
    open();
    prepare();
  }
  uint64_t bytes_on_disk() override {
    // Only the main file is measured, so the log's content has to be moved into it first.
    exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return disk_bytes(path);
  }
};

// ---------------------------------------------------------------------------
#ifdef DESK_HAVE_LMDB
struct Lmdb : Engine {
  MDB_env* env = nullptr;
  MDB_dbi main = 0, sec = 0;
  // The one open read transaction, or null. Finds and scans use it directly and so need
  // begin_reads to have run.
  MDB_txn* rtxn = nullptr;
  std::string dir;
  explicit Lmdb(const std::string& d) : dir(d + "/lmdb") {
    fs::create_directories(dir);
    open();
    MDB_txn* t;
    // The two database handles are opened in a transaction that commits, since LMDB keeps such
    // handles for later transactions only after a commit.
    check(mdb_txn_begin(env, nullptr, 0, &t));
    check(mdb_dbi_open(t, "main", MDB_CREATE, &main));
    // Each secondary key maps to a primary key, not to the record. DUPSORT lets one secondary key
    // hold several.
    check(mdb_dbi_open(t, "sec", MDB_CREATE | MDB_DUPSORT, &sec));
    check(mdb_txn_commit(t));
  }
  void open() {
    check(mdb_env_create(&env));
    // An upper limit on the file's size and a reservation of address space, not of disk: 16 GiB. A
    // put that needed more would fail.
    check(mdb_env_set_mapsize(env, size_t{16} << 30));
    // Named databases can be opened only if this is set before the environment is opened; two of
    // the four places are used.
    check(mdb_env_set_maxdbs(env, 4));
    // No flags, so LMDB keeps its default of syncing at each commit, which the durable updates
    // rely on.
    check(mdb_env_open(env, dir.c_str(), 0, 0664));
  }
  ~Lmdb() override {
    // A read transaction must end before its environment is closed.
    end_reads();
    mdb_env_close(env);
  }
  static void check(int rc) {
    if (rc != 0) die(std::string("lmdb: ") + mdb_strerror(rc));
  }
  // LMDB's value type has no const pointer, so the cast is needed. It borrows the string's bytes,
  // so the string has to outlive the call that uses it.
  static MDB_val val(const std::string& s) { return {s.size(), const_cast<char*>(s.data())}; }
  const char* name() const override { return "lmdb"; }
  void load(const Work& w) override {
    MDB_txn* t;
    check(mdb_txn_begin(env, nullptr, 0, &t));
    for (long i = 0; i < w.n; ++i) {
      MDB_val kv = val(w.pks[i]), rv = val(w.recs[i]), sv = val(w.sks[i]);
      check(mdb_put(t, main, &kv, &rv, 0));
      // The primary key is stored here as the value, ready to be looked up in the main database by
      // prefix_scan.
      check(mdb_put(t, sec, &sv, &kv, 0));
    }
    check(mdb_txn_commit(t));
  }
  void begin_reads() override {
    // The test makes a second call harmless; LMDB by default allows a thread only one read
    // transaction at a time.
    if (!rtxn) check(mdb_txn_begin(env, nullptr, MDB_RDONLY, &rtxn));
  }
  void end_reads() override {
    // Abort is the normal way to end a read-only transaction, as there is nothing to commit.
    // Clearing the pointer lets the destructor and reopen_cold call this whether or not a phase is
    // open.
    if (rtxn) mdb_txn_abort(rtxn);
    rtxn = nullptr;
  }
  void find(const std::string& key, std::string* rec) override {
    MDB_val kv = val(key), rv;
    check(mdb_get(rtxn, main, &kv, &rv));
    // The data points into the memory map and is good only while the transaction lasts, so it is
    // copied out.
    rec->assign(static_cast<const char*>(rv.mv_data), rv.mv_size);
  }
  long scan() override {
    MDB_cursor* c;
    check(mdb_cursor_open(rtxn, main, &c));
    MDB_val k, v;
    long n = 0;
    std::string rec;
    for (int rc = mdb_cursor_get(c, &k, &v, MDB_FIRST); rc == 0; rc = mdb_cursor_get(c, &k, &v, MDB_NEXT)) {
      rec.assign(static_cast<const char*>(v.mv_data), v.mv_size);
      ++n;
    }
    mdb_cursor_close(c);
    return n;
  }
  long prefix_scan(const std::string& p, const std::string&) override {
    MDB_cursor* c;
    check(mdb_cursor_open(rtxn, sec, &c));
    // MDB_SET_RANGE moves to the first key not below the prefix and puts that key in k, so the
    // loop can test the prefix on the first entry as on the later ones.
    MDB_val k = val(p), v;
    long n = 0;
    std::string rec;
    for (int rc = mdb_cursor_get(c, &k, &v, MDB_SET_RANGE);
         rc == 0 && k.mv_size >= p.size() && std::memcmp(k.mv_data, p.data(), p.size()) == 0;
         rc = mdb_cursor_get(c, &k, &v, MDB_NEXT)) {
      MDB_val rv;
      // The entry's value is a primary key, so each row costs a second lookup to fetch the record.
      check(mdb_get(rtxn, main, &v, &rv));
      rec.assign(static_cast<const char*>(rv.mv_data), rv.mv_size);
      ++n;
    }
    mdb_cursor_close(c);
    return n;
  }
  void update(const std::string& key, const std::string& rec) override {
    MDB_txn* t;
    // One write transaction per update, so each commit syncs. The secondary database is left alone
    // because an update does not change the keys.
    check(mdb_txn_begin(env, nullptr, 0, &t));
    MDB_val kv = val(key), rv = val(rec);
    check(mdb_put(t, main, &kv, &rv, 0));
    check(mdb_txn_commit(t));
  }
  void reopen_cold() override {
    end_reads();
    // Closing the environment unmaps the file, without which its pages would stay in memory when
    // the cache is dropped. The database handles go with it and are opened again below, with
    // DUPSORT but without MDB_CREATE, as both exist by now.
    mdb_env_close(env);
    drop_cache(dir);
    open();
    MDB_txn* t;
    check(mdb_txn_begin(env, nullptr, 0, &t));
    check(mdb_dbi_open(t, "main", 0, &main));
    check(mdb_dbi_open(t, "sec", MDB_DUPSORT, &sec));
    check(mdb_txn_commit(t));
  }
  // Counts the data file only, not the lock file that LMDB keeps beside it.
  uint64_t bytes_on_disk() override { return disk_bytes(dir + "/data.mdb"); }
};
#endif

// ---------------------------------------------------------------------------
// Results.
struct Row {
  // One line of the table. Figures stand in engine order (recfile, SQLite, LMDB) and there may be
  // fewer than three; the ratio columns are printed only for the units "s" and "B".
  std::string phase;
  std::vector<double> t;  // per engine: seconds (or bytes per record)
  std::string unit = "s";
};
// A bound where less is better; a figure equal to the limit still meets it.
struct Goal {
  std::string what;
  double figure;
  double limit;
  bool met() const { return figure <= limit; }
};
// The phases add to these two lists and main prints them at the end. The program figures are
// gathered in a child process whose copies are separate, so they come back through a pipe.
std::vector<Row> rows;
std::vector<Goal> goals;
std::vector<std::string> engine_names;

// The order is relied on elsewhere: index 0 is the record file, 1 is SQLite and 2, where built in,
// is LMDB. Each starts in an emptied directory of its own.
std::vector<std::unique_ptr<Engine>> make_engines(const std::string& base, long n, size_t shape) {
  std::vector<std::unique_ptr<Engine>> e;
  for (int i = 0; i < 3; ++i) {
    std::string d = base + "/e" + std::to_string(i);
    fs::remove_all(d);
    fs::create_directories(d);
  }
  e.push_back(std::make_unique<Ours>(base + "/e0", n, shape));
  e.push_back(std::make_unique<Sqlite>(base + "/e1"));
#ifdef DESK_HAVE_LMDB
  e.push_back(std::make_unique<Lmdb>(base + "/e2"));
#endif
  return e;
}

// Times f on every engine, repeats times with the engines' order rotated,
// inside a read transaction when `reads`; the median per engine.
Row phase(std::vector<std::unique_ptr<Engine>>& engines, const std::string& name, int repeats, bool reads,
          const std::function<void(Engine&)>& f) {
  Row r{name, std::vector<double>(engines.size(), 0.0)};
  std::vector<std::vector<double>> times(engines.size());
  for (int rep = 0; rep < repeats; ++rep)
    for (size_t k = 0; k < engines.size(); ++k) {
      // With three engines the order is 0 1 2, then 1 2 0, then 2 0 1, so over three repeats each
      // engine runs once in each place and drift in the machine's speed is shared out.
      size_t e = (k + rep) % engines.size();
      // Opening and ending the read transaction fall outside the timed span.
      if (reads) engines[e]->begin_reads();
      times[e].push_back(seconds([&] { f(*engines[e]); }));
      if (reads) engines[e]->end_reads();
    }
  for (size_t e = 0; e < engines.size(); ++e) r.t[e] = median(times[e]);
  rows.push_back(r);
  std::fprintf(stderr, "  %s done\n", name.c_str());
  return r;
}

// The ratio of the record file to another engine, where above 1 means slower or larger. A missing
// engine gives 0, which would meet any limit, so callers check that LMDB is present before setting
// a goal on it.
double vs(const Row& r, int other) { return r.t.size() > static_cast<size_t>(other) ? r.t[0] / r.t[other] : 0; }

// Runs one record shape through all phases on fresh files. The order matters: the reads need the
// load, the updates come after the warm reads, and the cold finds come last because they reopen
// every engine.
void shape_phases(const std::string& base, long n, size_t shape, bool scans_goal) {
  std::string tag = std::to_string(shape) + "B " + (n >= 1000000 ? "1M" : std::to_string(n / 1000) + "k");
  Work w(n, shape);
  auto engines = make_engines(base, n, shape);
  // Run once, since a second load would insert the same unique keys again.
  phase(engines, "load " + tag, 1, false, [&](Engine& e) { e.load(w); });
  phase(engines, "finds " + tag, kRepeats, true, [&](Engine& e) {
    std::string rec;
    for (const std::string& k : w.pick_keys) {
      e.find(k, &rec);
      // Each record begins with its primary key, so comparing 13 bytes proves that the right one
      // came back.
      if (rec.compare(0, 13, k) != 0) die(std::string(e.name()) + ": wrong record");
    }
  });
  Row scan = phase(engines, "full scan " + tag, kRepeats, true, [&](Engine& e) {
    if (e.scan() != n) die(std::string(e.name()) + ": scan count");
  });
  Row range = phase(engines, "range scans (1000) " + tag, kRepeats, true, [&](Engine& e) {
    long seen = 0;
    for (int i = 0; i < kPrefixScans; ++i) seen += e.prefix_scan(w.prefixes[i], w.prefix_ends[i]);
    // A floor of one record per prefix, enough to catch a scan that finds nothing. At 100000
    // records a full result is 20 for each of the 1000 prefixes.
    if (seen < kPrefixScans) die(std::string(e.name()) + ": prefix scans found too little");
  });
  Row upd = phase(engines, "durable updates (500) " + tag, 1, false, [&](Engine& e) {
    for (int i = 0; i < kUpdates; ++i) e.update(w.upd_keys[i], w.upd_recs[i]);
  });
  (void)upd;
  // Reopening is not timed. The phase after it runs once only, because a repeat would find the
  // pages already cached.
  for (auto& e : engines) e->reopen_cold();
  phase(engines, "cold finds (10k) " + tag, 1, true, [&](Engine& e) {
    std::string rec;
    for (int i = 0; i < kColdFinds; ++i) e.find(w.pick_keys[i], &rec);
  });
  // Measured after the updates, so any growth they caused is part of the figure.
  Row space{"bytes on disk per record " + tag, {}, "B"};
  for (auto& e : engines) space.t.push_back(static_cast<double>(e->bytes_on_disk()) / static_cast<double>(n));
  rows.push_back(space);
  goals.push_back({"space " + tag + " vs sqlite", vs(space, 1), 1.3});
  if (scans_goal && engines.size() > 2) {
    goals.push_back({"full scan " + tag + " vs lmdb", vs(scan, 2), 1.5});
    goals.push_back({"range scans " + tag + " vs lmdb", vs(range, 2), 1.5});
  }
  // Destroys the engines, which closes their files, before the directories are removed.
  engines.clear();
  fs::remove_all(base + "/e0");
  fs::remove_all(base + "/e1");
  fs::remove_all(base + "/e2");
}

// ---------------------------------------------------------------------------
// The posting shape: customer update, two transaction adds, tax update, in
// one durable unit.
void posting_phase(const std::string& base) {
  std::string dir = base + "/post";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Declared before the service that uses it, so that it is destroyed after it and the wrapped
  // files can still reach their counters.
  CountingEnv counting;
  const std::vector<std::string> files{"CUST", "TRN", "INV", "TAX"};
  {
    // The files are made by a service on the plain environment, in a scope of its own, so it is
    // gone before the counted one opens them.
    RecordFileService rf(*desk::dos::posix_env());
    int16_t st;
    for (const std::string& f : files) {
      rf.rf_create(dir + "/" + f + ".D01", f, 128, 200000, f, st);
      if (st) die("posting create");
    }
  }
  RecordFileService rf(counting);
  std::vector<std::string> names;
  for (const std::string& f : files) names.push_back(dir + "/" + f + ".D01");
  names.push_back("");
  // Record lengths in the order of `files`, with a closing 0. The handles follow the same order:
  // hs[0] is CUST, hs[1] is TRN and hs[3] is TAX.
  std::vector<int16_t> lens{184, 37, 252, 60, 0}, hs(5, 0);
  int16_t failed, st;
  rf.rf_open_all(names, lens, hs, failed, st);
  if (st) die("posting open");
  std::string cust(184, 'c'), tax(60, 't'), trn(37, 'x'), inv(252, 'i');
  int32_t crn = 0, trn0 = 0, tax_rn = 0;
  std::string k = "CUST01";
  // The record numbers set here are kept, and the timed loop rewrites these two records by number
  // without a lookup.
  rf.rf_add_record(hs[0], 1, 6, k, crn, cust, st);
  k = "TAX01";
  rf.rf_add_record(hs[3], 1, 5, k, tax_rn, tax, st);
  (void)trn0;
  for (int i = 0; i < 50; ++i) {  // warm: the files have their first pages
    k = "W" + std::to_string(i);
    int32_t rn;
    rf.rf_add_record(hs[1], 1, 13, k, rn, trn, st);
  }
  counting.syncs = counting.written = 0;
  std::vector<std::string> keys1, keys2;
  for (int i = 0; i < kPostings; ++i) {
    char b[16];
    // Builds 9-character keys in pairs before the clock starts: i = 12 gives "T0000012A", and
    // changing character 8 gives "T0000012B".
    std::snprintf(b, sizeof b, "T%07dA", i);
    keys1.push_back(b);
    b[8] = 'B';
    keys2.push_back(b);
  }
  double ours = seconds([&] {
    for (int i = 0; i < kPostings; ++i) {
      // The four changes between begin and commit form one durable unit, to match the four
      // statements in the SQLite transaction below.
      rf.group_begin(st);
      rf.rf_write(hs[0], crn, 184, cust, st);
      std::string a = keys1[i], b = keys2[i];
      int32_t rn;
      rf.rf_add_record(hs[1], 1, 9, a, rn, trn, st);
      rf.rf_add_record(hs[1], 1, 9, b, rn, trn, st);
      rf.rf_write(hs[3], tax_rn, 60, tax, st);
      rf.group_commit(st);
      if (st) die("posting commit " + std::to_string(st));
    }
  });
  // Both averages are taken before the files are closed, so whatever the close writes or syncs is
  // not charged to the postings.
  double syncs = static_cast<double>(counting.syncs) / kPostings;
  double written = static_cast<double>(counting.written) / kPostings;
  rf.rf_close_all(hs, failed, st);

  sqlite3* db;
  if (sqlite3_open((dir + "/post.sqlite").c_str(), &db) != SQLITE_OK) die("sqlite open");
  auto exec = [&](const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) die(std::string("sqlite: ") + err);
  };
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=FULL");
  exec("CREATE TABLE cust(k TEXT PRIMARY KEY, d BLOB)");
  exec("CREATE TABLE trn(k TEXT PRIMARY KEY, d BLOB)");
  exec("CREATE TABLE tax(k TEXT PRIMARY KEY, d BLOB)");
  exec("INSERT INTO cust VALUES('CUST01', zeroblob(184))");
  exec("INSERT INTO tax VALUES('TAX01', zeroblob(60))");
  sqlite3_stmt *uc, *it, *ut;
  // Prepared after the tables exist and reused for each posting, as in the main SQLite engine.
  sqlite3_prepare_v2(db, "UPDATE cust SET d = ?1 WHERE k = 'CUST01'", -1, &uc, nullptr);
  sqlite3_prepare_v2(db, "INSERT INTO trn VALUES(?1, ?2)", -1, &it, nullptr);
  sqlite3_prepare_v2(db, "UPDATE tax SET d = ?1 WHERE k = 'TAX01'", -1, &ut, nullptr);
  double lite = seconds([&] {
    for (int i = 0; i < kPostings; ++i) {
      exec("BEGIN");
      sqlite3_bind_blob(uc, 1, cust.data(), 184, SQLITE_STATIC);
      sqlite3_step(uc), sqlite3_reset(uc);
      // Goes through pointers, so no key is copied and the bytes bound as static stay alive for
      // the step.
      for (const std::string* key : {&keys1[i], &keys2[i]}) {
        sqlite3_bind_text(it, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        sqlite3_bind_blob(it, 2, trn.data(), 37, SQLITE_STATIC);
        if (sqlite3_step(it) != SQLITE_DONE) die("sqlite posting");
        sqlite3_reset(it);
      }
      sqlite3_bind_blob(ut, 1, tax.data(), 60, SQLITE_STATIC);
      sqlite3_step(ut), sqlite3_reset(ut);
      exec("COMMIT");
    }
  });
  for (sqlite3_stmt* s : {uc, it, ut}) sqlite3_finalize(s);
  sqlite3_close(db);
  rows.push_back({"posting (4 files, 300 durable)", {ours, lite}});
  rows.push_back({"posting: syncs per posting", {syncs}, "n"});
  rows.push_back({"posting: KB written per posting", {written / 1024}, "KB"});
  // On average a posting may use at most two syncs and 64 KB of writes, and take at most 1.2 times
  // as long as SQLite.
  goals.push_back({"posting fdatasync calls", syncs, 2});
  goals.push_back({"posting KB written", written / 1024, 64});
  goals.push_back({"posting vs sqlite WAL FULL", ours / lite, 1.2});
  fs::remove_all(dir);
}

// ---------------------------------------------------------------------------
// Two processes: one writer (durable updates) beside a reader (finds), and
// two writers, on one file; the writers' wall time.
double two_process(const std::string& dir, bool ours, bool two_writers, const Work& w) {
  // Runs in a forked child and ends it with _exit. It takes every update from `who` on, or every
  // second one when there are two writers, so writer 0 does items 0, 2, 4 and writer 1 does 1, 3,
  // 5, which is 250 each.
  auto writer = [&](int who) {
    if (ours) {
      // Opened after the fork, so each process has its own service, files and locks and shares
      // only the file on disk.
      RecordFileService rf(*desk::dos::posix_env());
      int16_t st, failed;
      std::vector<std::string> names{dir + "/BENCH.D01", ""};
      std::vector<int16_t> lens{255, 0}, hs{0, 0};
      rf.rf_open_all(names, lens, hs, failed, st);
      for (int i = who; i < kUpdates; i += two_writers ? 2 : 1) {
        std::string k = w.upd_keys[i];
        int32_t rn = 0;
        rf.rf_find_equal(hs[0], 1, 13, k, rn, st);
        rf.rf_write(hs[0], rn, static_cast<int16_t>(w.upd_recs[i].size()), w.upd_recs[i], st);
        if (st) _exit(3);
      }
      rf.rf_close_all(hs, failed, st);
    } else {
      sqlite3* db;
      sqlite3_open((dir + "/bench.sqlite").c_str(), &db);
      // Waits up to 30 seconds for the other process's lock instead of failing at once with a busy
      // error.
      sqlite3_busy_timeout(db, 30000);
      sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
      sqlite3_stmt* upd;
      sqlite3_prepare_v2(db, "UPDATE t SET data = ?2 WHERE pk = ?1", -1, &upd, nullptr);
      for (int i = who; i < kUpdates; i += two_writers ? 2 : 1) {
        sqlite3_bind_text(upd, 1, w.upd_keys[i].data(), 13, SQLITE_STATIC);
        sqlite3_bind_blob(upd, 2, w.upd_recs[i].data(), static_cast<int>(w.upd_recs[i].size()), SQLITE_STATIC);
        if (sqlite3_step(upd) != SQLITE_DONE) _exit(4);
        sqlite3_reset(upd);
      }
      sqlite3_finalize(upd);
      sqlite3_close(db);
    }
    // Leaves without running exit handlers or flushing output buffers, both of which the child
    // inherited from the parent.
    _exit(0);
  };
  // Does a fixed amount of work, 20 rounds of the same 1000 finds, and does not watch for the
  // writer to finish. No read transaction spans the finds, so each one stands alone.
  auto reader = [&](int rounds) {
    std::string rec;
    if (ours) {
      RecordFileService rf(*desk::dos::posix_env());
      int16_t st, failed, rl;
      std::vector<std::string> names{dir + "/BENCH.D01", ""};
      std::vector<int16_t> lens{255, 0}, hs{0, 0};
      rf.rf_open_all(names, lens, hs, failed, st);
      for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < 1000; ++i) {
          std::string k = w.pick_keys[i];
          int32_t rn = 0;
          rf.rf_find_equal(hs[0], 1, 13, k, rn, st);
          rf.rf_read(hs[0], rn, rl, rec, st);
        }
      rf.rf_close_all(hs, failed, st);
    } else {
      sqlite3* db;
      sqlite3_open((dir + "/bench.sqlite").c_str(), &db);
      sqlite3_busy_timeout(db, 30000);
      sqlite3_stmt* get;
      sqlite3_prepare_v2(db, "SELECT data FROM t WHERE pk = ?1", -1, &get, nullptr);
      for (int r = 0; r < rounds; ++r)
        for (int i = 0; i < 1000; ++i) {
          sqlite3_bind_text(get, 1, w.pick_keys[i].data(), 13, SQLITE_STATIC);
          sqlite3_step(get), sqlite3_reset(get);
        }
      sqlite3_finalize(get);
      sqlite3_close(db);
    }
    _exit(0);
  };
  std::vector<pid_t> kids;
  // The time runs from before the first fork until both children have been waited for, so it is
  // set by the slower of the two, whether writer or reader.
  double t = seconds([&] {
    pid_t a = fork();
    if (a == 0) writer(0);
    kids.push_back(a);
    pid_t b = fork();
    if (b == 0) {
      // writer does not return, so the reader below is reached only when there is a single writer.
      if (two_writers) writer(1);
      reader(20);
    }
    kids.push_back(b);
    for (pid_t p : kids) {
      int status = 0;
      waitpid(p, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("two-process child failed");
    }
  });
  return t;
}

void sharing_phases(const std::string& base) {
  const long n = 100000;
  Work w(n, 252);
  auto engines = make_engines(base, n, 252);
  engines[0]->load(w);
  engines[1]->load(w);
  engines.resize(2);  // close files: the children open their own
  engines.clear();
  // The second pair of runs works on the files the first pair has already updated, for both
  // engines alike.
  double ow = two_process(base + "/e0", true, false, w), sw = two_process(base + "/e1", false, false, w);
  double o2 = two_process(base + "/e0", true, true, w), s2 = two_process(base + "/e1", false, true, w);
  rows.push_back({"one writer + one reader (500 upd)", {ow, sw}});
  rows.push_back({"two writers (250 upd each)", {o2, s2}});
  fs::remove_all(base + "/e0");
  fs::remove_all(base + "/e1");
  fs::remove_all(base + "/e2");
}

// ---------------------------------------------------------------------------
// `desk data` on the customer file: load, dump and check as the suite's
// own command, against writing the same bytes at disk speed.
struct Run {
  double secs = 0;
  long peak_kb = 0;
};

// Runs the binary and waits for it. Input is redirected only when a file is named, output goes to
// a file or is thrown away, and error messages still reach the terminal. args needs at least two
// entries, as the failure message names both.
Run run_desk(const std::string& desk, const std::vector<std::string>& args, const std::string& in,
             const std::string& out) {
  Run r;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (!in.empty()) {
      int fd = ::open(in.c_str(), O_RDONLY);
      dup2(fd, 0);
    }
    int fd = ::open(out.empty() ? "/dev/null" : out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    std::vector<char*> argv;
    std::vector<std::string> all{desk};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer to the strings in `all`, so they are taken only after that vector is
    // complete; adding to it later could move the strings.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(desk.c_str(), argv.data());
    // Reached only if the program could not be started; the parent sees the 127 and stops.
    _exit(127);
  }
  int status = 0;
  struct rusage ru {};
  // wait4 reports the resources of this one child, so the peak memory is not mixed with that of
  // earlier runs. Linux gives ru_maxrss in kilobytes.
  wait4(pid, &status, 0, &ru);
  r.secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.peak_kb = ru.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("desk " + args[0] + " " + args[1] + " failed");
  return r;
}

// Seconds to write `bytes` to a new file and sync it: the disk's bandwidth.
double disk_write_seconds(const std::string& dir, uint64_t bytes) {
  std::string p = dir + "/bandwidth";
  std::string block(1 << 20, 'b');
  double t = seconds([&] {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Writes blocks of 1 MiB and a shorter last one: 2.5 MiB goes out as 1, 1 and 0.5. The sync is
    // inside the timed span, since otherwise only the copy into the page cache would be measured.
    for (uint64_t done = 0; done < bytes; done += block.size())
      if (::write(fd, block.data(), std::min<uint64_t>(block.size(), bytes - done)) < 0) die("write");
    ::fdatasync(fd);
    ::close(fd);
  });
  fs::remove(p);
  return t;
}

// Fills the digits from the right, padding with zeros: 35 gives "00000Z" and 36 gives "000010" at
// width 6. v must not be negative, and digits beyond the width are lost; six digits hold over two
// thousand million values.
std::string base36(long v, int width) {
  std::string s(width, '0');
  for (int i = width - 1; i >= 0; --i, v /= 36) s[i] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[v % 36];
  return s;
}

// A program run headless from a key script on a company's data root: its
// print jobs go to `printer`, its snapshots to `snap`.
Run run_program(const std::string& desk, const std::string& root, const std::string& code,
                const std::string& keys_text, const std::string& printer, const std::string& snap) {
  std::string keys = root + "/" + code + ".keys";
  {
    // The scope closes the stream, which puts the whole script on disk before the program starts
    // reading it.
    std::ofstream k(keys, std::ios::binary);
    k << keys_text;
  }
  // Emptied before each run, so the size measured afterwards is that of one print job.
  fs::remove_all(printer);
  fs::create_directories(printer);
  return run_desk(desk, {"--data", root, "--date", "03/15/87", "--start", code, "--keys", keys, "--printer", printer,
                         "--snap", snap},
                  "", "");
}

std::string read_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream b;
  b << f.rdbuf();
  return b.str();
}

// The median of three runs (by time).
Run median_run(std::vector<Run> runs) {
  // Sorts whole runs, so the peak memory reported is that of the run with the median time and not
  // a median of the peaks.
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.secs < b.secs; });
  return runs[runs.size() / 2];
}

// Writing `bytes` at disk speed: the median of three measures.
double disk_write_median(const std::string& dir, uint64_t bytes) {
  return median({disk_write_seconds(dir, bytes), disk_write_seconds(dir, bytes), disk_write_seconds(dir, bytes)});
}

// The invoicing programs on the demo company made with N records in each of
// its customer, service invoice and automatic transaction files: KTDC
// printing every service invoice, RCFC's listing of every automatic
// transaction, KTEN's customer pick list paged to its end, and one invoice
// keyed and posted in KTEN; each the median of three runs.
struct ProgramFigures {
  Run print, listing, pick, post;
  double print_ratio = 0, listing_ratio = 0;  // against writing the job at disk speed
};

ProgramFigures invoicing_programs(const std::string& dir, const std::string& desk, long n) {
  ProgramFigures p;
  const std::string root = dir + "/company", snap = dir + "/snap.txt";
  // The company is made once and shared by the three rounds, so what one round changes, such as
  // its posted invoice, is there for the next.
  run_desk(desk, {"demo", "--data", root, "--date", "03/15/87", "--records", std::to_string(n)}, "", "");
  constexpr int kRuns = 3;
  std::vector<Run> print, listing, pick, post;
  uint64_t print_bytes = 0, listing_bytes = 0;
  for (int i = 0; i < kRuns; ++i) {
    // Company name and titles, service invoices (after the first run: the
    // printed-before warning), all, no guide; then out.
    std::string keys = std::string("{ENTER}{ENTER}S") + (i > 0 ? "{ENTER}" : "") +
                       "AN{ENTER}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}{ESC}";
    print.push_back(run_program(desk, root, "KTDC", keys, dir + "/ktdc", snap));
    print_bytes = disk_bytes(dir + "/ktdc");
    // At least 100 bytes are expected per record, 100 MB for 1M, so a key script that missed its
    // way fails here and is not reported as a very fast print.
    if (print_bytes < static_cast<uint64_t>(n) * 100) die("KTDC printed too little");
    fs::remove_all(dir + "/ktdc");
    listing.push_back(run_program(desk, root, "RCFC", "Y{ENTER}{ENTER}{ESC}{ESC}", dir + "/rcfc", snap));
    listing_bytes = disk_bytes(dir + "/rcfc");
    if (listing_bytes < static_cast<uint64_t>(n) * 100) die("RCFC listed too little");
    fs::remove_all(dir + "/rcfc");
    // 11 customers a page: PGDN until the last page and twice more.
    std::string keys_pick = "{SEL}";
    for (long k = 0; k < n / 11 + 2; ++k) keys_pick += "{PGDN}";
    pick.push_back(run_program(desk, root, "KTEN", keys_pick + "{SNAP}{ESC}{ESC}{ESC}", dir + "/kten", snap));
    // Proves that the paging got to the end. Customer numbers are base 36 and start at 0, so with
    // 100000 records the last one is "00255R". The check comes before the posting run, which is
    // given the same snapshot path.
    if (read_text(snap).find(base36(n - 1, 6) + " - CUSTOMER " + base36(n - 1, 6)) == std::string::npos)
      die("the pick list did not reach the last customer");
    // Customer 000001, its defaults; two hours of LABOR-HR; INVOICE COMPLETE.
    post.push_back(run_program(desk, root, "KTEN",
                               "000001{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}SA{ENTER}LABOR-HR{ENTER}{ENTER}{ENTER}"
                               "{ENTER}2{ENTER}{ENTER}{ENTER}{ENTER}{ESC}{ENTER}{ESC}{ESC}",
                               dir + "/kten", snap));
  }
  p.print = median_run(print);
  p.listing = median_run(listing);
  p.pick = median_run(pick);
  p.post = median_run(post);
  // Compares the run with writing the same number of bytes to the same directory, so the goal does
  // not depend on how fast the disk is.
  p.print_ratio = p.print.secs / disk_write_median(dir, print_bytes);
  p.listing_ratio = p.listing.secs / disk_write_median(dir, listing_bytes);
  fs::remove_all(root);
  return p;
}

void program_phases(const std::string& base, const std::string& desk) {
  std::vector<Run> loads, dumps, checks;
  std::vector<double> load_ratio, dump_ratio;
  std::vector<ProgramFigures> programs;
  const std::vector<long> sizes{100000L, 1000000L};
  // Microseconds per record and peak megabytes share a row. The unit "-" keeps the table from
  // printing a ratio of the two: 2 seconds for 1M records shows as 2.
  auto per_record = [&](const Run& r, long n) -> Row {
    return {"  per record (us), peak MB", {r.secs / static_cast<double>(n) * 1e6, r.peak_kb / 1024.0}, "-"};
  };
  for (long n : sizes) {
    std::string dir = base + "/prog" + std::to_string(n);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string csv = dir + "/customers.csv";
    {
      std::ofstream f(csv, std::ios::binary);
      f << "customer_id,name,address_line_1,city_line\r\n";
      // 7 shares no factor with either size, so i * 7 % n visits every number below n once: the
      // ids are unique but do not arrive in sorted order.
      for (long i = 0; i < n; ++i)
        f << base36(i * 7 % n, 6) << ",CUSTOMER " << i << ",1 MAIN STREET,SPRINGFIELD\r\n";
    }
    std::string tag = n >= 1000000 ? "1M" : "100k";
    std::string blocks = std::to_string(n * 3);
    // Each tool run three times (a load into a new file each time), the
    // median by time, against the median of three writes of the same bytes.
    constexpr int kRuns = 3;
    std::vector<Run> load_runs, dump_runs, check_runs;
    for (int i = 0; i < kRuns; ++i) {
      // The file left by the last of the three loads is the one that the dumps and checks below
      // then read.
      fs::remove(dir + "/ARMST001.D01");
      load_runs.push_back(
          run_desk(desk, {"data", "load", "ARMST001.D01", "--layout", "customer", "--create", blocks, "--data", dir}, csv, ""));
    }
    std::string dump_out = dir + "/dump.csv";
    for (int i = 0; i < kRuns; ++i) {
      dump_runs.push_back(run_desk(desk, {"data", "dump", "ARMST001.D01", "--data", dir}, "", dump_out));
      check_runs.push_back(run_desk(desk, {"data", "check", "ARMST001.D01", "--data", dir}, "", ""));
    }
    Run load = median_run(load_runs), dump = median_run(dump_runs), check = median_run(check_runs);
    // Sizes are taken and the disk measured while both files are still there; they are removed
    // further down to make room for the company.
    uint64_t file = disk_bytes(dir + "/ARMST001.D01"), out = disk_bytes(dump_out);
    double lw = disk_write_median(dir, file), dw = disk_write_median(dir, out);
    rows.push_back({"desk data load " + tag, {load.secs}});
    rows.push_back(per_record(load, n));
    rows.push_back({"desk data dump " + tag, {dump.secs}});
    rows.push_back(per_record(dump, n));
    rows.push_back({"desk data check " + tag, {check.secs}});
    rows.push_back(per_record(check, n));
    loads.push_back(load), dumps.push_back(dump), checks.push_back(check);
    load_ratio.push_back(load.secs / lw);
    dump_ratio.push_back(dump.secs / dw);
    fs::remove(csv);
    fs::remove(dump_out);
    fs::remove(dir + "/ARMST001.D01");

    ProgramFigures p = invoicing_programs(dir, desk, n);
    rows.push_back({"KTDC print all invoices " + tag, {p.print.secs}});
    rows.push_back(per_record(p.print, n));
    rows.push_back({"RCFC listing " + tag, {p.listing.secs}});
    rows.push_back(per_record(p.listing, n));
    rows.push_back({"KTEN pick list to the end " + tag, {p.pick.secs}});
    rows.push_back(per_record(p.pick, n));
    rows.push_back({"KTEN one posting " + tag, {p.post.secs}});
    rows.push_back(per_record(p.post, n));
    programs.push_back(p);
    fs::remove_all(dir);
  }
  // Time per record at 1M over time per record at 100k, so 1.0 means time grows in step with size.
  // 0.5 s and 6 s are 5 and 6 microseconds per record, a growth of 1.2, which meets a limit of
  // 1.3.
  auto growth = [&](const Run& small, const Run& large) {
    return (large.secs / static_cast<double>(sizes[1])) / (small.secs / static_cast<double>(sizes[0]));
  };
  goals.push_back({"data load 1M vs disk write", load_ratio[1], 3});
  // The records grow tenfold while the peak may grow only by half, so a tool that held the whole
  // file in memory would miss this goal.
  goals.push_back({"data load peak memory 1M/100k", static_cast<double>(loads[1].peak_kb) / loads[0].peak_kb, 1.5});
  goals.push_back({"data dump 1M vs disk write", dump_ratio[1], 3});
  goals.push_back({"data dump per record 1M/100k", growth(dumps[0], dumps[1]), 1.3});
  goals.push_back({"data check peak memory 1M/100k", static_cast<double>(checks[1].peak_kb) / checks[0].peak_kb, 1.5});
  goals.push_back({"print KTDC 1M vs disk write", programs[1].print_ratio, 3});
  goals.push_back({"print RCFC 1M vs disk write", programs[1].listing_ratio, 3});
  goals.push_back({"KTDC print per record 1M/100k", growth(programs[0].print, programs[1].print), 1.3});
  goals.push_back({"RCFC listing per record 1M/100k", growth(programs[0].listing, programs[1].listing), 1.3});
  goals.push_back({"pick list per record 1M/100k", growth(programs[0].pick, programs[1].pick), 1.3});
  // A posting touches a few records whatever the company's size, so its
  // time per record falls; its seconds (in the table) show it stays level.
  goals.push_back({"KTEN posting per record 1M/100k", growth(programs[0].post, programs[1].post), 1.3});
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = std::getenv("DESK_BENCH_DIR") ? std::getenv("DESK_BENCH_DIR") : "/tmp";
  // The process number keeps two benches running at the same time out of each other's files.
  base += "/desk-bench-" + std::to_string(::getpid());
  fs::create_directories(base);
  // --small leaves out the 1M shapes; --only a,b runs just the named groups
  // (shapes, shapes1m, posting, sharing, programs).
  bool small = false;
  // The list is kept with a comma at both ends so that whole names are matched: looking for
  // ",shapes," does not find "shapes1m".
  std::string only;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--small") small = true;
    else if (a == "--only" && i + 1 < argc) only = "," + std::string(argv[++i]) + ",";
  }
  auto wanted = [&](const char* group) { return only.empty() || only.find("," + std::string(group) + ",") != std::string::npos; };
  // Without the variable, the binary is looked for one directory above the bench's own:
  // build/bench/recfile_bench leads to build/desk.
  std::string desk = std::getenv("DESK_BINARY") ? std::getenv("DESK_BINARY")
                                                  : (fs::path(argv[0]).parent_path().parent_path() / "desk").string();
  engine_names = {"recfile", "sqlite"};
#ifdef DESK_HAVE_LMDB
  engine_names.push_back("lmdb");
#endif
  // The desk data figures come first, from a small process: a child forked
  // from one holding the bench's inputs would count their memory as its own.
  std::string program_lines;
  // Groups that were not asked for are passed over without the message that a missing binary gets.
  if (!wanted("programs")) {
  } else if (fs::exists(desk)) {
    int fds[2];
    if (::pipe(fds) != 0) die("pipe");
    pid_t pid = fork();
    if (pid == 0) {
      ::close(fds[0]);
      program_phases(base, desk);
      // One line per result with tabs between the fields: R, phase, unit and figures, or G, goal,
      // figure and limit. Names must hold no tab or newline. Seventeen digits bring a double back
      // exactly.
      std::string text;
      char num[64];
      for (const Row& r : rows) {
        text += "R\t" + r.phase + "\t" + r.unit;
        for (double t : r.t) std::snprintf(num, sizeof num, "\t%.17g", t), text += num;
        text += "\n";
      }
      for (const Goal& g : goals) {
        std::snprintf(num, sizeof num, "\t%.17g\t%.17g\n", g.figure, g.limit);
        text += "G\t" + g.what + num;
      }
      if (::write(fds[1], text.data(), text.size()) < 0) _exit(1);
      _exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its own writing end, without which the read would not see the end of
    // the data. It reads everything before waiting, since a child blocked on a full pipe could not
    // exit.
    char buf[4096];
    ssize_t got;
    while ((got = ::read(fds[0], buf, sizeof buf)) > 0) program_lines.append(buf, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("desk data figures failed");
  } else {
    std::fprintf(stderr, "no desk binary at %s: desk data figures left out\n", desk.c_str());
  }
  if (wanted("shapes"))
    for (size_t shape : {37, 60, 184, 252}) shape_phases(base, 100000, shape, true);
  if (!small && wanted("shapes1m")) {
    shape_phases(base, 1000000, 252, true);
    shape_phases(base, 1000000, 37, true);
  }
  if (wanted("posting")) posting_phase(base);
  if (wanted("sharing")) sharing_phases(base);
  // The desk data figures, as the child sent them.
  std::istringstream lines(program_lines);
  // Measured first but added here, so these rows come after those of the engine phases in the
  // table.
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::istringstream cells(line);
    for (std::string c; std::getline(cells, c, '\t');) f.push_back(c);
    if (f.size() >= 3 && f[0] == "R") {
      Row r{f[1], {}, f[2]};
      for (size_t i = 3; i < f.size(); ++i) r.t.push_back(std::stod(f[i]));
      rows.push_back(r);
    } else if (f.size() == 4 && f[0] == "G") {
      goals.push_back({f[1], std::stod(f[2]), std::stod(f[3])});
    }
  }
  fs::remove_all(base);

  std::printf("%-40s %10s %10s %10s %9s %9s\n", "phase", "recfile", "sqlite", engine_names.size() > 2 ? "lmdb" : "-",
              "vs sqlite", engine_names.size() > 2 ? "vs lmdb" : "");
  for (const Row& r : rows) {
    std::printf("%-40s", r.phase.c_str());
    for (size_t e = 0; e < 3; ++e) {
      if (e < r.t.size())
        std::printf(" %10.3f", r.t[e]);
      else
        std::printf(" %10s", "");
    }
    // Ratios make sense only where the figures are engines side by side, so rows with other units
    // end after their figures, and a row with one figure gets none.
    if (r.unit == "s" || r.unit == "B") {
      if (r.t.size() > 1) std::printf(" %9.2f", r.t[0] / r.t[1]);
      if (r.t.size() > 2) std::printf(" %9.2f", r.t[0] / r.t[2]);
    }
    std::printf("\n");
  }
  std::printf("\n%-48s %8s %8s  %s\n", "goal", "figure", "limit", "met");
  int met = 0;
  for (const Goal& g : goals) {
    std::printf("%-48s %8.2f %8.2f  %s\n", g.what.c_str(), g.figure, g.limit, g.met() ? "yes" : "NO");
    met += g.met();
  }
  // The exit status is 0 even when goals are missed, so a script has to read this line to learn
  // the outcome.
  std::printf("bench: %d of %zu goals met\n", met, goals.size());
  return 0;
}
