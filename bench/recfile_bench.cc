// One workload against the record-file engine, SQLite (WAL, full sync) and
// LMDB: bulk load in one transaction, random exact finds with record reads,
// a full ordered scan, secondary-prefix range scans and durable single
// updates, at 100,000 records and then load/finds/scan at 1,000,000.
// Prints each phase's time and the engine's ratio to each peer.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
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

constexpr int kRecordBytes = 252;
constexpr int kFinds = 100000;
constexpr int kPrefixScans = 1000;
constexpr int kUpdates = 2000;
constexpr int kGroups = 5000;  // distinct secondary-key prefixes

// Keys: a 13-digit primary key in a scrambled order (unique), a 15-character
// secondary key of which the first 9 characters name one of kGroups groups.
std::string pk(long i) {
  char b[16];
  std::snprintf(b, sizeof b, "%013lld", static_cast<long long>((i * 7919000003LL + 12345) % 10000000000000LL));
  return b;
}
std::string sk(long i) {
  char b[24];
  std::snprintf(b, sizeof b, "NAME%05ld%06ld", (i * 2654435761L) % kGroups, i % 1000000);
  return b;
}
std::string sk_prefix(long g) {
  char b[16];
  std::snprintf(b, sizeof b, "NAME%05ld", g);
  return b;
}
std::string record(long i, char fill = 'r') {
  std::string r(kRecordBytes, fill);
  std::string head = pk(i) + sk(i);
  std::memcpy(r.data(), head.data(), head.size());
  return r;
}

double seconds(const std::function<void()>& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "recfile_bench: %s\n", what.c_str());
  std::exit(1);
}

// The operations every engine provides.
struct Engine {
  virtual ~Engine() = default;
  virtual const char* name() const = 0;
  virtual void load(long n) = 0;
  virtual void find(long i, std::string* rec) = 0;
  virtual long scan() = 0;                   // records seen
  virtual long prefix_scan(long group) = 0;  // records seen
  virtual void update(long i) = 0;           // durable
};

// ---------------------------------------------------------------------------
struct Ours : Engine {
  RecordFileService rf{*desk::dos::posix_env()};
  int16_t h = 0;
  std::string path;
  explicit Ours(const std::string& dir, long n) : path(dir + "/BENCH.D01") {
    rf.set_cache_bytes(size_t{1} << 30);
    int16_t st, failed;
    rf.rf_create(path, "BENCH", 128, static_cast<int32_t>(n * 420 / 128 + 1000), "BENCH FILE", st);
    if (st) die("create: " + rf.last_message());
    std::vector<std::string> names{path, ""};
    std::vector<int16_t> lens{kRecordBytes, 0}, hs{0, 0};
    rf.rf_open_all(names, lens, hs, failed, st);
    if (st) die("open: " + rf.last_message());
    h = hs[0];
    int16_t ix = 1, kl = 26;
    std::string key(26, ' '), hdr(128, ' ');
    int32_t rn = 0;
    rf.rf_open(h, ix, kl, key, rn, hdr, st);
  }
  ~Ours() override {
    std::vector<int16_t> hs{h, 0};
    int16_t failed, st;
    rf.rf_close_all(hs, failed, st);
  }
  const char* name() const override { return "recfile"; }
  void load(long n) override {
    int16_t st;
    rf.group_begin(st);
    for (long i = 0; i < n; ++i) {
      std::string k = pk(i), s = sk(i);
      int32_t rn = 0;
      rf.rf_add_record(h, 1, 13, k, rn, record(i), st);
      if (st) die("add record: " + std::to_string(st));
      rf.rf_add_key(h, 2, 15, s, rn, st);
      if (st) die("add key: " + std::to_string(st));
    }
    rf.group_commit(st);
    if (st) die("commit: " + std::to_string(st));
  }
  void find(long i, std::string* rec) override {
    std::string k = pk(i);
    int32_t rn = 0;
    int16_t st, rl;
    rf.rf_find_equal(h, 1, 13, k, rn, st);
    if (st) die("find " + pk(i));
    rf.rf_read(h, rn, rl, *rec, st);
  }
  long scan() override {
    std::string k(1, '\0'), rec;
    int32_t rn = 0;
    int16_t st, rl, rst;
    long n = 0;
    rf.rf_find_at_or_after(h, 1, 1, k, rn, st);
    while (st == 0 || st == 105) {
      rf.rf_read(h, rn, rl, rec, rst);
      ++n;
      rf.rf_find_next(h, 1, 26, k, rn, st);
    }
    return n;
  }
  long prefix_scan(long g) override {
    std::string p = sk_prefix(g), k = p, rec;
    int32_t rn = 0;
    int16_t st, rl, rst;
    long n = 0;
    rf.rf_find_at_or_after(h, 2, 9, k, rn, st);
    while ((st == 0 || st == 105) && k.compare(0, 9, p) == 0) {
      rf.rf_read(h, rn, rl, rec, rst);
      ++n;
      rf.rf_find_next(h, 2, 26, k, rn, st);
    }
    return n;
  }
  void update(long i) override {
    std::string k = pk(i);
    int32_t rn = 0;
    int16_t st;
    rf.rf_find_equal(h, 1, 13, k, rn, st);
    if (st) die("update find");
    rf.rf_write(h, rn, kRecordBytes, record(i, 'u'), st);
    if (st) die("update write");
  }
};

