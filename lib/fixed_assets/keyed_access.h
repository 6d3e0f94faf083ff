// The fixed-asset programs' older keyed-file access: two channels, each
// with its file name, key string, key number, current record and flags,
// and one error word. It is a thin layer over the record-file service: the
// same engine and the same file format the record layer uses, so a file
// written here opens there and the other way round.
//
// The old protocol moved every 128-byte block on the manager's request;
// the engine does its own block work, so the operations below are what the
// programs see:
//   initialise, exists, open (signature check), close, position by key
//   (search modes 0, 1, 2, 4), keyed request, add key, next, fetch, rewrite;
//   and delete key, which the old protocol lacked, for the work index.
//
// Error word. 0 done; 110 channel not open; 112 file not found; 113 block 1
// without "IDXFIL"; 115 no current record (fetch, rewrite, add key); 120
// key longer than 26 characters; the engine's statuses pass through (101
// not found, 102/103 end of the index, 105 positioned on the next key, 121
// full, 114 damaged, 122 I/O). Nothing here throws for a status: callers
// report them by file or hand them to the error trap (require_ordinary).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/dos/drives.h"
#include "services/recfile/recfile.h"

namespace desk::fixed_assets {

// Errors the layer itself sets in the error word.
inline constexpr int kChannelNotOpen = 110;
inline constexpr int kFileNotFound = 112;
inline constexpr int kNoSignature = 113;
inline constexpr int kNoCurrentRecord = 115;
inline constexpr int kKeyTooLong = 120;

inline constexpr int kChannels = 2;

// Search modes of position by key.
enum class SearchMode : int {
  kFromStart = 0,  // the first key of the index
  kLookUp = 1,     // the first key at or after the key string (0 exact, 105 later key)
  kContinue = 2,   // the key after the current one (102 at the end)
  kReturnTo = 4,   // back to a saved key: exactly the key string (101 when gone)
};

// One channel's table.
struct Channel {
  std::string file_name;   // DOS name as opened
  std::string key;         // key string: set before a position or add key; the key found after
  int key_number = 1;      // index 1-5
  std::string record;      // current record string (fetch fills it, rewrite writes it)
  bool open = false;
  bool full = false;       // word 2 + 8 above the capacity, or an add refused as full
  int capacity = 0;        // blocks (header characters 21-22)
  int16_t handle = 0;      // the engine's handle
  int32_t current = 0;     // record number of the current key (0 = none)
};

class KeyedAccess {
 public:
  // Both must outlive the layer; the service resolves names through the
  // same drives.
  KeyedAccess(recfile::RecordFileService& service, dos::Drives& drives);
  ~KeyedAccess();  // closes whatever is still open
  KeyedAccess(const KeyedAccess&) = delete;
  KeyedAccess& operator=(const KeyedAccess&) = delete;

  int error = 0;  // the error word of the last operation

  Channel& channel(int ch);  // 1 or 2

  // Resets channel 1 (closing it when open); error 0.
  void initialise();
  // Whether the DOS file name exists. A name the drives cannot take (bad
  // name, unknown drive, outside the data root) is an error for the trap:
  // throws records::RecordStatusError with 112.
  bool exists(const std::string& name);
  // Opens `name` on channel `ch`: 112 when missing, 113 without the
  // signature (the file is closed again), else the full flag from the
  // header and an initial positioning at the start of index 1 (an empty
  // file opens with error 0).
  void open(int ch, const std::string& name);
  // 110 when not open; otherwise closes the file (the engine writes its
  // header words back), clears name and full flag, error 0.
  void close(int ch);
  // Position by the key string in the current index with `mode`; the key
  // found goes to the key string (cut to the length given) and becomes the
  // current record.
  void position(int ch, SearchMode mode);
  // Exact look-up of the key string (at most 26 characters, else 120):
  // 0 and positioned, or 101.
  void keyed_request(int ch);
  // Files the current record under the key string in the current index
  // (at most 26 characters, else 120; 115 without a current record). 121
  // sets the full flag.
  void add_key(int ch);
  // Removes the key string from the current index, the key that leads to
  // the current record (115 without a current record or when that key is
  // not on file). The record itself stays; the position lies between the
  // keys around the removed one. The schedules clear their work index so.
  void delete_key(int ch);
  // The next key of the current index (102 at the end).
  void next(int ch);
  // The current record into the record string (115 without one).
  void fetch(int ch);
  // The record string back into the current record (115 without one).
  void rewrite(int ch);

  // Throws records::RecordStatusError (to the error trap) when the error
  // word is not 0 and not one of the ordinary outcomes 101-105.
  void require_ordinary(std::string_view operation) const;

 private:
  Channel* open_channel(int ch);
  // The open channel of a key request on the current record (add or delete
  // a key); nullptr with the error word set when the key is too long or no
  // record is current.
  Channel* key_channel(int ch);
  void cut_found_key(Channel& c, const std::string& found, size_t wanted);

  recfile::RecordFileService& rf_;
  dos::Drives& drives_;
  std::array<Channel, kChannels> channels_;
};

// Signature and words of block 1 of a keyed file.
inline constexpr std::string_view kSignature = "IDXFIL";
// Blocks in use (word 2, characters 9-10) and capacity (characters 21-22).
int header_blocks_in_use(const std::string& header);
int header_capacity(const std::string& header);
// The full test of block 1: word 2 + 8 above the capacity.
bool header_says_full(const std::string& header);

}  // namespace desk::fixed_assets
