// The paged record pick list over an in-memory keyed file: page sizes,
// paging with the ring of page starts, key starts, shared keys and the
// invoice and vendor forms.
#include "lib/screen/record_pick_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "lib/screen/ui.h"
#include "services/screen/screen_service.h"
#include "services/screen/script_terminal.h"

namespace desk::ui {
namespace {

// A keyed file as an ordered list of (key, record); equal keys keep their
// order. Finds behave as the record layer's modes 1 and 2.
class MemorySource : public PickSource {
 public:
  explicit MemorySource(int key_length) : key_length_(key_length) {}
  // Keeps the entries in key order whatever the order of the calls. A record whose key is already
  // there goes behind the others with that key, so a second C00003 added last still lands between
  // the first one and C00004.
  void add(std::string key, std::string record) {
    // Blank-fills a short key and cuts a long one, so that stored keys have one length and compare
    // column by column.
    key.resize(key_length_, ' ');
    auto it = entries_.begin();
    while (it != entries_.end() && it->first <= key) ++it;
    entries_.insert(it, {key, record});
  }
  // Mode 1 stops at the lowest key not below the wanted one; any other mode steps one entry on
  // from where the last find stopped and does not look at the key passed in. The record number
  // handed back is an index into entries_, so an add between find and read can make it name
  // another record. Key and number keep their old values when 102 comes back.
  int16_t find(int mode, std::string& key, int32_t& rn) override {
    if (mode == 1) {
      std::string k = key;
      k.resize(key_length_, ' ');
      pos_ = 0;
      while (pos_ < entries_.size() && entries_[pos_].first < k) ++pos_;
      // Here pos_ equals the number of entries, so a step after this failed search answers 102 as
      // well.
      if (pos_ == entries_.size()) return 102;
      key = entries_[pos_].first;
      rn = static_cast<int32_t>(pos_);
      // 0 means the wanted key exists, 105 that the next higher one was taken: "T" among R1, S1,
      // S2, SA and X gives "X " and 105.
      return key == k ? 0 : 105;
    }
    // The position does not move at the last entry, so repeated steps keep answering 102. Adding 1
    // to pos_ also works for an empty file, where size() - 1 would wrap.
    if (pos_ + 1 >= entries_.size()) return 102;
    ++pos_;
    key = entries_[pos_].first;
    rn = static_cast<int32_t>(pos_);
    return 0;
  }
  std::string read(int32_t rn) override { return entries_[rn].second; }
  void set_key(const std::string& key) override { chosen_key = key; }
  int key_length() const override { return key_length_; }
  // The full key last passed to set_key, which can be longer than the text the list returns as the
  // choice.
  std::string chosen_key;