// ---------------------------------------------------------------------------
struct Sqlite : Engine {
  sqlite3* db = nullptr;
  sqlite3_stmt *ins = nullptr, *get = nullptr, *all = nullptr, *range = nullptr, *upd = nullptr;
  explicit Sqlite(const std::string& dir) {
    if (sqlite3_open((dir + "/bench.sqlite").c_str(), &db) != SQLITE_OK) die("sqlite open");
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("PRAGMA cache_size=-1048576");
    exec("CREATE TABLE t(pk TEXT NOT NULL, sk TEXT NOT NULL, data BLOB NOT NULL)");
    exec("CREATE UNIQUE INDEX t_pk ON t(pk)");
    exec("CREATE INDEX t_sk ON t(sk)");
    prep("INSERT INTO t(pk, sk, data) VALUES(?1, ?2, ?3)", &ins);
    prep("SELECT data FROM t WHERE pk = ?1", &get);
    prep("SELECT pk, data FROM t ORDER BY pk", &all);
    prep("SELECT data FROM t WHERE sk >= ?1 AND sk < ?2 ORDER BY sk", &range);
    prep("UPDATE t SET data = ?2 WHERE pk = ?1", &upd);
  }
  ~Sqlite() override {
    for (sqlite3_stmt* s : {ins, get, all, range, upd}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  void exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) die(std::string("sqlite: ") + err);
  }
  void prep(const char* sql, sqlite3_stmt** s) {
    if (sqlite3_prepare_v2(db, sql, -1, s, nullptr) != SQLITE_OK) die(sqlite3_errmsg(db));
  }
  const char* name() const override { return "sqlite"; }
  void load(long n) override {
    exec("BEGIN");
    for (long i = 0; i < n; ++i) {
      std::string k = pk(i), s = sk(i), r = record(i);
      sqlite3_bind_text(ins, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(ins, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      sqlite3_bind_blob(ins, 3, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(ins) != SQLITE_DONE) die("sqlite insert");
      sqlite3_reset(ins);
    }
    exec("COMMIT");
  }
  void find(long i, std::string* rec) override {
    std::string k = pk(i);
    sqlite3_bind_text(get, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(get) != SQLITE_ROW) die("sqlite find");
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
  long prefix_scan(long g) override {
    std::string lo = sk_prefix(g), hi = sk_prefix(g + 1), rec;
    sqlite3_bind_text(range, 1, lo.data(), static_cast<int>(lo.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(range, 2, hi.data(), static_cast<int>(hi.size()), SQLITE_TRANSIENT);
    long n = 0;
    while (sqlite3_step(range) == SQLITE_ROW) {
      rec.assign(static_cast<const char*>(sqlite3_column_blob(range, 0)), sqlite3_column_bytes(range, 0));
      ++n;
    }
    sqlite3_reset(range);
    return n;
  }
  void update(long i) override {
    std::string k = pk(i), r = record(i, 'u');
    sqlite3_bind_text(upd, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(upd, 2, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upd) != SQLITE_DONE) die("sqlite update");
    sqlite3_reset(upd);
  }
};

// ---------------------------------------------------------------------------
#ifdef DESK_HAVE_LMDB
struct Lmdb : Engine {
  MDB_env* env = nullptr;
  MDB_dbi main = 0, sec = 0;
  MDB_txn* rtxn = nullptr;  // one read transaction for the read phases
  explicit Lmdb(const std::string& dir) {
    fs::create_directories(dir + "/lmdb");
    check(mdb_env_create(&env));
    check(mdb_env_set_mapsize(env, size_t{16} << 30));
    check(mdb_env_set_maxdbs(env, 4));
    check(mdb_env_open(env, (dir + "/lmdb").c_str(), 0, 0664));
    MDB_txn* t;
    check(mdb_txn_begin(env, nullptr, 0, &t));
    check(mdb_dbi_open(t, "main", MDB_CREATE, &main));
    check(mdb_dbi_open(t, "sec", MDB_CREATE | MDB_DUPSORT, &sec));
    check(mdb_txn_commit(t));
  }
  ~Lmdb() override {
    end_read();
    mdb_env_close(env);
  }
  static void check(int rc) {
    if (rc != 0) die(std::string("lmdb: ") + mdb_strerror(rc));
  }
  void begin_read() {
    if (!rtxn) check(mdb_txn_begin(env, nullptr, MDB_RDONLY, &rtxn));
  }
  void end_read() {
    if (rtxn) mdb_txn_abort(rtxn);
    rtxn = nullptr;
  }
  static MDB_val val(const std::string& s) { return {s.size(), const_cast<char*>(s.data())}; }
  const char* name() const override { return "lmdb"; }
  void load(long n) override {
    end_read();
    MDB_txn* t;
    check(mdb_txn_begin(env, nullptr, 0, &t));
    for (long i = 0; i < n; ++i) {
      std::string k = pk(i), s = sk(i), r = record(i);
      MDB_val kv = val(k), rv = val(r), sv = val(s);
      check(mdb_put(t, main, &kv, &rv, 0));
      check(mdb_put(t, sec, &sv, &kv, 0));
    }
    check(mdb_txn_commit(t));
  }
  void find(long i, std::string* rec) override {
    begin_read();
    std::string k = pk(i);
    MDB_val kv = val(k), rv;
    check(mdb_get(rtxn, main, &kv, &rv));
    rec->assign(static_cast<const char*>(rv.mv_data), rv.mv_size);
  }
  long scan() override {
    begin_read();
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
  long prefix_scan(long g) override {
    begin_read();
    std::string p = sk_prefix(g), rec;
    MDB_cursor* c;
    check(mdb_cursor_open(rtxn, sec, &c));
    MDB_val k = val(p), v;
    long n = 0;
    for (int rc = mdb_cursor_get(c, &k, &v, MDB_SET_RANGE);
         rc == 0 && k.mv_size >= p.size() && std::memcmp(k.mv_data, p.data(), p.size()) == 0;
         rc = mdb_cursor_get(c, &k, &v, MDB_NEXT)) {
      MDB_val rv;
      check(mdb_get(rtxn, main, &v, &rv));
      rec.assign(static_cast<const char*>(rv.mv_data), rv.mv_size);
      ++n;
    }
    mdb_cursor_close(c);
    return n;
  }
  void update(long i) override {
    end_read();
    MDB_txn* t;
    check(mdb_txn_begin(env, nullptr, 0, &t));
    std::string k = pk(i), r = record(i, 'u');
    MDB_val kv = val(k), rv = val(r);
    check(mdb_put(t, main, &kv, &rv, 0));
    check(mdb_txn_commit(t));
  }
};
#endif

struct Row {
  std::string phase;
  std::vector<double> t;  // per engine
};

std::vector<Row> run(long n, bool full, const std::string& base) {
  std::vector<Row> rows;
  std::vector<std::unique_ptr<Engine>> engines;
  std::vector<std::string> dirs;
  for (int e = 0; e < 3; ++e) {
    std::string d = base + "/n" + std::to_string(n) + "-" + std::to_string(e);
    fs::remove_all(d);
    fs::create_directories(d);
    dirs.push_back(d);
  }
  engines.push_back(std::make_unique<Ours>(dirs[0], n));
  engines.push_back(std::make_unique<Sqlite>(dirs[1]));
#ifdef DESK_HAVE_LMDB
  engines.push_back(std::make_unique<Lmdb>(dirs[2]));
#endif
  auto phase = [&](const std::string& name, const std::function<void(Engine&)>& f) {
    Row r{name, {}};
    for (auto& e : engines) r.t.push_back(seconds([&] { f(*e); }));
    rows.push_back(r);
    std::fprintf(stderr, "  %s done\n", name.c_str());
  };
  std::string tag = n >= 1000000 ? "1M" : "100k";
  phase("load " + tag + " (one group)", [&](Engine& e) { e.load(n); });
  std::vector<long> picks(kFinds);
  std::mt19937_64 rng(42);
  for (long& p : picks) p = static_cast<long>(rng() % n);
  phase("finds " + tag + " (100k + read)", [&](Engine& e) {
    std::string rec;
    for (long p : picks) {
      e.find(p, &rec);
      if (rec.compare(0, 13, pk(p)) != 0) die(std::string(e.name()) + ": wrong record");
    }
  });
  phase("scan " + tag, [&](Engine& e) {
    long got = e.scan();
    if (got != n) die(std::string(e.name()) + ": scan saw " + std::to_string(got));
  });
  if (full) {
    phase("prefix scans (1000)", [&](Engine& e) {
      long seen = 0;
      for (int i = 0; i < kPrefixScans; ++i) seen += e.prefix_scan((i * 7) % kGroups);
      if (seen < kPrefixScans) die(std::string(e.name()) + ": prefix scans found too little");
    });
    phase("durable updates (2000)", [&](Engine& e) {
      for (int i = 0; i < kUpdates; ++i) e.update(picks[i]);
    });
  }
  engines.clear();
  for (auto& d : dirs) fs::remove_all(d);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  std::string base = std::getenv("DESK_BENCH_DIR") ? std::getenv("DESK_BENCH_DIR") : "/tmp";
  base += "/desk-bench-" + std::to_string(::getpid());
  bool big = !(argc > 1 && std::string(argv[1]) == "--small");
  std::vector<Row> rows = run(100000, true, base);
  if (big) {
    std::vector<Row> more = run(1000000, false, base);
    rows.insert(rows.end(), more.begin(), more.end());
  }
  fs::remove_all(base);
#ifdef DESK_HAVE_LMDB
  const bool lmdb = true;
#else
  const bool lmdb = false;
  std::printf("(LMDB not built in: install liblmdb-dev)\n");
#endif
  std::printf("%-30s %10s %10s %10s %12s %12s\n", "phase", "recfile s", "sqlite s", lmdb ? "lmdb s" : "-",
              "vs sqlite", lmdb ? "vs lmdb" : "");
  for (const Row& r : rows) {
    std::printf("%-30s %10.3f %10.3f", r.phase.c_str(), r.t[0], r.t[1]);
    if (lmdb)
      std::printf(" %10.3f %12.2f %12.2f\n", r.t[2], r.t[0] / r.t[1], r.t[0] / r.t[2]);
    else
      std::printf(" %10s %12.2f\n", "-", r.t[0] / r.t[1]);
  }
  std::printf("goals: finds, scans, load <= 1.00 vs sqlite and <= 2.00 vs lmdb; updates <= 1.20 vs sqlite\n");
  return 0;
}
