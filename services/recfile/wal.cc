// Writing and reading the write-ahead file (layout in wal.h).
#include "services/recfile/wal.h"

#include <chrono>
#include <random>

#include "services/recfile/disk_format.h"

namespace desk::recfile {
namespace {

constexpr char kHeadMagic[8] = {'D', 'K', 'W', 'A', 'L', '0', '0', '2'};
constexpr char kOlderMagic[8] = {'D', 'K', 'W', 'A', 'L', '0', '0', '1'};
constexpr uint32_t kFrameMagic = 0x4c41574b;  // "KWAL"
constexpr uint32_t kHeadBytes = 48;
constexpr uint32_t kHeadHashed = 40;  // the head's hash covers bytes 0-39
constexpr uint32_t kFrameHead = 32;
constexpr uint32_t kMaxPayload = 1u << 20;
constexpr size_t kFlushBytes = 8u << 20;
constexpr size_t kPreallocBytes = 1u << 20;

uint32_t fresh_salt() {
  static std::mt19937_64 rng(std::random_device{}() ^
                             static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  uint32_t s;
  do {
    s = static_cast<uint32_t>(rng());
  } while (s == 0);
  return s;
}

uint64_t frame_hash(uint64_t prev, const char* head24, const char* payload, uint32_t len) {
  uint64_t h = hash64(head24, 24, prev);
  return hash64(payload, len, h);
}

}  // namespace

std::string wal_path_for(const std::string& data_path) { return data_path + "-wal"; }

std::string parent_directory(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

dos::IoStatus read_wal(dos::Env& env, const std::string& wal_path, WalContents* out) {
  *out = WalContents{};
  if (!env.exists(wal_path)) return dos::IoStatus::Ok();
  out->exists = true;
  std::unique_ptr<dos::File> f;
  dos::IoStatus s = env.open(wal_path, dos::OpenMode::kRead, &f);
  if (!s.ok()) return s;
  uint64_t size = 0;
  s = f->size(&size);
  if (!s.ok()) return s;
  std::string data(size, '\0');
  size_t got = 0;
  s = f->read(0, size, data.data(), &got);
  if (!s.ok()) return s;
  data.resize(got);
  if (data.size() >= 8 && std::memcmp(data.data(), kOlderMagic, 8) == 0) out->older_layout = true;
  if (data.size() < kHeadBytes || std::memcmp(data.data(), kHeadMagic, 8) != 0) return dos::IoStatus::Ok();
  const char* p = data.data();
  if (get64(p + kHeadHashed) != hash64(p, kHeadHashed, 0x77616cULL)) return dos::IoStatus::Ok();
  out->valid_head = true;
  uint32_t salt = get32(p + 8);
  out->base_size = get64(p + 16);
  out->file_id = get64(p + 24);
  out->base_seal = get64(p + 32);
  uint64_t chain = get64(p + kHeadHashed);
  size_t pos = kHeadBytes;
  WalTxn cur;
  while (pos + kFrameHead <= data.size()) {
    const char* fh = p + pos;
    uint32_t len = get32(fh + 16);
    if (get32(fh) != kFrameMagic || get32(fh + 4) != salt || len > kMaxPayload ||
        pos + kFrameHead + len > data.size())
      break;
    const char* payload = fh + kFrameHead;
    uint64_t h = frame_hash(chain, fh, payload, len);
    if (get64(fh + 24) != h) break;
    chain = h;
    pos += kFrameHead + len;
    auto type = static_cast<FrameType>(get32(fh + 8));
    switch (type) {
      case FrameType::kPage:
        cur.pages.emplace_back(get32(fh + 12), std::string(payload, len));
        continue;
      case FrameType::kCommit:
        if (len < 8) break;
        cur.size = get64(payload);
        break;
      case FrameType::kPrepare:
        if (len < 24) break;
        cur.group = get64(payload);
        cur.size = get64(payload + 8);
        cur.coordinator_id = get64(payload + 16);
        cur.coordinator.assign(payload + 24, len - 24);
        break;
      case FrameType::kGroupCommit: {
        if (len < 20) break;
        cur.group = get64(payload);
        cur.size = get64(payload + 8);
        uint32_t n = get32(payload + 16);
        uint32_t q = 20;
        for (uint32_t i = 0; i < n && q + 12 <= len; ++i) {
          uint64_t id = get64(payload + q);
          uint32_t l = get32(payload + q + 8);
          q += 12;
          if (q + l > len) break;
          cur.participants.emplace_back(payload + q, l);
          cur.participant_ids.push_back(id);
          q += l;
        }
        break;
      }
      default:
        return dos::IoStatus::Ok();  // unknown frame: stop reading
    }
    cur.type = type;
    out->txns.push_back(std::move(cur));
    cur = WalTxn{};
  }
  return dos::IoStatus::Ok();
}

bool wal_has_group_commit(dos::Env& env, const std::string& wal_path, uint64_t group, uint64_t coordinator_id,
                          uint64_t participant_id) {
  WalContents c;
  if (!read_wal(env, wal_path, &c).ok() || !c.valid_head || c.file_id != coordinator_id) return false;
  for (const WalTxn& t : c.txns) {
    if (t.type != FrameType::kGroupCommit || t.group != group) continue;
    for (uint64_t id : t.participant_ids)
      if (id == participant_id) return true;
  }
  return false;
}

WalWriter::WalWriter(dos::Env& env, std::string data_path) : env_(env), path_(wal_path_for(data_path)) {}

WalWriter::~WalWriter() = default;

dos::IoStatus WalWriter::write_head(uint64_t base_size, uint64_t file_id, uint64_t base_seal) {
  salt_ = fresh_salt();
  char head[kHeadBytes] = {};
  std::memcpy(head, kHeadMagic, 8);
  put32(head + 8, salt_);
  put32(head + 12, kPageSize);
  put64(head + 16, base_size);
  put64(head + 24, file_id);
  put64(head + 32, base_seal);
  put64(head + kHeadHashed, hash64(head, kHeadHashed, 0x77616cULL));
  chain_ = get64(head + kHeadHashed);
  buffer_.clear();
  // The new head is synced before the old frames are cut off: until then
  // a crash finds either the old head with all its frames or the new head,
  // whose salt disowns them. Never a head without the frames it covers.
  dos::IoStatus s = file_->write(0, head, kHeadBytes);
  if (s.ok()) s = file_->sync();
  if (!s.ok()) return s;
  // Old frames stay in place and are overwritten: they fail the salt
  // check, and reusing the file's blocks keeps each commit's sync from
  // also having to record a new file size.
  end_ = kHeadBytes;
  synced_end_ = end_;
  synced_chain_ = chain_;
  return s;
}

dos::IoStatus WalWriter::open_new(uint64_t base_size, uint64_t file_id, uint64_t base_seal) {
  file_.reset();
  dos::IoStatus s = env_.open(path_, dos::OpenMode::kCreate, &file_);
  if (!s.ok()) {
    file_.reset();
    return s;
  }
  s = file_->truncate(0);
  if (s.ok()) {
    // Blocks for the first commits, written once (see write_head).
    std::string zeros(kPreallocBytes, '\0');
    s = file_->write(kHeadBytes, zeros.data(), zeros.size());
  }
  if (s.ok()) s = write_head(base_size, file_id, base_seal);
  if (s.ok()) s = env_.sync_directory(parent_directory(path_));
  if (!s.ok()) {
    file_.reset();
    env_.remove(path_);
  }
  return s;
}

dos::IoStatus WalWriter::reset(uint64_t base_size, uint64_t file_id, uint64_t base_seal) {
  if (!file_) return open_new(base_size, file_id, base_seal);
  return write_head(base_size, file_id, base_seal);
}

dos::IoStatus WalWriter::remove() {
  if (!file_) return dos::IoStatus::Ok();
  file_.reset();
  buffer_.clear();
  dos::IoStatus s = env_.remove(path_);
  if (!s.ok()) return s;
  return env_.sync_directory(parent_directory(path_));
}

dos::IoStatus WalWriter::append(FrameType type, uint32_t page_no, const char* payload, uint32_t len) {
  char head[kFrameHead] = {};
  put32(head, kFrameMagic);
  put32(head + 4, salt_);
  put32(head + 8, static_cast<uint32_t>(type));
  put32(head + 12, page_no);
  put32(head + 16, len);
  chain_ = frame_hash(chain_, head, payload, len);
  put64(head + 24, chain_);
  buffer_.append(head, kFrameHead);
  buffer_.append(payload, len);
  if (buffer_.size() >= kFlushBytes) return flush();
  return dos::IoStatus::Ok();
}

dos::IoStatus WalWriter::flush() {
  if (buffer_.empty()) return dos::IoStatus::Ok();
  dos::IoStatus s = file_->write(end_, buffer_.data(), buffer_.size());
  if (!s.ok()) return s;
  end_ += buffer_.size();
  buffer_.clear();
  return s;
}

dos::IoStatus WalWriter::append_page(uint32_t page_no, const char* data, uint32_t len) {
  return append(FrameType::kPage, page_no, data, len);
}

dos::IoStatus WalWriter::append_commit(uint64_t size) {
  char p[8];
  put64(p, size);
  return append(FrameType::kCommit, 0, p, 8);
}

dos::IoStatus WalWriter::append_prepare(uint64_t group, uint64_t size, const GroupMember& coordinator) {
  std::string p(24, '\0');
  put64(p.data(), group);
  put64(p.data() + 8, size);
  put64(p.data() + 16, coordinator.file_id);
  p += coordinator.path;
  return append(FrameType::kPrepare, 0, p.data(), static_cast<uint32_t>(p.size()));
}

dos::IoStatus WalWriter::append_group_commit(uint64_t group, uint64_t size,
                                             const std::vector<GroupMember>& participants) {
  std::string p(20, '\0');
  put64(p.data(), group);
  put64(p.data() + 8, size);
  put32(p.data() + 16, static_cast<uint32_t>(participants.size()));
  for (const GroupMember& q : participants) {
    char l[12];
    put64(l, q.file_id);
    put32(l + 8, static_cast<uint32_t>(q.path.size()));
    p.append(l, 12);
    p += q.path;
  }
  return append(FrameType::kGroupCommit, 0, p.data(), static_cast<uint32_t>(p.size()));
}

dos::IoStatus WalWriter::sync() {
  dos::IoStatus s = flush();
  if (!s.ok()) return s;
  s = file_->sync();
  if (!s.ok()) return s;
  synced_end_ = end_;
  synced_chain_ = chain_;
  return s;
}

void WalWriter::discard_unsynced() {
  buffer_.clear();
  end_ = synced_end_;
  chain_ = synced_chain_;
  // Frames past the synced end fail the chain check only if they are
  // overwritten; cut them off so the file holds nothing uncommitted.
  if (file_) file_->truncate(end_);
}

}  // namespace desk::recfile
