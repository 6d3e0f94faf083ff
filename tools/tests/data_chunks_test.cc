// `desk data` over inputs and files of many chunks: where records end in a
// growing text, ordered chunks on worker threads, loads whose bad rows lie
// in several chunks, quoted fields and mixed line ends across chunk edges,
// and dumps of files whose keys were deleted and added again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "lib/records/layout.h"
#include "services/recfile/recfile.h"
#include "tools/data/chunk_pipeline.h"
#include "tools/data/data_command.h"
#include "tools/data/data_root.h"
#include "tools/data/load_rows.h"
#include "tools/tests/data_tool_fixture.h"

namespace desk::tools {
namespace {

namespace fs = std::filesystem;

size_t record_ends_of(std::string_view text) {
  RecordEnds ends;
  ends.scan(text);
  return ends.last();
}

TEST(RecordEndsTest, LastRecordEndIsTheLastLineFeedOutsideQuotes) {
  struct Case {
    std::string text;
    size_t last;
    const char* why;
  } cases[] = {
      {"", 0, "nothing"},
      {"A1,X", 0, "a record not ended yet"},
      {"A1,X\r\nA2,Y\r\n", 12, "CRLF lines"},
      {"A1,X\nA2,Y", 5, "LF, then a record not ended"},
      {"A1,\"X\nY\"\r\n", 10, "a line feed within quotes ends nothing"},
      {"A1,\"X\nY", 0, "a quote still open"},
      {"A1,\"SAY \"\"HI\"\"\nMORE\"\nA2", 21, "doubled quotes keep the field open"},
      {"A1,\"\"\nA2,\"\n", 6, "an empty quoted field closes"},
      {"\r\n\r\n", 4, "blank lines are record ends"},
  };
  for (const Case& c : cases) EXPECT_EQ(record_ends_of(c.text), c.last) << c.why;
}

// Scanning a text as it grows, cut anywhere (within a quoted field, between
// CR and LF, inside a doubled quote), finds what one scan of it finds.
TEST(RecordEndsTest, ScanInPiecesFindsWhatOneScanFinds) {
  const std::string text = "A1,\"X,\"\"Y\"\"\nZ\"\r\nA2,PLAIN\nA3,\"\"\"\"\r\n\r\nA4,\"OPEN\nSTILL";
  const size_t whole = record_ends_of(text);
  ASSERT_EQ(whole, text.find("A4"));
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    for (size_t second = cut; second <= text.size(); second += 7) {
      RecordEnds ends;
      ends.scan(std::string_view(text).substr(0, cut));
      EXPECT_EQ(ends.last(), record_ends_of(text.substr(0, cut))) << cut;
      ends.scan(std::string_view(text).substr(0, second));
      ends.scan(text);
      EXPECT_EQ(ends.last(), whole) << cut << " " << second;
    }
  }
}

struct Numbered {
  int seq = 0;
  long result = 0;
};

// Results come back in the order the chunks went in, however the workers
// finish; a worker's exception reaches the consumer, and the producer,
// waiting for room, is let go.
TEST(ChunkPipelineTest, ResultsInOrderAndAWorkersFaultReachesTheConsumer) {
  {
    ChunkPipeline<Numbered> pipe(5, 4, [](Numbered& n) {
      long v = 0;
      for (int i = 0; i < (n.seq % 7) * 2000; ++i) v += i % 3;  // uneven work
      n.result = n.seq * 10L + (v >= 0 ? 1 : 0);
    });
    std::thread producer([&] {
      for (int i = 0; i < 500; ++i) {
        Numbered* n = pipe.acquire();
        ASSERT_NE(n, nullptr);
        n->seq = i;
        pipe.submit();
      }
      pipe.close();
    });
    int expect = 0;
    while (Numbered* n = pipe.next()) {
      EXPECT_EQ(n->seq, expect);
      EXPECT_EQ(n->result, expect * 10L + 1);
      ++expect;
      pipe.release();
    }
    producer.join();
    EXPECT_EQ(expect, 500);
  }
  {
    ChunkPipeline<Numbered> pipe(3, 2, [](Numbered& n) {
      if (n.seq == 4) throw std::runtime_error("chunk 4");
    });
    std::atomic<bool> let_go{false};
    std::thread producer([&] {
      for (int i = 0;; ++i) {
        Numbered* n = pipe.acquire();
        if (!n) break;
        n->seq = i;
        pipe.submit();
      }
      let_go = true;
    });
    int taken = 0;
    try {
      while (pipe.next()) {
        ++taken;
        pipe.release();
      }
      ADD_FAILURE() << "no fault";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "chunk 4");
    }
    producer.join();
    EXPECT_TRUE(let_go);
    EXPECT_LE(taken, 4);
  }
}

