// One-pass filling of a new keyed file: record pages written a batch at a
// time, keys sorted in runs and merged, each index's tree built bottom-up
// with full nodes (written in batches too), page 0 last and a sync after it
// (and after every few batches on the way). Pages are laid out in the
// file's own format (record_page.h, node_format.h).
//
// The file ends as a first commit would leave it: every page numbered with
// commit 1, the census over them in page 0, the header's counts, usage and
// key sequence as the record-by-record calls give them.
#include "services/recfile/bulk_load.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <cstring>
#include <mutex>
#include <thread>

#include "services/recfile/disk_format.h"
#include "services/recfile/node_format.h"
#include "services/recfile/record_page.h"

namespace desk::recfile {
namespace {

// The number of the first commit of a file made by rf_create.
constexpr uint64_t kLoadLsn = 1;
constexpr size_t kBatchPages = 512;  // 2 MB
// Batches the filling may run ahead of the writer: enough to go on while
// the writer syncs.
constexpr size_t kPageBuffers = 8;
// The writer syncs after every so many bytes, so that the disk takes the
// pages while more are read: the sync at the end then has only the last of
// them and the indexes to wait for (it still stands for the whole file).
constexpr uint64_t kSyncBytes = 32u << 20;
constexpr size_t kMergeBlockEntries = 1724;  // about 64 KB of entries per run

inline int cmp_comp(const char* a, const char* b) { return std::memcmp(a, b, kCompositeBytes); }

// The order of a buffer's entries by (key, sequence): by their first
// eight bytes as a number, then by the whole composite.
std::vector<uint32_t> sorted_order(const std::string& buf) {
  const size_t n = buf.size() / kEntryBytes;
  struct Item {
    uint64_t prefix;
    uint32_t at;
  };
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) items[i] = {get_be64(buf.data() + i * kEntryBytes), static_cast<uint32_t>(i)};
  const char* base = buf.data();
  std::sort(items.begin(), items.end(), [base](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return cmp_comp(base + size_t{a.at} * kEntryBytes, base + size_t{b.at} * kEntryBytes) < 0;
  });
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = items[i].at;
  return order;
}

}  // namespace

