// Writing and reading the write-ahead file (layout in wal.h).
#include "services/recfile/wal.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "services/dos/host_path.h"
#include "services/recfile/disk_format.h"

namespace desk::recfile {
namespace {

constexpr char kHeadMagic[8] = {'D', 'K', 'W', 'A', 'L', '0', '0', '4'};
constexpr char kOlderMagic[6] = {'D', 'K', 'W', 'A', 'L', '0'};
constexpr uint32_t kFrameMagic = 0x4c41574b;  // "KWAL"
constexpr uint32_t kHeadBytes = 48;   // the hashed head and its hash
constexpr uint32_t kStampBytes = 16;  // the stamp after it (DKWAL004)
constexpr uint32_t kFramesAt = kHeadBytes + kStampBytes;
constexpr uint32_t kHeadHashed = 40;  // the head's hash covers bytes 0-39
constexpr uint32_t kFrameHead = 40;
constexpr uint32_t kFrameHashed = 32;  // the frame hash covers head bytes 0-31 and the payload
constexpr uint32_t kMaxPayload = 1u << 20;
constexpr size_t kFlushBytes = 8u << 20;
constexpr uint64_t kGrowBytes = 64u << 10;  // the file grows in steps of this

uint32_t fresh_salt() {
  for (;;) {
    uint64_t v = fresh_random();
    if (static_cast<uint32_t>(v) != 0) return static_cast<uint32_t>(v);
  }
}

uint64_t frame_hash(uint32_t salt, const char* head, const char* payload, uint32_t len) {
  uint64_t h = hash64(head, kFrameHashed, 0x6672616d65ULL ^ salt);
  return hash64(payload, len, h);
}

// Whether a whole, checking frame of this salt starts at pos.
bool frame_at(const std::string& data, size_t pos, uint32_t salt) {
  if (pos + kFrameHead > data.size()) return false;
  const char* fh = data.data() + pos;
  uint32_t len = get32(fh + 16);
  if (get32(fh) != kFrameMagic || get32(fh + 4) != salt || len > kMaxPayload ||
      pos + kFrameHead + len > data.size())
    return false;
  return get64(fh + 32) == frame_hash(salt, fh, fh + kFrameHead, len);
}

std::vector<std::string> lexical_parts(const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& p : dos::split_path(path)) {
    if (p == "..") {
      if (!out.empty() && out.back() != "..")
        out.pop_back();
      else
        out.push_back(p);
    } else {
      out.push_back(p);
    }
  }
  return out;
}

}  // namespace

std::string wal_path_for(const std::string& data_path) { return data_path + "-wal"; }

std::string parent_directory(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string relative_name(const std::string& from_dir, const std::string& to) {
  std::string a = from_dir, b = to;
  bool abs_a = !a.empty() && a[0] == '/', abs_b = !b.empty() && b[0] == '/';
  if (abs_a != abs_b) {
    std::error_code ec;
    a = std::filesystem::absolute(a, ec).string();
    b = std::filesystem::absolute(b, ec).string();
  }
  std::vector<std::string> pa = lexical_parts(a), pb = lexical_parts(b);
  size_t common = 0;
  while (common < pa.size() && common < pb.size() && pa[common] == pb[common]) ++common;
  std::string out;
  for (size_t i = common; i < pa.size(); ++i) out += "../";
  for (size_t i = common; i < pb.size(); ++i) out += pb[i] + (i + 1 < pb.size() ? "/" : "");
  return out;
}

std::string join_name(const std::string& dir, const std::string& name) {
  bool abs = !dir.empty() && dir[0] == '/';
  std::vector<std::string> parts = lexical_parts(dir + "/" + name);
  std::string out = abs ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) out += parts[i] + (i + 1 < parts.size() ? "/" : "");
  return out.empty() ? "." : out;
}

