// The paged record pick list: a pop-up list of a keyed file's records that
// the operator pages through and chooses from, wherever an input field names
// a record (customer, service, product code, invoice, vendor...).
//
// A page holds up to 11 rows (9 in the vendor form). Row text:
//   " " + key slice + " - " + record slice + "<000>"
// Window descriptor: "01Y01021" + placement + "01XX< " + title + " >", with
// characters 19-20 replaced by the row count and 13-14 by the window's last
// screen row = its first row (9-10) + ceil(rows / columns (17-18)) + 1.
//
// Paging: PGDN remembers the current page's first key in a ring of 10 page
// starts and fills the next page from the record after the last row; PGUP
// takes the most recent page start back out of the ring (with an empty ring
// the page is shown again). A page that meets the end of the file or a key
// outside the key start sets the end-of-list flag, and PGDN then does
// nothing; a next page that turns out empty drops its ring entry and shows
// the page again. Records that share a key slice are shown once, also across
// a page boundary.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desk::records { class RecordLayer; class FileHandle; }
namespace desk::recfile { class RecordFileService; }

namespace desk::ui {

class Ui;

// The single character with code 255 as key start: every key is listed.
inline constexpr std::string_view kNoKeyRestriction = "\xFF";

// The keyed file the list reads. find() works as the record layer's find:
// mode 1 first key at or after `key`, mode 2 next key; it returns the
// status (0 or 105 positioned on a key, 102/103 none) and sets key (cut to
// the file's key length) and rn.
class PickSource {
 public:
  virtual ~PickSource() = default;
  virtual int16_t find(int mode, std::string& key, int32_t& rn) = 0;
  virtual std::string read(int32_t rn) = 0;
  // The chosen record's key is placed in the file's key buffer.
  virtual void set_key(const std::string& key) = 0;
  virtual int key_length() const = 0;
  // The record-file service the finds and reads go to, so that a page is
  // read in one read transaction (nullptr: each call on its own).
  virtual recfile::RecordFileService* service() { return nullptr; }
};

// A file slot of the record layer as pick-list source (index number and key
// length are the slot's present ones; key_length as the program set it).
class SlotPickSource : public PickSource {
 public:
  SlotPickSource(records::RecordLayer& layer, int slot, int key_length);
  int16_t find(int mode, std::string& key, int32_t& rn) override;
  std::string read(int32_t rn) override;
  void set_key(const std::string& key) override;
  int key_length() const override { return key_length_; }
  recfile::RecordFileService* service() override;

 private:
  records::RecordLayer& layer_;
  int slot_;
  int key_length_;
};

// A file handle as pick-list source: its index and key length.
class FilePickSource : public PickSource {
 public:
  explicit FilePickSource(records::FileHandle& file) : file_(file) {}
  int16_t find(int mode, std::string& key, int32_t& rn) override;
  std::string read(int32_t rn) override;
  void set_key(const std::string& key) override;
  int key_length() const override;
  recfile::RecordFileService* service() override;

 private:
  records::FileHandle& file_;
};

struct Slice {
  int position = 1;  // 1-based
  int length = 0;
};

// How one list looks and walks. The plain form is RecordPickSpec::standard;
// the invoice and vendor forms are below.
struct RecordPickSpec {
  // Full descriptor with characters 19-20 to be filled ("XX" or "@@").
  std::string descriptor;
  Slice key_slice;
  Slice record_slice;
  std::string start_key;                        // where the list starts
  std::string key_start{kNoKeyRestriction};     // only keys beginning with it
  int rows_per_page = 11;
  bool leading_blank = true;                    // " " before the key slice
  std::string empty_message = "NO SELECTIONS AVAILABLE";
  // One row per invoice: after each row the next key is found by looking
  // up the row's key with its last character replaced by "Z".
  bool one_row_per_invoice = false;

  // "01Y01021" + placement + "01XX< " + title + " >".
  static RecordPickSpec standard(std::string_view title, std::string_view placement,
                                 Slice key_slice, Slice record_slice);
};

// The invoice list of invoice printing: descriptor
// "01Y010211127187002XX< SELECT INVOICE >", rows " " + invoice number
// (key 1-6) + " - " + customer ID (record 11-16), one row per invoice.
RecordPickSpec invoice_pick_spec();
// The vendor list of the payables aging: descriptor
// "02Y000211024196901@@< SELECT VENDOR >", rows vendor ID (key 1-6) +
// " - " + name (record 7-31) + "<000>" without the leading blank, 9 rows a
// page, message "No selections available".
RecordPickSpec vendor_pick_spec();

// The descriptor of a page of `rows` rows (characters 13-14 and 19-20).
std::string pick_descriptor(const std::string& templ, int rows);

// Ring of the last 10 page starts.
class PageRing {
 public:
  void clear() { count_ = 0; write_ = 0; }
  void push(const std::string& key);
  std::optional<std::string> pop();
  void drop() { (void)pop(); }
  int size() const { return count_; }

 private:
  std::array<std::string, 10> keys_;
  int write_ = 0;  // position of the most recent entry (1..10; 0 none yet)
  int count_ = 0;
};

// One page as filled from a source.
struct PickPage {
  std::vector<std::string> rows;       // row texts
  std::vector<std::string> keys;       // full key per row
  std::vector<std::string> slices;     // key slice per row
  bool end_of_list = false;
};

// Fills a page from the first key at or after `from`, skipping rows whose
// key slice equals `skip_slice` (the last row of the page before), in one
// read transaction.
PickPage fill_pick_page(PickSource& source, const RecordPickSpec& spec, const std::string& from,
                        const std::string& skip_slice);

// Runs the list: returns the chosen key slice (the full key also goes to the
// source's key), or nothing (the operator escaped or nothing can be listed;
// the message has then been shown). ui.key is 0 after a choice, 2 otherwise.
std::optional<std::string> record_pick_list(Ui& ui, PickSource& source, const RecordPickSpec& spec);

}  // namespace desk::ui