class DataChunksTest : public testing::DataToolTest {
 protected:
  int load_new(const std::string& file, const std::string& csv) {
    return run({"load", file, "--layout", "customer", "--create", "200000"}, csv);
  }
  std::vector<std::string> files_left() {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    return left;
  }
};

std::string customer_id(int i) {
  std::string id = std::to_string(i);
  return "C" + std::string(5 - id.size(), '0') + id;
}

// 40,000 rows of about 30 characters: a megabyte, many chunks.
constexpr int kRows = 40000;

std::string customer_rows(int rows) {
  std::string csv = "customer_id,name\r\n";
  for (int i = 0; i < rows; ++i) csv += customer_id(i) + ",CUSTOMER NUMBER " + std::to_string(i) + "\r\n";
  return csv;
}

// Row i of customer_rows starts on line i + 2; the text of the row, to
// find it.
std::string row_text(int i) { return customer_id(i) + ",CUSTOMER NUMBER " + std::to_string(i) + "\r\n"; }

// Whatever chunk each bad row falls in, the load names the first in file
// order, and a key repeated before it counts first; nothing stays.
TEST_F(DataChunksTest, FirstBadRowInFileOrderAcrossChunks) {
  struct Bad {
    int row;
    std::string text;  // replaces the row
  };
  struct Case {
    std::vector<Bad> bad;
    std::string expect;
    const char* why;
  } cases[] = {
      {{{3000, "c03000,LOWER\r\n"}, {35000, "C35000,TOO,MANY\r\n"}},
       "line 3002: key \"c03000\" holds lower-case letters",
       "an early chunk's bad row before a late chunk's"},
      {{{35000, "C35000,TOO,MANY\r\n"}, {20000, "C20000,\"UNCLOSED\r\n"}},
       "line 20002: QUOTED FIELD NOT CLOSED",
       "a broken quote swallows the rows after it, up to the end"},
      {{{39999, "C39999,A NAME FAR TOO LONG FOR ITS FIELD\r\n"}}, "line 40001: FIELD name", "the very last row"},
      {{{30000, "C00010,AGAIN\r\n"}, {36000, "C36000,\"X\"Y\r\n"}},
       "line 30002: key \"C00010\" is in the file already (or given twice)",
       "a repeated key before a malformed row"},
      {{{5000, "C05000,\"X\"Y\r\n"}, {30000, "C00010,AGAIN\r\n"}},
       "line 5002: TEXT AFTER THE CLOSING QUOTE",
       "a malformed row before a repeated key"},
  };
  const std::string good = customer_rows(kRows);
  for (const Case& c : cases) {
    std::string csv = good;
    for (const Bad& b : c.bad) {
      size_t at = csv.find(row_text(b.row));
      ASSERT_NE(at, std::string::npos);
      csv.replace(at, row_text(b.row).size(), b.text);
    }
    EXPECT_EQ(load_new("ARMST001.D01", csv), 1) << c.why;
    EXPECT_NE(err_.find(c.expect), std::string::npos) << c.why << ": " << err_;
    EXPECT_NE(err_.find("nothing loaded"), std::string::npos) << c.why;
    EXPECT_TRUE(files_left().empty()) << c.why << ": " << files_left().front();
  }
  // Into an existing file the same rows are refused the same way.
  ASSERT_EQ(load_new("ARMST001.D01", "customer_id,name\r\nZ1,FIRST\r\n"), 0) << err_;
  std::string csv = good;
  csv.replace(csv.find(row_text(3000)), row_text(3000).size(), "c03000,LOWER\r\n");
  csv.replace(csv.find(row_text(35000)), row_text(35000).size(), "C35000,TOO,MANY\r\n");
  EXPECT_EQ(run({"load", "ARMST001.D01", "--layout", "customer"}, csv), 1);
  EXPECT_NE(err_.find("line 3002: key \"c03000\""), std::string::npos) << err_;
  EXPECT_EQ(run({"check", "ARMST001.D01"}), 0) << out_ << err_;
  EXPECT_NE(out_.find("OK, 1 records"), std::string::npos) << out_;
}