dos::IoStatus read_wal(dos::Env& env, const std::string& wal_path, WalContents* out) {
  *out = WalContents{};
  if (!env.exists(wal_path) && !env.is_symlink(wal_path)) return dos::IoStatus::Ok();
  out->exists = true;
  // A link at the name is nobody's side file (and is never followed).
  if (env.is_symlink(wal_path)) return dos::IoStatus::Ok();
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
  out->file_bytes = got;
  if (data.size() >= 8 && std::memcmp(data.data(), kOlderMagic, 6) == 0 && data[6] == '0' &&
      (data[7] == '1' || data[7] == '2'))
    out->older_layout = true;
  const char* p = data.data();
  if (out->older_layout) return dos::IoStatus::Ok();
  // DKWAL003 has the same head without the stamp.
  bool v3 = data.size() >= 8 && std::memcmp(data.data(), kHeadMagic, 7) == 0 && data[7] == '3';
  size_t frames_at = v3 ? kHeadBytes : kFramesAt;
  if (data.size() < frames_at || (std::memcmp(data.data(), kHeadMagic, 8) != 0 && !v3) ||
      get64(p + kHeadHashed) != hash64(p, kHeadHashed, 0x77616cULL)) {
    // A head that does not check: a crash while a new one was written
    // (the frames after it are then of the generation before, durable in
    // place), or damage. The frames that still check, by their own salt,
    // tell the caller which commits they hold.
    for (size_t q = kHeadBytes; q + kFrameHead <= data.size(); ++q)
      if (get32(p + q) == kFrameMagic && frame_at(data, q, get32(p + q + 4)))
        out->stray_lsn = std::max(out->stray_lsn, get64(p + q + 24));
    return dos::IoStatus::Ok();
  }
  out->valid_head = true;
  uint32_t salt = get32(p + 8);
  out->salt = salt;
  out->base_size = get64(p + 16);
  out->file_id = get64(p + 24);
  out->base_lsn = get64(p + 32);
  out->last_lsn = out->base_lsn;
  if (!v3) out->stamp.assign(p + kHeadBytes, kStampBytes);
  std::string dir = parent_directory(wal_path);
  size_t pos = frames_at;
  uint32_t number = 1;
  bool last_was_marker = true;
  WalTxn cur;
  bool open = false;  // frames of an unclosed transaction were read
  auto bad_frame = [&] {
    // The transaction the bad frame belongs to: the open one, or the next.
    uint64_t bad_lsn = last_was_marker ? out->last_lsn + 1 : out->last_lsn;
    for (size_t q = pos + 1; q + kFrameHead <= data.size(); ++q) {
      if (get32(p + q) != kFrameMagic || !frame_at(data, q, salt)) continue;
      if (get32(p + q + 20) <= number) continue;
      out->torn_tail = true;
      if (get64(p + q + 24) > bad_lsn) {
        out->damaged = true;
        out->fault = wal_path + ": frame " + std::to_string(number) + " of commit " + std::to_string(bad_lsn) +
                     " is damaged";
        return;
      }
    }
  };
  while (true) {
    if (!frame_at(data, pos, salt) || get32(p + pos + 20) != number) {
      bad_frame();
      break;
    }
    const char* fh = p + pos;
    uint32_t len = get32(fh + 16);
    uint64_t lsn = get64(fh + 24);
    const char* payload = fh + kFrameHead;
    auto type = static_cast<FrameType>(get32(fh + 8));
    bool known = type == FrameType::kPage || type == FrameType::kCommit || type == FrameType::kPrepare ||
                 type == FrameType::kGroupCommit || type == FrameType::kDelta || type == FrameType::kPart ||
                 type == FrameType::kLink;
    // A link holds no pages; a part opens only inside a transaction's run.
    if (!known || (open && lsn != cur.lsn) || (open && type == FrameType::kLink) ||
        (type == FrameType::kPart && len < 24) || (type == FrameType::kDelta && len < 8)) {
      bad_frame();
      break;
    }
    pos += kFrameHead + len;
    ++number;
    cur.lsn = lsn;
    last_was_marker = type != FrameType::kPage && type != FrameType::kDelta && type != FrameType::kPart;
    switch (type) {
      case FrameType::kPage:
      case FrameType::kDelta: {
        PageFrame f{get32(fh + 12), type == FrameType::kDelta, std::string(payload, len)};
        (cur.parts.empty() ? cur.pages : cur.parts.back().pages).push_back(std::move(f));
        open = true;
        continue;
      }
      case FrameType::kPart: {
        CarriedPart part;
        part.file_id = get64(payload);
        part.lsn = get64(payload + 8);
        part.size = get64(payload + 16);
        part.path = join_name(dir, std::string(payload + 24, len - 24));
        cur.parts.push_back(std::move(part));
        open = true;
        continue;
      }
      case FrameType::kCommit:
        if (len >= 8) cur.size = get64(payload);
        break;
      case FrameType::kPrepare:
      case FrameType::kLink:
        if (len < 24 && type == FrameType::kPrepare) break;
        if (type == FrameType::kLink) {
          if (len < 8) break;
          cur.coordinator_id = get64(payload);
          cur.coordinator = join_name(dir, std::string(payload + 8, len - 8));
          break;
        }
        cur.group = get64(payload);
        cur.size = get64(payload + 8);
        cur.coordinator_id = get64(payload + 16);
        cur.coordinator = join_name(dir, std::string(payload + 24, len - 24));
        break;
      case FrameType::kGroupCommit: {
        if (len < 20) break;
        cur.group = get64(payload);
        cur.size = get64(payload + 8);
        uint32_t n = get32(payload + 16);
        uint32_t q = 20;
        for (uint32_t i = 0; i < n && q + 20 <= len; ++i) {
          uint64_t id = get64(payload + q);
          uint64_t part_lsn = get64(payload + q + 8);
          uint32_t l = get32(payload + q + 16);
          q += 20;
          if (q + l > len) break;
          cur.participants.push_back(join_name(dir, std::string(payload + q, l)));
          cur.participant_ids.push_back(id);
          cur.participant_lsns.push_back(part_lsn);
          q += l;
        }
        break;
      }
      default:
        break;
    }
    // Only a group commit closes carried parts.
    if (type != FrameType::kGroupCommit) cur.parts.clear();
    cur.type = type;
    out->txns.push_back(std::move(cur));
    cur = WalTxn{};
    open = false;
    // Appends go after the last closed transaction.
    out->end = pos;
    out->next_frame = number;
    out->last_lsn = lsn;
  }
  if (open) out->torn_tail = true;  // pages without their marker
  if (out->end == 0) out->end = frames_at;
  // Past the end the file holds zeros unless a writer died there.
  out->tail_dirty = std::any_of(data.begin() + static_cast<long>(std::min<size_t>(out->end, data.size())), data.end(),
                                [](char ch) { return ch != 0; });
  return dos::IoStatus::Ok();
}