 private:
  int key_length_;
  size_t pos_ = 0;
  std::vector<std::pair<std::string, std::string>> entries_;
};

std::string customer_id(int n) {
  std::string digits = std::to_string(n);
  // Zero-filled to five digits so that text order is number order: 12 gives "C00012". The length
  // test keeps the unsigned subtraction from wrapping when there are more than five digits.
  return "C" + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

MemorySource customers(int count) {
  MemorySource source(6);
  for (int n = 1; n <= count; ++n) {
    std::string name = "CUSTOMER " + std::to_string(n);
    name.resize(25, ' ');
    source.add(customer_id(n), customer_id(n) + name);
  }
  return source;
}

// Each pair is a first column, counted from 1, and a length: the id in columns 1-6 and the name in
// 7-31 of the records that customers() builds.
RecordPickSpec customer_spec() {
  return RecordPickSpec::standard("SELECT CUSTOMER", "03141552", {1, 6}, {7, 25});
}

// Runs the list with a key script; returns the choice and the key after it.
struct ListRun {
  std::optional<std::string> choice;
  int16_t key;
  std::string screen;  // every snapshot, then the last screen
};
ListRun run_list(PickSource& source, const RecordPickSpec& spec, const std::string& keys) {
  std::string snapshots;
  screen::ScriptTerminal terminal(screen::parse_key_script(keys),
                                  [&](const std::string& text) { snapshots += text; });
  screen::ScreenService service(&terminal, screen::FileOps{});
  Ui ui(service);
  ListRun r;
  r.choice = record_pick_list(ui, source, spec);
  // 0 after a choice; 2 after ESC and also when there was nothing to choose from.
  r.key = ui.key;
  r.screen = snapshots + terminal.last_screen();
  return r;
}

TEST(RecordPickList, DescriptorArithmetic) {
  // The row count stands in front of the "<", and the pair after 0314 moves with it: 11 rows give
  // 15, 8 rows give 12.
  EXPECT_EQ(pick_descriptor(customer_spec().descriptor, 11),
            "01Y010210314155201" "11< SELECT CUSTOMER >");
  EXPECT_EQ(pick_descriptor(customer_spec().descriptor, 8),
            "01Y010210314125201" "08< SELECT CUSTOMER >");
  // Two columns: 14 rows take 7 screen rows.
  EXPECT_EQ(pick_descriptor(invoice_pick_spec().descriptor, 14),
            "01Y010211127197002" "14< SELECT INVOICE >");
  // Three rows in two columns take two screen rows, the odd one counting in full, so 19 drops by 5
  // to 14.
  EXPECT_EQ(pick_descriptor(invoice_pick_spec().descriptor, 3),
            "01Y010211127147002" "03< SELECT INVOICE >");
  EXPECT_EQ(pick_descriptor(vendor_pick_spec().descriptor, 9),
            "02Y000211024206901" "09< SELECT VENDOR >");
}

TEST(RecordPickList, ThirtyCustomersGiveElevenElevenAndEight) {
  MemorySource source = customers(30);
  RecordPickSpec spec = customer_spec();
  PickPage p1 = fill_pick_page(source, spec, "", "");
  ASSERT_EQ(p1.rows.size(), 11u);
  EXPECT_FALSE(p1.end_of_list);
  EXPECT_EQ(p1.rows[0], " C00001 - CUSTOMER 1               <000>");
  // A page is continued from the last key and last slice of the one before. The row already shown
  // is not repeated: page 2 opens with C00012, not C00011.
  PickPage p2 = fill_pick_page(source, spec, p1.keys.back(), p1.slices.back());
  ASSERT_EQ(p2.rows.size(), 11u);
  EXPECT_EQ(p2.slices[0], "C00012");
  PickPage p3 = fill_pick_page(source, spec, p2.keys.back(), p2.slices.back());
  ASSERT_EQ(p3.rows.size(), 8u);
  EXPECT_TRUE(p3.end_of_list);
  EXPECT_EQ(p3.slices.back(), "C00030");
}

TEST(RecordPickList, PagingThroughTheDialogue) {
  struct Case {
    const char* keys;
    const char* chosen;
  } cases[] = {
      {"{ENTER}", "C00001"},
      {"{DOWN}{DOWN}{ENTER}", "C00003"},
      {"{PGDN}{ENTER}", "C00012"},
      {"{PGDN}{PGDN}{ENTER}", "C00023"},
      {"{PGDN}{PGDN}{PGUP}{ENTER}", "C00012"},  // previous from the third page
      {"{PGDN}{PGDN}{PGDN}{PGDN}{ENTER}", "C00023"},  // end of list: stays
      {"{PGUP}{ENTER}", "C00001"},  // empty ring: the page again
  };
  for (const auto& c : cases) {
    // A new source for each case, since chosen_key would otherwise still hold the key of the case
    // before.
    MemorySource source = customers(30);
    ListRun r = run_list(source, customer_spec(), c.keys);
    ASSERT_TRUE(r.choice.has_value()) << c.keys;
    EXPECT_EQ(*r.choice, c.chosen) << c.keys;
    EXPECT_EQ(source.chosen_key, c.chosen) << c.keys;
    EXPECT_EQ(r.key, 0);
  }
  MemorySource source = customers(30);
  ListRun r = run_list(source, customer_spec(), "{PGDN}{ESC}");
  EXPECT_FALSE(r.choice.has_value());
  EXPECT_EQ(r.key, 2);
}

TEST(RecordPickList, RingRemembersOnlyTenPagesBack) {
  // 154 customers fill 14 pages, so page 13 is reached by twelve real page turns and is not the
  // end of the list.
  MemorySource source = customers(11 * 14);
  std::string keys;
  for (int i = 0; i < 12; ++i) keys += "{PGDN}";  // to page 13
  for (int i = 0; i < 11; ++i) keys += "{PGUP}";  // ten steps back, the eleventh stays
  keys += "{ENTER}";
  ListRun r = run_list(source, customer_spec(), keys);
  ASSERT_TRUE(r.choice.has_value());
  // Ten steps back from page 13 is page 3, whose first row is 2 * 11 + 1 = 23. With one more page
  // remembered, the eleventh step would have given C00012.
  EXPECT_EQ(*r.choice, customer_id(2 * 11 + 1));  // first row of page 3
}

TEST(RecordPickList, KeyStartRestrictsAndSlicesTheKey) {
  MemorySource glad(2);
  for (const char* k : {"R1", "S1", "S2", "SA", "X "})
    glad.add(k, std::string(k) + "40004100" + std::string("DESCRIPTION ") + k);
  // The slice is column 2 of the record, so the row for key "SA" carries only "A"; the description
  // starts at column 11, behind the two key characters and the eight digits.
  RecordPickSpec spec = RecordPickSpec::standard("SELECT PRODUCT CODE", "07211955", {2, 1}, {11, 20});
  spec.key_start = "S";
  spec.start_key = "S";
  PickPage page = fill_pick_page(glad, spec, spec.start_key, "");
  ASSERT_EQ(page.slices, (std::vector<std::string>{"1", "2", "A"}));
  // The list ends at the first key without the "S" in front, although "X " still follows in the
  // file.
  EXPECT_TRUE(page.end_of_list);
  ListRun chosen = run_list(glad, spec, "{DOWN}{DOWN}{ENTER}");
  EXPECT_EQ(chosen.choice.value_or(""), "A");
  // The caller gets the slice, but the source is given the whole key of the chosen record.
  EXPECT_EQ(glad.chosen_key, "SA");

  // The search for "T" does find an entry, "X ", which the key start then rules out. The empty
  // file below reaches the same message by finding nothing at all.
  spec.key_start = spec.start_key = "T";
  ListRun none = run_list(glad, spec, "{SNAP}{ENTER}");
  EXPECT_FALSE(none.choice.has_value());
  EXPECT_EQ(none.key, 2);
  EXPECT_NE(none.screen.find("NO SELECTIONS AVAILABLE"), std::string::npos);

  MemorySource empty(6);
  ListRun nothing = run_list(empty, customer_spec(), "{SNAP}{ENTER}");
  EXPECT_FALSE(nothing.choice.has_value());
  EXPECT_NE(nothing.screen.find("NO SELECTIONS AVAILABLE"), std::string::npos);
}

TEST(RecordPickList, RecordsSharingAKeyAppearOnceAlsoAcrossPages) {
  MemorySource source(6);
  for (int n = 1; n <= 11; ++n) source.add(customer_id(n), customer_id(n) + "NAME");
  source.add(customer_id(11), customer_id(11) + "SECOND");
  source.add(customer_id(11), customer_id(11) + "THIRD");
  source.add(customer_id(12), customer_id(12) + "NAME");
  source.add(customer_id(3), customer_id(3) + "AGAIN");
  RecordPickSpec spec = customer_spec();
  PickPage p1 = fill_pick_page(source, spec, "", "");
  ASSERT_EQ(p1.rows.size(), 11u);
  EXPECT_EQ(p1.slices[2], customer_id(3));
  EXPECT_EQ(p1.slices[3], customer_id(4));
  // Page 1 ends on the first of three records with key C00011. The other two must be passed over,
  // which leaves C00012 as the only row.
  PickPage p2 = fill_pick_page(source, spec, p1.keys.back(), p1.slices.back());
  ASSERT_EQ(p2.rows.size(), 1u);
  EXPECT_EQ(p2.slices[0], customer_id(12));
}

TEST(RecordPickList, EmptyNextPageShowsThePageAgain) {
  // Exactly 11 distinct keys, the last one shared: the first page is full
  // without meeting the end, and the next page turns out empty.
  MemorySource source(6);
  for (int n = 1; n <= 11; ++n) source.add(customer_id(n), customer_id(n) + "NAME");
  for (int i = 0; i < 3; ++i) source.add(customer_id(11), customer_id(11) + "MORE");
  RecordPickSpec spec = customer_spec();
  PickPage p1 = fill_pick_page(source, spec, "", "");
  EXPECT_EQ(p1.rows.size(), 11u);
  // After both page keys the first page is still shown with its first row current, so one DOWN
  // chooses C00002.
  ListRun r = run_list(source, spec, "{PGDN}{PGUP}{DOWN}{ENTER}");
  EXPECT_EQ(r.choice.value_or(""), customer_id(2));
}

TEST(RecordPickList, InvoiceFormShowsOneRowPerInvoice) {
  MemorySource invoices(8);
  // The key begins with the number and the record with the letter, so the number sits in record
  // columns 2-7 and the customer starts at column 11.
  auto add = [&](const std::string& number, char letter, char kind, const std::string& customer) {
    std::string key = number + letter + kind;
    std::string record = std::string(1, letter) + number + kind + "  " + customer;
    invoices.add(key, record);
  };
  add("000101", 'I', 'A', "ACME01");
  add("000101", 'I', 'L', "");
  add("000101", 'I', 'L', "");
  add("000102", 'C', 'A', "BAKER1");
  add("000102", 'C', 'B', "");
  add("000102", 'C', 'L', "");
  add("000103", 'I', 'A', "CARTER");
  RecordPickSpec spec = invoice_pick_spec();
  spec.start_key = "";
  PickPage page = fill_pick_page(invoices, spec, "", "");
  // Seven records make three rows. The A record sorts first within its invoice and is the one that
  // carries the customer shown in the row.
  ASSERT_EQ(page.rows.size(), 3u);
  EXPECT_EQ(page.rows[0], " 000101 - ACME01<000>");
  EXPECT_EQ(page.rows[1], " 000102 - BAKER1<000>");
  EXPECT_EQ(page.rows[2], " 000103 - CARTER<000>");
  ListRun r = run_list(invoices, spec, "{ENTER}");
  EXPECT_EQ(r.choice.value_or(""), "000101");
  EXPECT_EQ(invoices.chosen_key, "000101IA");
}

TEST(RecordPickList, VendorFormHasNineRowsAndNoLeadingBlank) {
  MemorySource vendors(6);
  for (int n = 1; n <= 10; ++n) {
    std::string name = "VENDOR " + std::to_string(n);
    name.resize(25, ' ');
    vendors.add(customer_id(n), customer_id(n) + name);
  }
  RecordPickSpec spec = vendor_pick_spec();
  PickPage page = fill_pick_page(vendors, spec, "", "");
  ASSERT_EQ(page.rows.size(), 9u);
  // "VENDOR 1" is 8 characters, so 17 blanks fill the name to its 25 columns.
  EXPECT_EQ(page.rows[0], "C00001 - " + std::string("VENDOR 1").append(17, ' ') + "<000>");
  MemorySource none(6);
  ListRun r = run_list(none, spec, "{SNAP}{ENTER}");
  EXPECT_FALSE(r.choice.has_value());
  // This form has its message in mixed case, unlike the customer list.
  EXPECT_NE(r.screen.find("No selections available"), std::string::npos);
}

}  // namespace
}  // namespace desk::ui