// Quoted names with commas and doubled quotes in every row, lines ended by
// CRLF and by LF, blank lines between: wherever the input's blocks and the
// chunks are cut, every row loads as written, and a bad row late in the
// input is named by its line, blank lines counted.
TEST_F(DataChunksTest, QuotedFieldsAndMixedLineEndsAcrossChunkEdges) {
  std::string csv = "customer_id,name\n";
  for (int i = 0; i < kRows; ++i) {
    csv += customer_id(i) + ",\"SMITH, \"\"" + std::to_string(i) + "\"\" JR\"" + (i % 2 ? "\n" : "\r\n");
    if (i % 997 == 0) csv += i % 2 ? "\n" : "\r\n";
  }
  ASSERT_EQ(load_new("ARMST001.D01", csv), 0) << err_;
  EXPECT_EQ(out_, std::to_string(kRows) + " records loaded into ARMST001.D01\n");
  EXPECT_EQ(run({"check", "ARMST001.D01"}), 0) << out_ << err_;
  ASSERT_EQ(run({"dump", "ARMST001.D01"}), 0) << err_;
  // Each row: the key, the name quoted as it must be, then the fields the
  // load left as a new record has them (the same for every row).
  std::istringstream rows(out_);
  std::string row, rest;
  std::getline(rows, row);
  int n = 0;
  for (; std::getline(rows, row); ++n) {
    const std::string start = customer_id(n) + ",\"SMITH, \"\"" + std::to_string(n) + "\"\" JR\"";
    ASSERT_EQ(row.substr(0, start.size()), start) << n;
    if (n == 0) rest = row.substr(start.size());
    ASSERT_EQ(row.substr(start.size()), rest) << n;
    ASSERT_EQ(row.back(), '\r');
  }
  EXPECT_EQ(n, kRows);

  // A line feed within the quotes of row 25,000 is refused on its line.
  std::string bad = csv;
  const std::string name = ",\"SMITH, \"\"25000\"\" JR\"";
  size_t at = bad.find(customer_id(25000) + name);
  ASSERT_NE(at, std::string::npos);
  bad.replace(at + 7, 6, "\"SM\nTH");
  const int blanks_before = 25000 / 997 + 1;  // rows 0, 997, ... 24925 have a blank line after them
  EXPECT_EQ(load_new("ARMST001.D02", bad), 1);
  EXPECT_NE(err_.find("line " + std::to_string(25002 + blanks_before) + ": field name holds a control character"),
            std::string::npos)
      << err_;
}

// The smallest inputs: none at all, the header alone, one row (with and
// without its line end).
TEST_F(DataChunksTest, EmptyHeaderOnlyAndOneRow) {
  EXPECT_EQ(load_new("ARMST001.D01", ""), 1);
  EXPECT_NE(err_.find("no header row of field names; nothing loaded"), std::string::npos) << err_;
  EXPECT_TRUE(files_left().empty());

  ASSERT_EQ(load_new("ARMST001.D01", "customer_id,name\r\n"), 0) << err_;
  EXPECT_EQ(out_, "0 records loaded into ARMST001.D01\n");
  EXPECT_EQ(run({"check", "ARMST001.D01"}), 0) << out_ << err_;
  ASSERT_EQ(run({"dump", "ARMST001.D01"}), 0) << err_;
  EXPECT_EQ(out_.find("\r\n") + 2, out_.size()) << "the header row only: " << out_;

  for (const char* end : {"\r\n", ""}) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(load_new("ARMST001.D01", std::string("customer_id,name\r\nONE1,THE ONLY ONE") + end), 0) << err_;
    EXPECT_EQ(out_, "1 records loaded into ARMST001.D01\n");
    ASSERT_EQ(run({"dump", "ARMST001.D01"}), 0) << err_;
    EXPECT_NE(out_.find("\r\nONE1,THE ONLY ONE,"), std::string::npos) << out_;
    EXPECT_EQ(std::count(out_.begin(), out_.end(), '\n'), 2);
  }
}