std::string page_delta(const char* before, const char* after, size_t len) {
  std::string out;
  size_t i = 0;
  while (i < len) {
    // Equal stretches are passed over a word at a time.
    uint64_t x, y;
    while (i + 8 <= len && (std::memcpy(&x, before + i, 8), std::memcpy(&y, after + i, 8), x == y)) i += 8;
    while (i < len && before[i] == after[i]) ++i;
    if (i >= len) break;
    // A run ends after 8 equal bytes: a shorter gap costs less than a new run head.
    size_t start = i, end = i + 1, same = 0;
    for (size_t j = i + 1; j < len && same < 8; ++j) {
      if (before[j] == after[j]) {
        ++same;
      } else {
        same = 0;
        end = j + 1;
      }
    }
    char h[4];
    put16(h, static_cast<uint16_t>(start));
    put16(h + 2, static_cast<uint16_t>(end - start));
    out.append(h, 4);
    out.append(after + start, end - start);
    i = end;
  }
  return out;
}

bool apply_delta(std::string* image, const std::string& payload) {
  size_t q = 8;
  while (q < payload.size()) {
    if (q + 4 > payload.size()) return false;
    size_t off = get16(payload.data() + q), n = get16(payload.data() + q + 2);
    q += 4;
    if (q + n > payload.size() || off + n > image->size()) return false;
    std::memcpy(image->data() + off, payload.data() + q, n);
    q += n;
  }
  return true;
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

dos::IoStatus WalWriter::write_head(uint64_t base_size, uint64_t file_id, uint64_t base_lsn) {
  salt_ = fresh_salt();
  char head[kHeadBytes] = {};
  std::memcpy(head, kHeadMagic, 8);
  put32(head + 8, salt_);
  put32(head + 12, kPageSize);
  put64(head + 16, base_size);
  put64(head + 24, file_id);
  put64(head + 32, base_lsn);
  put64(head + kHeadHashed, hash64(head, kHeadHashed, 0x77616cULL));
  buffer_.clear();
  // The new head is synced before anything is appended after it. Old
  // frames stay in place until overwritten: they fail the salt check, and
  // reusing the file's blocks keeps each commit's sync from also having to
  // record a new file size.
  char whole[kFramesAt] = {};
  std::memcpy(whole, head, kHeadBytes);
  dos::IoStatus s = file_->write(0, whole, kFramesAt);
  if (s.ok()) s = file_->sync();
  if (!s.ok()) return s;
  frames_at_ = kFramesAt;
  stamp_.assign(kStampBytes, '\0');
  // The old frames go (they fail the salt check anyway): past the end the
  // file then holds nothing, so a frame found there was written since.
  if (allocated_ > kFramesAt && file_->truncate(kFramesAt).ok()) allocated_ = kFramesAt;
  allocated_ = std::max<uint64_t>(allocated_, kFramesAt);
  end_ = kFramesAt;
  next_frame_ = 1;
  synced_end_ = end_;
  synced_frame_ = next_frame_;
  return s;
}

dos::IoStatus WalWriter::create() {
  file_.reset();
  // A leftover entry under the name (a link planted there, a file of an
  // earlier layout) is removed, never opened: the file is made anew.
  if (env_.exists(path_) || env_.is_symlink(path_)) {
    dos::IoStatus s = env_.remove(path_);
    if (!s.ok()) return s;
  }
  dos::IoStatus s = env_.open(path_, dos::OpenMode::kCreateNew, &file_);
  if (!s.ok()) {
    file_.reset();
    return s;
  }
  allocated_ = 0;
  return s;
}

dos::IoStatus WalWriter::attach(const WalContents& c, uint64_t base_size, uint64_t file_id, uint64_t base_lsn) {
  buffer_.clear();
  file_.reset();
  if (c.exists && c.valid_head) {
    dos::IoStatus s = env_.open(path_, dos::OpenMode::kReadWrite, &file_);
    if (s.ok()) {
      salt_ = c.salt;
      stamp_ = c.stamp;
      frames_at_ = c.stamp.empty() ? kHeadBytes : kFramesAt;
      end_ = synced_end_ = c.end;
      next_frame_ = synced_frame_ = c.next_frame;
      allocated_ = c.file_bytes;
      return s;
    }
    file_.reset();
  }
  dos::IoStatus s = create();
  bool made = s.ok();
  if (s.ok()) s = write_head(base_size, file_id, base_lsn);
  if (s.ok() && made) s = env_.sync_directory(parent_directory(path_));
  if (!s.ok()) {
    file_.reset();
    if (made) env_.remove(path_);
  }
  return s;
}

dos::IoStatus WalWriter::reset(uint64_t base_size, uint64_t file_id, uint64_t base_lsn) {
  if (!file_) return attach(WalContents{}, base_size, file_id, base_lsn);
  return write_head(base_size, file_id, base_lsn);
}

dos::IoStatus WalWriter::remove() {
  if (!file_) return dos::IoStatus::Ok();
  file_.reset();
  buffer_.clear();
  dos::IoStatus s = env_.remove(path_);
  if (!s.ok()) return s;
  return env_.sync_directory(parent_directory(path_));
}

bool WalWriter::moved_on() {
  if (!file_) return true;
  char head[kFramesAt];
  size_t got = 0;
  if (!file_->read(0, frames_at_, head, &got).ok() || got < frames_at_ || get32(head + 8) != salt_) return true;
  // Another process's participant stamp: a group may have committed a part
  // of this file in a coordinator's side file.
  if (frames_at_ == kFramesAt && std::memcmp(head + kHeadBytes, stamp_.data(), kStampBytes) != 0) return true;
  // Anything where ours would go next: another process appended (or died
  // writing); past the end the file is otherwise all zeros.
  char fh[kFrameHead];
  if (!file_->read(end_, kFrameHead, fh, &got).ok()) return true;
  for (size_t i = 0; i < got; ++i)
    if (fh[i] != 0) return true;
  return false;
}

dos::IoStatus WalWriter::wipe_tail() {
  if (!file_ || allocated_ <= end_) return dos::IoStatus::Ok();
  std::string zeros(allocated_ - end_, '\0');
  return file_->write(end_, zeros.data(), zeros.size());
}

dos::IoStatus WalWriter::append(FrameType type, uint64_t lsn, uint32_t page_no, const char* payload, uint32_t len) {
  char head[kFrameHead] = {};
  put32(head, kFrameMagic);
  put32(head + 4, salt_);
  put32(head + 8, static_cast<uint32_t>(type));
  put32(head + 12, page_no);
  put32(head + 16, len);
  put32(head + 20, next_frame_++);
  put64(head + 24, lsn);
  put64(head + 32, frame_hash(salt_, head, payload, len));
  buffer_.append(head, kFrameHead);
  buffer_.append(payload, len);
  if (buffer_.size() >= kFlushBytes) return flush();
  return dos::IoStatus::Ok();
}

dos::IoStatus WalWriter::flush() {
  if (buffer_.empty()) return dos::IoStatus::Ok();
  uint64_t need = end_ + buffer_.size();
  if (need > allocated_) {
    // Grown in steps, each written once, so most commits sync data alone.
    uint64_t to = (need + kGrowBytes - 1) / kGrowBytes * kGrowBytes;
    std::string zeros(to - need, '\0');
    buffer_ += zeros;
    dos::IoStatus s = file_->write(end_, buffer_.data(), buffer_.size());
    buffer_.resize(buffer_.size() - zeros.size());
    if (!s.ok()) return s;
    allocated_ = to;
  } else {
    dos::IoStatus s = file_->write(end_, buffer_.data(), buffer_.size());
    if (!s.ok()) return s;
  }
  end_ = need;
  buffer_.clear();
  return dos::IoStatus::Ok();
}

dos::IoStatus WalWriter::append_page(uint64_t lsn, uint32_t page_no, const char* data, uint32_t len) {
  return append(FrameType::kPage, lsn, page_no, data, len);
}

dos::IoStatus WalWriter::append_delta(uint64_t lsn, uint32_t page_no, const std::string& payload) {
  return append(FrameType::kDelta, lsn, page_no, payload.data(), static_cast<uint32_t>(payload.size()));
}

dos::IoStatus WalWriter::append_part(uint64_t lsn, const GroupMember& member) {
  std::string p(24, '\0');
  put64(p.data(), member.file_id);
  put64(p.data() + 8, member.lsn);
  put64(p.data() + 16, member.size);
  p += relative_name(parent_directory(path_), member.path);
  return append(FrameType::kPart, lsn, 0, p.data(), static_cast<uint32_t>(p.size()));
}

dos::IoStatus WalWriter::append_link(uint64_t lsn, const GroupMember& coordinator) {
  std::string p(8, '\0');
  put64(p.data(), coordinator.file_id);
  p += relative_name(parent_directory(path_), coordinator.path);
  return append(FrameType::kLink, lsn, 0, p.data(), static_cast<uint32_t>(p.size()));
}

dos::IoStatus WalWriter::write_stamp(uint64_t lsn, uint64_t group) {
  if (!file_ || frames_at_ != kFramesAt) return dos::IoStatus::Ok();
  char b[kStampBytes];
  put64(b, lsn);
  put64(b + 8, group);
  dos::IoStatus s = file_->write(kHeadBytes, b, kStampBytes);
  if (s.ok()) stamp_.assign(b, kStampBytes);
  return s;
}

dos::IoStatus WalWriter::append_commit(uint64_t lsn, uint64_t size) {
  char p[8];
  put64(p, size);
  return append(FrameType::kCommit, lsn, 0, p, 8);
}

dos::IoStatus WalWriter::append_prepare(uint64_t lsn, uint64_t group, uint64_t size,
                                        const GroupMember& coordinator) {
  std::string p(24, '\0');
  put64(p.data(), group);
  put64(p.data() + 8, size);
  put64(p.data() + 16, coordinator.file_id);
  p += relative_name(parent_directory(path_), coordinator.path);
  return append(FrameType::kPrepare, lsn, 0, p.data(), static_cast<uint32_t>(p.size()));
}

dos::IoStatus WalWriter::append_group_commit(uint64_t lsn, uint64_t group, uint64_t size,
                                             const std::vector<GroupMember>& participants) {
  std::string p(20, '\0');
  put64(p.data(), group);
  put64(p.data() + 8, size);
  put32(p.data() + 16, static_cast<uint32_t>(participants.size()));
  std::string dir = parent_directory(path_);
  for (const GroupMember& q : participants) {
    std::string name = relative_name(dir, q.path);
    char l[20];
    put64(l, q.file_id);
    put64(l + 8, q.lsn);
    put32(l + 16, static_cast<uint32_t>(name.size()));
    p.append(l, 20);
    p += name;
  }
  return append(FrameType::kGroupCommit, lsn, 0, p.data(), static_cast<uint32_t>(p.size()));
}

dos::IoStatus WalWriter::sync() {
  dos::IoStatus s = flush();
  if (!s.ok()) return s;
  s = file_->sync();
  if (!s.ok()) return s;
  synced_end_ = end_;
  synced_frame_ = next_frame_;
  return s;
}

void WalWriter::discard_unsynced() {
  buffer_.clear();
  if (!file_) return;
  // A failed write may have landed in part (a full disk takes what fits):
  // everything past the synced end goes, so no frame of it can be read.
  if (file_->truncate(synced_end_).ok()) {
    allocated_ = synced_end_;
  } else if (allocated_ > synced_end_) {
    std::string zeros(allocated_ - synced_end_, '\0');
    file_->write(synced_end_, zeros.data(), zeros.size());
  }
  end_ = synced_end_;
  next_frame_ = synced_frame_;
}

}  // namespace desk::recfile
