// The fixed-asset keyed-file access over the record-file service.
#include "lib/fixed_assets/keyed_access.h"

#include "lib/records/errors.h"
#include "lib/records/number_fields.h"

namespace desk::fixed_assets {
namespace {

// Keeps up to two keyed files open and carries out key searches, key changes and record reads and
// writes through the record-file service. Each channel holds its handle, key string, index number
// and current record, and the operations communicate through these. A caller sets the key,
// positions, and then fetches, rewrites or changes keys on the record found. Outcomes land in the
// shared error word, which the next operation overwrites, so it has to be looked at after each
// call. Bad channel numbers and unusable file names throw instead.
constexpr size_t kWordBlocksInUse = 8;  // characters 9-10, 0-based
constexpr size_t kWordCapacity = 20;    // characters 21-22

// A header too short to hold the word reads as 0.
int word_at(const std::string& header, size_t at) {
  if (header.size() < at + 2) return 0;
  return records::unpack_integer(std::string_view(header).substr(at, 2));
}

// Engine calls take the key as a full-width field, so shorter keys are filled with blanks;
// key_length passes the significant length separately.
std::string padded(const std::string& key) {
  std::string k = key.substr(0, std::min<size_t>(key.size(), recfile::kKeyWidth));
  k.resize(recfile::kKeyWidth, ' ');
  return k;
}

// Key length for the engine: the key string's own length (0 = all 26).
int16_t key_length(const std::string& key) {
  return static_cast<int16_t>(key.size() >= recfile::kKeyWidth ? 0 : key.size());
}

}  // namespace

int header_blocks_in_use(const std::string& header) { return word_at(header, kWordBlocksInUse); }
int header_capacity(const std::string& header) { return word_at(header, kWordCapacity); }
// With a capacity of 100 blocks, 92 in use is not yet full and 93 is.
bool header_says_full(const std::string& header) {
  return header_blocks_in_use(header) + 8 > header_capacity(header);
}

KeyedAccess::KeyedAccess(recfile::RecordFileService& service, dos::Drives& drives)
    : rf_(service), drives_(drives) {}

KeyedAccess::~KeyedAccess() {
  for (int ch = 1; ch <= kChannels; ++ch)
    if (channel(ch).open) close(ch);
}

// A number outside 1 to 2 throws, since there is no channel to work on. A valid but closed channel
// is returned as it is; open_channel is what checks for that.
Channel& KeyedAccess::channel(int ch) {
  if (ch < 1 || ch > kChannels)
    throw records::RecordStatusError(kChannelNotOpen, "CHANNEL " + std::to_string(ch), "");
  return channels_[static_cast<size_t>(ch - 1)];
}

// Success also clears the error word, so a status from an earlier operation does not linger.
Channel* KeyedAccess::open_channel(int ch) {
  Channel& c = channel(ch);
  if (!c.open) {
    error = kChannelNotOpen;
    return nullptr;
  }
  error = 0;
  return &c;
}

void KeyedAccess::initialise() {
  // The close has to come before the reset, which wipes the handle the close needs.
  if (channel(1).open) close(1);
  channels_[0] = Channel{};
  int16_t st = 0;
  rf_.rf_init(st);
  error = 0;
}

bool KeyedAccess::exists(const std::string& name) {
  dos::DosPath p;
  dos::IoStatus st = drives_.resolve(name, &p);
  // Resolving first separates a name the drives refuse, which throws, from a usable name with no
  // file behind it, which returns false.
  if (!st.ok()) throw records::RecordStatusError(kFileNotFound, "EXISTS " + name, "");
  return drives_.exists(name);
}

void KeyedAccess::open(int ch, const std::string& name) {
  Channel& c = channel(ch);
  if (c.open) close(ch);
  c = Channel{};
  if (!exists(name)) {
    error = kFileNotFound;
    return;
  }
  std::string names[1] = {name};
  int16_t lengths[1] = {recfile::kMaxRecordLength};
  int16_t handles[1] = {0};
  int16_t failed = 0, st = 0;
  rf_.rf_open_all(names, lengths, handles, failed, st);
  if (st != 0) {
    error = st == recfile::kFilesMissing ? kFileNotFound : st;
    return;
  }
  c.handle = handles[0];
  int16_t ix = 1, kl = 0;
  int32_t rn = 0;
  std::string key(recfile::kKeyWidth, ' ');
  std::string header(recfile::kHeaderWidth, ' ');
  rf_.rf_open(c.handle, ix, kl, key, rn, header, st);
  if ((st != 0 && st != recfile::kEndBackward) || header.compare(0, kSignature.size(), kSignature) != 0) {
    // The error word must be set before rf_close_all, which reuses st. A file that opened but
    // lacks the signature, or that the engine calls not keyed, reports 113; other engine statuses
    // pass through.
    error = (st == 0 || st == recfile::kEndBackward || st == recfile::kNotKeyed) ? kNoSignature : st;
    int16_t h[1] = {c.handle};
    rf_.rf_close_all(h, failed, st);
    c = Channel{};
    return;
  }
  c.file_name = name;
  c.capacity = header_capacity(header);
  c.full = header_says_full(header);
  // The channel must be marked open before position is called, because position refuses a closed
  // channel with 110.
  c.open = true;
  c.key_number = 1;
  c.key.clear();
  position(ch, SearchMode::kFromStart);
  // An empty index is not an error of the open.
  if (error == recfile::kEndForward || error == recfile::kEndBackward) error = 0;
}

void KeyedAccess::close(int ch) {
  Channel* c = open_channel(ch);
  if (!c) return;
  // The engine keeps the header words (blocks in use, counts) in block 1
  // and writes them back when the file is closed.
  int16_t st = 0, failed = 0;
  rf_.rf_close(c->handle, st);
  int16_t h[1] = {c->handle};
  rf_.rf_close_all(h, failed, st);
  *c = Channel{};
  error = st;
}

// Keeps the found key at the length the caller searched with: finding "ABCD" for a two-character
// key leaves "AB". A wanted length of 0 keeps the whole key.
void KeyedAccess::cut_found_key(Channel& c, const std::string& found, size_t wanted) {
  c.key = found.substr(0, wanted == 0 ? found.size() : std::min(wanted, found.size()));
}

void KeyedAccess::position(int ch, SearchMode mode) {
  Channel* c = open_channel(ch);
  if (!c) return;
  if (c->key.size() > recfile::kKeyWidth) {
    error = kKeyTooLong;
    return;
  }
  const auto ix = static_cast<int16_t>(c->key_number);
  size_t wanted = c->key.size();
  std::string key;
  int16_t st = 0;
  int32_t rn = 0;
  switch (mode) {
    case SearchMode::kFromStart:
      // Zero bytes form the lowest possible key, so the search lands on the first one in the
      // index. Landing on a later key is the expected result here, so that status becomes 0, and
      // the found key is kept whole whatever length the key string had before.
      key.assign(recfile::kKeyWidth, '\0');
      rf_.rf_find_at_or_after(c->handle, ix, 0, key, rn, st);
      if (st == recfile::kNextKey) st = 0;
      wanted = 0;
      break;
    case SearchMode::kLookUp:
      key = padded(c->key);
      rf_.rf_find_at_or_after(c->handle, ix, key_length(c->key), key, rn, st);
      break;
    case SearchMode::kContinue:
      key = padded(c->key);
      rf_.rf_find_next(c->handle, ix, key_length(c->key), key, rn, st);
      break;
    case SearchMode::kReturnTo:
      key = padded(c->key);
      rf_.rf_find_equal(c->handle, ix, key_length(c->key), key, rn, st);
      break;
  }
  error = st;
  // A later key counts as found too: the record becomes current although the error word keeps 105.
  // Running off either end of the index leaves the current record as it was, while other failures
  // set it to 0.
  if (st == 0 || st == recfile::kNextKey) {
    c->current = rn;
    cut_found_key(*c, key, wanted);
  } else if (st != recfile::kEndForward && st != recfile::kEndBackward) {
    c->current = 0;
  }
}

void KeyedAccess::keyed_request(int ch) {
  Channel* c = open_channel(ch);
  if (!c) return;
  if (c->key.size() > recfile::kKeyWidth) {
    error = kKeyTooLong;
    return;
  }
  // A miss leaves no current record, so a fetch or rewrite after it is refused with 115 instead of
  // touching the record found earlier.
  position(ch, SearchMode::kReturnTo);
}

// The checks run in a fixed order, so a key that is too long is reported as 120 even when no
// record is current.
Channel* KeyedAccess::key_channel(int ch) {
  Channel* c = open_channel(ch);
  if (!c) return nullptr;
  if (c->key.size() > recfile::kKeyWidth) {
    error = kKeyTooLong;
    return nullptr;
  }
  if (c->current == 0) {
    error = kNoCurrentRecord;
    return nullptr;
  }
  return c;
}

// The current record stays current afterwards, so the same record can be filed under further keys
// by changing the key number and key string between calls.
void KeyedAccess::add_key(int ch) {
  Channel* c = key_channel(ch);
  if (!c) return;
  std::string key = padded(c->key);
  int32_t rn = c->current;
  int16_t st = 0;
  rf_.rf_add_key(c->handle, static_cast<int16_t>(c->key_number), key_length(c->key), key, rn, st);
  if (st == recfile::kFull) c->full = true;
  error = st;
}

void KeyedAccess::delete_key(int ch) {
  Channel* c = key_channel(ch);
  if (!c) return;
  std::string key = padded(c->key);
  int32_t rn = c->current;
  int16_t st = 0;
  rf_.rf_delete_key(c->handle, static_cast<int16_t>(c->key_number), key_length(c->key), key, rn, st);
  // Removing the key drops the current record but keeps the key string, and next searches from
  // that string, so a walk through the index can go on after a deletion.
  if (st == 0) c->current = 0;
  error = st;
}

void KeyedAccess::next(int ch) { position(ch, SearchMode::kContinue); }

void KeyedAccess::fetch(int ch) {
  Channel* c = open_channel(ch);
  if (!c) return;
  if (c->current == 0) {
    error = kNoCurrentRecord;
    return;
  }
  int16_t rl = 0, st = 0;
  std::string rec;
  rf_.rf_read(c->handle, c->current, rl, rec, st);
  error = st;
  // The record string changes only on a successful read; after a failure it still holds its former
  // content.
  if (st == 0) c->record = rec;
}

void KeyedAccess::rewrite(int ch) {
  Channel* c = open_channel(ch);
  if (!c) return;
  if (c->current == 0) {
    error = kNoCurrentRecord;
    return;
  }
  // The length is checked before it is narrowed to 16 bits for the engine. The record is written
  // at the string's present length.
  if (c->record.size() > recfile::kMaxRecordLength) {
    error = recfile::kBadArgument;
    return;
  }
  int16_t st = 0;
  rf_.rf_write(c->handle, c->current, static_cast<int16_t>(c->record.size()), c->record, st);
  error = st;
}

// Lets 0 and 101 to 105 through, so callers can still test for "not found" or "end of index"
// afterwards. Other values throw, including the layer's own, such as 110 and 115.
void KeyedAccess::require_ordinary(std::string_view operation) const {
  if (error == 0 || (error >= 101 && error <= 105)) return;
  throw records::RecordStatusError(error, std::string(operation), "");
}

}  // namespace desk::fixed_assets