// Jobs done one after another, in the order posted, on a thread of their
// own; a job's failure is kept and the jobs after it are dropped.
class BulkLoad::Writer {
 public:
  Writer() : thread_([this] { run(); }) {}
  ~Writer() {
    {
      std::lock_guard<std::mutex> l(mu_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  // The job's number, for wait_for.
  uint64_t post(std::function<dos::IoStatus()> job) {
    {
      std::lock_guard<std::mutex> l(mu_);
      jobs_.push_back(std::move(job));
      ++posted_;
    }
    changed_.notify_all();
    return posted_;
  }
  // Waits for job n (and every job before it); the first failure so far.
  dos::IoStatus wait_for(uint64_t n) {
    std::unique_lock<std::mutex> l(mu_);
    changed_.wait(l, [&] { return done_ >= n; });
    return failure_;
  }
  dos::IoStatus wait_all() { return wait_for(posted_); }
  dos::IoStatus failure() {
    std::lock_guard<std::mutex> l(mu_);
    return failure_;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> l(mu_);
    for (;;) {
      changed_.wait(l, [&] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing left
      std::function<dos::IoStatus()> job = std::move(jobs_.front());
      jobs_.pop_front();
      const bool skip = !failure_.ok();
      l.unlock();
      dos::IoStatus s;
      try {
        if (!skip) s = job();
      } catch (const std::exception& e) {  // out of memory: the load fails, nothing is lost
        s = dos::IoStatus::Error(dos::IoStatus::kIoError, e.what());
      }
      l.lock();
      if (!skip && !s.ok()) failure_ = s;
      ++done_;
      changed_.notify_all();
    }
  }

  std::mutex mu_;
  std::condition_variable changed_;
  std::deque<std::function<dos::IoStatus()>> jobs_;
  uint64_t posted_ = 0, done_ = 0;
  dos::IoStatus failure_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

BulkLoad::BulkLoad(dos::Env& env, std::string path, int indexes, size_t key_memory)
    : env_(env), path_(std::move(path)), keys_path_(path_ + "-keys"), indexes_(indexes) {
  indexes_ = std::clamp(indexes_, 0, kMaxIndexes);
  run_entries_ = std::max<size_t>(1024, key_memory / kEntryBytes / std::max(indexes_, 1));
  buffers_.resize(static_cast<size_t>(indexes_));
  sorting_.resize(static_cast<size_t>(indexes_));
  runs_.resize(static_cast<size_t>(indexes_));
  buffers_of_pages_.resize(kPageBuffers);
  buffer_job_.assign(kPageBuffers, 0);
  writer_ = std::make_unique<Writer>();
}

BulkLoad::~BulkLoad() {
  writer_.reset();  // after every job posted (a run's job waits for its sort)
  for (Sorting& s : sorting_)
    if (s.order.valid()) s.order.wait();
  if (!keys_file_) return;
  keys_file_.reset();
  env_.remove(keys_path_);
}

int16_t BulkLoad::fail(const dos::IoStatus& s) {
  // Named by the file, whatever the host's text says.
  if (s.message.empty())
    message_ = path_ + ": I/O failure";
  else
    message_ = s.message.find(path_) == std::string::npos ? path_ + ": " + s.message : s.message;
  return s.code == dos::IoStatus::kNoSpace ? int16_t{kFull} : int16_t{kIoError};
}

int16_t BulkLoad::open(uint16_t record_length) {
  dos::IoStatus s = env_.open(path_, dos::OpenMode::kReadWrite, &file_);
  if (!s.ok()) return fail(s);
  page0_.assign(kPageSize, '\0');
  size_t got = 0;
  s = file_->read(0, kPageSize, page0_.data(), &got);
  if (!s.ok()) return fail(s);
  uint64_t bytes = 0;
  file_->size(&bytes);
  std::string fault = got == kPageSize && page_sealed(page0_.data(), 0)
                          ? decode_header(page0_.data(), bytes, &h_)
                          : std::string("header page fails its check");
  if (fault.empty() && (h_.page_count != 1 || h_.records != 0 || h_.total_keys() != 0))
    fault = "not a file just made";
  if (!fault.empty()) {
    message_ = path_ + ": " + fault;
    return kDamaged;
  }
  h_.record_length = record_length;
  return 0;
}

int16_t BulkLoad::write_pages(uint32_t first, const char* pages, size_t count) {
  dos::IoStatus s;
  {
    std::lock_guard<std::mutex> io(io_);
    s = file_->write(uint64_t{first} * kPageSize, pages, count * kPageSize);
  }
  return s.ok() ? int16_t{0} : fail(s);
}

int16_t BulkLoad::wait_writes() {
  dos::IoStatus s = writer_->wait_all();
  return s.ok() ? int16_t{0} : fail(s);
}

int16_t BulkLoad::writes_failed() {
  dos::IoStatus s = writer_->failure();
  return s.ok() ? int16_t{0} : fail(s);
}

// Numbers, seals and writes the batch's pages on the writer, beside the
// filling of the next batches, and lets the disk start on them at once. A
// batch of record pages is full; one of index nodes may have holes
// (nodes of upper levels still filling), which are written later on their
// own and are left alone here.
int16_t BulkLoad::flush_records() {
  if (batch_pages_ == 0) return 0;
  if (int16_t st = writes_failed()) return st;
  char* pages = buffers_of_pages_[filling_].data();
  const uint32_t first = batch_first_;
  const size_t count = batch_pages_;
  std::vector<char> filled;
  if (!batch_filled_.empty()) {
    filled.assign(batch_filled_.begin(), batch_filled_.begin() + static_cast<std::ptrdiff_t>(count));
    std::fill(batch_filled_.begin(), batch_filled_.end(), 0);
  }
  buffer_job_[filling_] = writer_->post([this, pages, first, count, filled = std::move(filled)]() -> dos::IoStatus {
    for (size_t i = 0; i < count; ++i) {
      if (!filled.empty() && !filled[i]) continue;
      seal_new_page(pages + i * kPageSize, first + static_cast<uint32_t>(i));
    }
    return write_on_writer(first, pages, count);
  });
  filling_ = (filling_ + 1) % kPageBuffers;
  batch_first_ += static_cast<uint32_t>(count);
  batch_pages_ = 0;
  // The next buffer is filled once the writer is done with it.
  dos::IoStatus s = writer_->wait_for(buffer_job_[filling_]);
  return s.ok() ? int16_t{0} : fail(s);
}

// On the writer: the page's commit number, seal and share of the census.
void BulkLoad::seal_new_page(char* page, uint32_t pno) {
  set_page_lsn(page, kLoadLsn);
  seal_page(page, pno);
  census_ ^= page_mark(pno, kLoadLsn);
}

// On the writer: the pages written, the disk asked to take them, and a
// sync after every so many bytes. The calls take turns with the merge's
// reads of the key file (io_).
dos::IoStatus BulkLoad::write_on_writer(uint32_t first, const char* pages, size_t count) {
  const uint64_t at = uint64_t{first} * kPageSize, bytes = count * kPageSize;
  std::lock_guard<std::mutex> io(io_);
  dos::IoStatus s = file_->write(at, pages, bytes);
  if (!s.ok()) return s;
  file_->start_writeback(at, bytes);
  unsynced_ += bytes;
  if (unsynced_ >= kSyncBytes) {
    s = file_->sync();
    unsynced_ = 0;
  }
  return s;
}

// A finished index node: into the batch by its page number while that
// falls in the batch's window (nodes are numbered as they start, so they
// finish nearly in order), a new batch when it lies past it, and on its
// own when its page lies before the batch (a node of an upper level).
int16_t BulkLoad::put_node(uint32_t pno, const char* page) {
  if (pno < batch_first_) {
    if (int16_t st = writes_failed()) return st;
    auto own = std::make_shared<std::string>(page, kPageSize);
    writer_->post([this, own, pno]() -> dos::IoStatus {
      seal_new_page(own->data(), pno);
      return write_on_writer(pno, own->data(), 1);
    });
    return 0;
  }
  if (pno >= batch_first_ + kBatchPages) {
    if (int16_t st = flush_records()) return st;
    batch_first_ = pno;
  }
  std::string& batch = buffers_of_pages_[filling_];
  if (batch.empty()) batch.resize(kBatchPages * kPageSize);
  const size_t slot = pno - batch_first_;
  std::memcpy(batch.data() + slot * kPageSize, page, kPageSize);
  batch_filled_[slot] = 1;
  batch_pages_ = std::max(batch_pages_, slot + 1);
  return 0;
}

int16_t BulkLoad::add(std::string_view rec, const std::string* keys) {
  if (rec.size() > kMaxRecordLength) return kBadArgument;
  const uint64_t used =
      h_.used_bytes + rec.size() + kRecordOverheadBytes + kKeyChargeBytes * static_cast<uint64_t>(indexes_);
  if ((used + kBlock - 1) / kBlock > h_.capacity) {
    message_ = path_ + ": file full";
    return kFull;
  }
  // As an add does: into the last record page while it has a slot and
  // room, else into a fresh page.
  const bool packed = h_.packed();
  auto put = [&](char* p) { return packed ? slotted_add_record(p, rec) : fixed_add_record(p, rec); };
  int s = batch_pages_ == 0 ? -1 : put(buffers_of_pages_[filling_].data() + (batch_pages_ - 1) * kPageSize);
  if (s < 0) {
    if (h_.page_count >= (1u << 29) || (packed && h_.page_count > kLastSlottedPage)) return kFull;
    if (batch_pages_ == kBatchPages) {
      if (int16_t st = flush_records()) return st;
    }
    std::string& batch = buffers_of_pages_[filling_];
    if (batch.empty()) batch.resize(kBatchPages * kPageSize);
    char* p = batch.data() + batch_pages_ * kPageSize;
    // Cleared up to the LSN, which the sealing writes with the hash.
    if (packed)
      slotted_init(p);
    else
      fixed_init(p);
    ++batch_pages_;
    h_.record_page = h_.page_count++;
    s = put(p);
  }
  const uint32_t rn = static_cast<uint32_t>(h_.record_number(h_.record_page, s));
  ++h_.records;
  h_.used_bytes = used;
  for (int ix = 0; ix < indexes_; ++ix) {
    char ent[kEntryBytes];
    std::memcpy(ent, keys[ix].data(), kKeyWidthBytes);
    put_be64(ent + kKeyWidthBytes, h_.next_seq++);
    put32(ent + kCompositeBytes, rn);
    std::string& buf = buffers_[static_cast<size_t>(ix)];
    buf.append(ent, kEntryBytes);
    ++h_.key_counts[ix];
    if (buf.size() >= run_entries_ * kEntryBytes) {
      if (int16_t st = spill(ix)) return st;
    }
  }
  ++records_;
  return 0;
}

// The index's buffered entries become a run in the key file: sorted on a
// thread of their own while the load goes on, and written when the next run
// is due or the index is merged.
int16_t BulkLoad::spill(int ix) {
  std::string& buf = buffers_[static_cast<size_t>(ix)];
  if (buf.empty()) return 0;
  if (int16_t st = writes_failed()) return st;
  Sorting& s = sorting_[static_cast<size_t>(ix)];
  // The index's run before this one is written, and its buffer free.
  dos::IoStatus done = writer_->wait_for(s.job);
  if (!done.ok()) return fail(done);
  s.entries.swap(buf);  // buf takes the emptied buffer of the run before
  s.order = std::async(std::launch::async, [&s] { return sorted_order(s.entries); });
  s.job = writer_->post([this, ix] { return write_run(ix); });
  return 0;
}

// On the writer: the index's last run, once sorted, at the end of the key
// file.
dos::IoStatus BulkLoad::write_run(int ix) {
  Sorting& sorting = sorting_[static_cast<size_t>(ix)];
  const std::vector<uint32_t> order = sorting.order.get();
  const std::string& entries = sorting.entries;
  if (!keys_file_) {
    // Made new: one a crashed load left goes first, and a link planted at
    // the name is removed, never written through.
    if (env_.exists(keys_path_) || env_.is_link(keys_path_)) env_.remove(keys_path_);
    dos::IoStatus s = env_.open(keys_path_, dos::OpenMode::kCreateNew, &keys_file_);
    if (!s.ok()) return s;
  }
  // Written in order through a small block, not a sorted copy of the run.
  std::string block;
  block.reserve(kMergeBlockEntries * kEntryBytes);
  uint64_t at = keys_end_;
  for (size_t i = 0; i < order.size(); ++i) {
    block.append(entries, size_t{order[i]} * kEntryBytes, kEntryBytes);
    if (block.size() == kMergeBlockEntries * kEntryBytes || i + 1 == order.size()) {
      dos::IoStatus s = keys_file_->write(at, block.data(), block.size());
      if (!s.ok()) return s;
      at += block.size();
      block.clear();
    }
  }
  runs_[static_cast<size_t>(ix)].push_back({keys_end_, order.size()});
  keys_end_ = at;
  sorting.entries.clear();
  return {};
}

int16_t BulkLoad::merge(int ix, const std::function<int16_t(const char*)>& take) {
  std::string& buf = buffers_[static_cast<size_t>(ix)];
  std::vector<Run>& runs = runs_[static_cast<size_t>(ix)];
  if (int16_t st = wait_writes()) return st;
  if (runs.empty()) {
    for (uint32_t i : sorted_order(buf))
      if (int16_t st = take(buf.data() + size_t{i} * kEntryBytes)) return st;
    return 0;
  }
  if (int16_t st = spill(ix)) return st;
  if (int16_t st = wait_writes()) return st;
  std::string().swap(buf);
  std::string().swap(sorting_[static_cast<size_t>(ix)].entries);
  struct Cursor {
    Run run;
    uint64_t next = 0;  // entries of the run read into block
    std::string block;
    size_t at = 0;
  };
  std::vector<Cursor> cursors(runs.size());
  auto refill = [&](Cursor& c) -> int16_t {
    uint64_t n = std::min<uint64_t>(kMergeBlockEntries, c.run.count - c.next);
    c.block.resize(n * kEntryBytes);
    c.at = 0;
    if (n == 0) return 0;
    size_t got = 0;
    dos::IoStatus s;
    {
      std::lock_guard<std::mutex> io(io_);
      s = keys_file_->read(c.run.offset + c.next * kEntryBytes, c.block.size(), c.block.data(), &got);
    }
    if (!s.ok()) return fail(s);
    if (got != c.block.size()) {
      message_ = keys_path_ + ": short read";
      return kIoError;
    }
    c.next += n;
    return 0;
  };
  // A heap of the runs' next entries, smallest on top, each known by its
  // first eight bytes as a number first (most keys differ there); the top
  // is replaced in place and sifted down rather than popped and pushed.
  struct Head {
    uint64_t prefix;
    const char* entry;
    size_t run;
  };
  auto before = [](const Head& a, const Head& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return cmp_comp(a.entry, b.entry) < 0;
  };
  std::vector<Head> heap;
  auto sift_down = [&](size_t i) {
    const size_t n = heap.size();
    const Head h = heap[i];
    for (;;) {
      size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && before(heap[child + 1], heap[child])) ++child;
      if (!before(heap[child], h)) break;
      heap[i] = heap[child];
      i = child;
    }
    heap[i] = h;
  };
  auto head_of = [&](size_t i) {
    const char* e = cursors[i].block.data() + cursors[i].at;
    return Head{get_be64(e), e, i};
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    cursors[i].run = runs[i];
    if (int16_t st = refill(cursors[i])) return st;
    if (!cursors[i].block.empty()) heap.push_back(head_of(i));
  }
  for (size_t i = heap.size(); i-- > 0;) sift_down(i);
  while (!heap.empty()) {
    Cursor& c = cursors[heap[0].run];
    if (int16_t st = take(heap[0].entry)) return st;
    c.at += kEntryBytes;
    if (c.at == c.block.size()) {
      if (int16_t st = refill(c)) return st;
    }
    if (c.at < c.block.size()) {
      heap[0] = head_of(heap[0].run);
    } else {
      heap[0] = heap.back();
      heap.pop_back();
      if (heap.empty()) break;
    }
    sift_down(0);
  }
  return 0;
}

// The merge of an index's runs on a thread of its own, handing blocks of
// entries in key order to `take` on this one (which builds the tree): the
// two halves of the work side by side. Their file calls take turns (io_).
int16_t BulkLoad::merge_beside(int ix, const std::function<int16_t(const char*)>& take) {
  // Runs still in memory are written first, here; the merge then only reads.
  if (int16_t st = wait_writes()) return st;
  if (runs_[static_cast<size_t>(ix)].empty()) return merge(ix, take);
  if (int16_t st = spill(ix)) return st;
  if (int16_t st = wait_writes()) return st;

  constexpr size_t kBlocks = 4;
  constexpr size_t kBlockBytes = kMergeBlockEntries * kEntryBytes;
  constexpr int16_t kStopped = -1;
  std::string blocks[kBlocks];
  size_t made = 0, taken = 0;  // blocks
  bool done = false, stop = false;
  int16_t merged = 0;
  bool out_of_memory = false;
  std::mutex m;
  std::condition_variable changed;
  std::thread merging([&] {
    std::string block;
    block.reserve(kBlockBytes);
    auto hand_over = [&]() -> bool {
      std::unique_lock<std::mutex> l(m);
      changed.wait(l, [&] { return stop || made - taken < kBlocks; });
      if (stop) return false;
      blocks[made++ % kBlocks].swap(block);
      changed.notify_all();
      block.clear();
      return true;
    };
    int16_t st = kIoError;
    try {
      st = merge(ix, [&](const char* e) -> int16_t {
        block.append(e, kEntryBytes);
        return block.size() >= kBlockBytes && !hand_over() ? kStopped : int16_t{0};
      });
      if (st == 0 && !block.empty()) hand_over();
    } catch (const std::exception&) {
      out_of_memory = true;  // the load fails, nothing is lost
    }
    std::lock_guard<std::mutex> l(m);
    merged = st;
    done = true;
    changed.notify_all();
  });
  int16_t st = 0;
  std::string block;
  for (;;) {
    {
      std::unique_lock<std::mutex> l(m);
      changed.wait(l, [&] { return done || made > taken; });
      if (made == taken) break;  // done, and every block taken
      blocks[taken % kBlocks].swap(block);
    }
    for (size_t at = 0; at < block.size() && st == 0; at += kEntryBytes) st = take(block.data() + at);
    std::lock_guard<std::mutex> l(m);
    ++taken;
    changed.notify_all();
    if (st != 0) {
      stop = true;
      break;
    }
  }
  merging.join();
  if (out_of_memory) message_ = path_ + ": out of memory merging the keys";
  if (st != 0) return st;
  return merged == kStopped ? int16_t{0} : merged;
}

void BulkLoad::RepeatWatch::see(const char* e) {
  auto consider = [&](int64_t row) {
    if (first < 0 || row < first) {
      first = row;
      key.assign(e, kKeyWidthBytes);
    }
  };
  // Sequences run 1, 2, ... over the records' keys, index by index.
  if (have_prev && std::memcmp(prev, e, kKeyWidthBytes) == 0)
    consider(static_cast<int64_t>((get_be64(e + kKeyWidthBytes) - 1) / static_cast<uint64_t>(indexes)));
  if (probe && std::memcmp(probe->data(), e, kKeyWidthBytes) == 0) consider(records);
  std::memcpy(prev, e, kEntryBytes);
  have_prev = true;
}

int64_t BulkLoad::first_repeat(const std::string* probe, std::string* key, int16_t* st) {
  if ((*st = wait_writes()) != 0) return -1;
  if (indexes_ < 1) return -1;
  RepeatWatch w{probe, indexes_, records_};
  *st = merge(0, [&](const char* e) -> int16_t {
    w.see(e);
    return 0;
  });
  if (w.first >= 0) *key = w.key;
  return w.first;
}

// Streams the index's entries into full nodes, level by level: a node is
// laid out and written once the entry that no longer fits it arrives (its
// successor's page is then known for the leaf chain), and each new node's
// first entry and page go to the level above; a level's first node goes
// up when its second starts, so the top level's one node is the root.
int16_t BulkLoad::build(int ix, const std::function<void(const char*)>& see) {
  struct Level {
    explicit Level(bool packed) : fill(packed) {}
    NodeFill fill;
    uint32_t pno = 0;   // the node being filled
    uint32_t prev = 0;  // the node before it on this level
    uint32_t nodes = 0;
    char first[kEntryBytes];  // the first node's entry for the parent
  };
  const bool packed = h_.packed();
  std::vector<Level> levels;
  std::string page(kPageSize, '\0');
  auto write_node = [&](size_t depth, uint32_t next) -> int16_t {
    Level& lv = levels[depth];
    const bool leaf = depth == 0;
    std::memset(page.data(), 0, kPageSize);
    lv.fill.pack(page.data(), ix, leaf, leaf ? next : 0, leaf ? lv.prev : 0);
    return put_node(lv.pno, page.data());
  };
  std::function<int16_t(size_t, const char*)> push = [&](size_t depth, const char* ent) -> int16_t {
    if (levels.size() <= depth) levels.emplace_back(packed);
    if (levels[depth].nodes == 0 || !levels[depth].fill.fits(ent)) {
      if (h_.page_count >= (1u << 29)) return kFull;
      const uint32_t pno = h_.page_count++;
      Level& lv = levels[depth];
      if (lv.nodes > 0) {
        if (int16_t st = write_node(depth, pno)) return st;
        lv.fill.clear();
        lv.prev = lv.pno;
      }
      lv.pno = pno;
      char sep[kEntryBytes];
      std::memcpy(sep, ent, kCompositeBytes);
      put32(sep + kCompositeBytes, pno);
      ++lv.nodes;
      if (lv.nodes == 1) {
        std::memcpy(lv.first, sep, kEntryBytes);
      } else if (lv.nodes == 2) {
        char first[kEntryBytes];
        std::memcpy(first, lv.first, kEntryBytes);
        if (int16_t st = push(depth + 1, first)) return st;
        if (int16_t st = push(depth + 1, sep)) return st;
      } else if (int16_t st = push(depth + 1, sep)) {
        return st;
      }
    }
    levels[depth].fill.take(ent);  // push above may have grown the vector
    return 0;
  };
  if (int16_t st = merge_beside(ix - 1, [&](const char* e) {
        if (see) see(e);
        return push(0, e);
      }))
    return st;
  for (size_t depth = 0; depth < levels.size(); ++depth)
    if (int16_t st = write_node(depth, 0)) return st;
  h_.roots[ix - 1] = levels.empty() ? 0 : levels.back().pno;
  return 0;
}

int16_t BulkLoad::finish(int64_t* repeat, std::string* key) {
  if (repeat) *repeat = -1;
  if (records_ == 0) return 0;  // as made: no commit touched it
  if (int16_t st = flush_records()) return st;
  if (int16_t st = wait_writes()) return st;
  // From here the batches hold index nodes, numbered from the page after
  // the last record page.
  batch_first_ = h_.page_count;
  batch_filled_.assign(kBatchPages, 0);
  RepeatWatch w{nullptr, indexes_, records_};
  for (int ix = 1; ix <= indexes_; ++ix) {
    std::function<void(const char*)> see;
    if (ix == 1 && repeat) see = [&w](const char* e) { w.see(e); };
    if (int16_t st = build(ix, see)) return st;
    if (ix == 1 && repeat && w.first >= 0) {
      *repeat = w.first;
      if (key) *key = w.key;
      return 0;
    }
  }
  if (int16_t st = flush_records()) return st;
  if (int16_t st = wait_writes()) return st;  // the census is whole
  char* p0 = page0_.data();
  encode_header(h_, p0);
  put64(p0 + kFileLsnOffset, kLoadLsn);
  put64(p0 + kCensusOffset, census_);
  p0[kApplyingOffset] = 0;
  set_page_lsn(p0, kLoadLsn);
  seal_page(p0, 0);
  if (int16_t st = write_pages(0, p0, 1)) return st;
  dos::IoStatus s = file_->sync();
  return s.ok() ? int16_t{0} : fail(s);
}
}  // namespace desk::recfile