// A dump walks index 1 over many chunks of records: keys deleted are gone,
// a record added again comes at its key, and a record with a second key in
// index 1 comes once, at its first key in order.
TEST_F(DataChunksTest, DumpOfDeletedAndAddedKeysInKeyOrder) {
  constexpr int kCustomers = 5000;
  ASSERT_EQ(load_new("ARMST001.D01", customer_rows(kCustomers)), 0) << err_;
  ASSERT_EQ(run({"dump", "ARMST001.D01"}), 0) << err_;
  std::vector<std::string> before;  // the rows, header first
  {
    std::istringstream lines(out_);
    for (std::string l; std::getline(lines, l);) before.push_back(l + "\n");
  }
  ASSERT_EQ(before.size(), static_cast<size_t>(kCustomers + 1));
  {
    std::string error;
    auto root = open_data_root(*dos::posix_env(), dir_.string(), &error);
    ASSERT_TRUE(root) << error;
    recfile::RecordFileService rf(*dos::posix_env(), root->resolver());
    std::vector<std::string> names{"ARMST001.D01", ""};
    const records::Layout& layout = *records::find_layout("customer");
    std::vector<int16_t> lens{static_cast<int16_t>(layout.record_length), 0}, hs{0, 0};
    int16_t failed = 0, st = 0, ix = 1, kl = 6;
    rf.rf_open_all(names, lens, hs, failed, st);
    ASSERT_EQ(st, 0) << rf.last_message();
    std::string key(26, ' '), hdr;
    int32_t rn = 0;
    rf.rf_open(hs[0], ix, kl, key, rn, hdr, st);
    ASSERT_EQ(st, 0) << rf.last_message();
    auto padded = [](const std::string& k) { return k + std::string(26 - k.size(), ' '); };
    // Every seventh customer's key goes.
    for (int i = 0; i < kCustomers; i += 7) {
      key = padded(customer_id(i));
      int32_t any = 0;
      rf.rf_delete_key(hs[0], 1, 6, key, any, st);
      ASSERT_EQ(st, 0) << i;
    }
    // C00014 comes back with a new name: C00001's record with its key and
    // name changed.
    std::string rec;
    int16_t rl = 0;
    key = padded(customer_id(1));
    rf.rf_find_equal(hs[0], 1, 6, key, rn, st);
    ASSERT_EQ(st, 0);
    rf.rf_read(hs[0], rn, rl, rec, st);
    ASSERT_EQ(st, 0);
    for (auto [field, text] : {std::pair{"customer_id", customer_id(14)}, std::pair{"name", std::string("AGAIN")}}) {
      const records::FieldDef& f = *layout.find_field(field);
      std::string value = text;
      value.resize(static_cast<size_t>(f.length), ' ');
      rec.replace(static_cast<size_t>(f.position - 1), value.size(), value);
    }
    key = padded(customer_id(14));
    rf.rf_add_record(hs[0], 1, 6, key, rn, rec, st);
    ASSERT_EQ(st, 0) << rf.last_message();
    // C00005's record gets a second key that comes first, C00003's one
    // that comes last.
    for (auto [other, of] : {std::pair{"A00000", 5}, std::pair{"Z99999", 3}}) {
      key = padded(customer_id(of));
      rf.rf_find_equal(hs[0], 1, 6, key, rn, st);
      ASSERT_EQ(st, 0);
      key = padded(other);
      rf.rf_add_key(hs[0], 1, 6, key, rn, st);
      ASSERT_EQ(st, 0) << rf.last_message();
    }
    int16_t closed = 0;
    rf.rf_close_all(hs, closed, st);
    ASSERT_EQ(st, 0);
  }
  std::string expect = before[0] + before[1 + 5];
  for (int i = 0; i < kCustomers; ++i) {
    if (i == 5) continue;  // at its first key, A00000
    if (i == 14) {
      std::string again = before[1 + 14];
      again.replace(again.find(",CUSTOMER NUMBER 14,"), 20, ",AGAIN,");
      expect += again;
    } else if (i % 7 != 0) {
      expect += before[1 + i];
    }
  }
  ASSERT_EQ(run({"dump", "ARMST001.D01"}), 0) << err_;
  EXPECT_EQ(out_, expect);
  EXPECT_EQ(run({"check", "ARMST001.D01"}), 0) << out_ << err_;
}

}  // namespace
}  // namespace desk::tools
