// `desk data`: layouts list, CSV dump and load round trips, refused rows
// and engine failures leaving nothing of a load, and the integrity check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "services/recfile/disk_format.h"
#include "tools/data/data_command.h"
#include "tools/demo/demo_command.h"
#include "tools/demo/company_demo.h"
#include "tools/demo/demo_context.h"
#include "tools/data/data_root.h"
#include "tools/tests/data_tool_fixture.h"

namespace desk::tools {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class DataCommandTest : public testing::DataToolTest {
 protected:
  std::string dump(const std::string& file) {
    EXPECT_EQ(run({"dump", file, "--layout", "company_header"}), 0) << err_;
    return out_;
  }
};

const char* const kHeaderRow =
    "record_key,company_name,address_line_1,address_line_2,address_line_3,reserved_103,"
    "gl_installed,ap_installed,ar_installed,invoicing_installed,in_installed,pr_installed,"
    "fa_installed,jc_installed,transfer_storage,account_length,reserved_116\r\n";

TEST_F(DataCommandTest, LayoutsListsNameStemAndKind) {
  ASSERT_EQ(run({"layouts"}), 0);
  std::istringstream lines(out_);
  std::string line;
  bool seen = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name, stem, kind;
    words >> name >> stem >> kind;
    if (name == "company_header") {
      seen = true;
      EXPECT_EQ(stem, "COMPANY");
      EXPECT_EQ(kind, "CO");
    }
  }
  EXPECT_TRUE(seen) << out_;
}

// A CSV written by hand loads, and dumps back as the same text: fields
// trimmed of trailing blanks, quoted where they hold a comma or a quote.
TEST_F(DataCommandTest, LoadThenDumpGivesTheSameCsv) {
  std::string csv = std::string(kHeaderRow) +
                    "CO,\"HILL & SONS, INC.\",12 MAIN ST,,\"THE \"\"OLD\"\" MILL\",,Y,N,Y,Y,N,N,N,N,F,5,\r\n";
  ASSERT_EQ(run({"load", "COMPANY.D07", "--layout", "company_header", "--create", "64"}, csv), 0)
      << err_;
  EXPECT_EQ(out_, "1 records loaded into COMPANY.D07\n");
  EXPECT_EQ(dump("COMPANY.D07"), csv);
  EXPECT_FALSE(fs::exists(dir_ / "COMPANY.$07")) << "the temporary name is gone";
}

// Rows no program could use are refused whole, naming the line: another
// file's layout, a key given twice or already in the file, a blank or
// lower-case key, control characters in a text field.
TEST_F(DataCommandTest, LoadRefusesRowsNoProgramCanUse) {
  const std::string head = "customer_id,name\r\n";
  ASSERT_EQ(run({"load", "ARMST001.D01", "--layout", "customer", "--create", "200"}, head + "BAKER1,BAKER\r\n"), 0)
      << err_;
  struct Case {
    std::string file, layout, csv, expect;
    const char* why;
  } cases[] = {
      {"SITAX.D01", "customer", head + "X1,X\r\n", "not a record of SITAX.D01", "another file's layout"},
      {"ARMST001.D01", "customer", head + "A1,A\r\nA1,B\r\n", "line 3: key \"A1", "a key twice in the load"},
      {"ARMST001.D01", "customer", head + "BAKER1,AGAIN\r\n", "line 2: key \"BAKER1", "a key already there"},
      {"ARMST001.D01", "customer", head + "A1,A\r\n,BLANK\r\n", "line 3: the key is blank", "blank key"},
      {"ARMST001.D01", "customer", head + "baker2,B\r\n", "line 2: key \"baker2", "lower-case key"},
      {"ARMST001.D01", "customer", head + "A1,A\r\nA2,\"TWO\nLINES\"\r\n", "line 3: field name holds a control",
       "line feed"},
      {"ARMST001.D01", "customer", head + "A1,\"ESC\x1b[2J\"\r\n", "line 2: field name holds a control", "escape"},
      {"ARMST001.D01", "customer", head + "A1,CR\rX\r\n", "line 2: field name holds a control", "carriage return"},
      {"ARMST001.D01", "customer", head + "A1,\xff\r\n", "line 2: field name holds a control", "byte 0xFF"},
      {"ARMST001.D01", "customer", head + std::string("A1,N\0L\r\n", 11), "line 2: field name holds a control",
       "NUL"},
  };
  const std::string before = (run({"dump", "ARMST001.D01"}), out_);
  for (const Case& c : cases) {
    EXPECT_EQ(run({"load", c.file, "--layout", c.layout}, c.csv), 1) << c.why;
    EXPECT_NE(err_.find(c.expect), std::string::npos) << c.why << ": " << err_;
    EXPECT_NE(err_.find("nothing loaded"), std::string::npos) << c.why << ": " << err_;
    EXPECT_EQ(run({"dump", "ARMST001.D01"}), 0);
    EXPECT_EQ(out_, before) << c.why;
  }
}

// A byte-order mark before the header row (as spreadsheets write) is not
// part of the first field name.
TEST_F(DataCommandTest, LoadSkipsAByteOrderMark) {
  std::string csv = "\xEF\xBB\xBF" + std::string(kHeaderRow) +
                    "CO,HILL & SONS,,,,,N,N,N,N,N,N,N,N,F,5,\r\n";
  ASSERT_EQ(run({"load", "COMPANY.D08", "--layout", "company_header", "--create", "64"}, csv), 0)
      << err_;
  EXPECT_EQ(dump("COMPANY.D08"), csv.substr(3));
}

// The demo company file, dumped and loaded into a fresh file of the same
// name and size, gives back the file byte for byte.
TEST_F(DataCommandTest, DumpLoadRoundTripOfTheCompanyFileGivesIdenticalBytes) {
  {
    std::string error;
    auto root = open_data_root(*dos::posix_env(), dir_.string(), &error);
    ASSERT_TRUE(root) << error;
    chain::ChainContext ctx;
    ctx.company_code = "01";
    records::set_standard_money_form(ctx);
    recfile::RecordFileService rf(*dos::posix_env(), root->resolver());
    records::RecordLayer layer(ctx, rf);
    layer.initialise();
    std::ostringstream log;
    demo::DemoContext demo{*dos::posix_env(), dir_.string(), rf, ctx, layer, log};
    demo::company_demo(demo);
  }
  fs::path original = dir_ / "COMPANY.D01";
  std::string before = read_bytes(original);
  ASSERT_FALSE(before.empty());
  std::string csv = dump("COMPANY.D01");
  EXPECT_NE(csv.find("MAPLE RIDGE SERVICE CO."), std::string::npos);
  fs::rename(original, dir_ / "ORIGINAL");
  ASSERT_EQ(run({"load", "COMPANY.D01", "--layout", "company_header", "--create",
                 std::to_string(demo::kDemoCompanyFileBlocks)},
                csv),
            0)
      << err_;
  // A made file gets its own file id (page 0, under the page's hash): the
  // rest must match byte for byte.
  auto without_id = [](std::string b) {
    if (b.size() >= recfile::kPageSize) {
      b.replace(recfile::kFileIdOffset, 8, 8, '\0');
      b.replace(recfile::kPageBody, 8, 8, '\0');
    }
    return b;
  };
  EXPECT_EQ(without_id(read_bytes(original)), without_id(before));
  EXPECT_EQ(dump("COMPANY.D01"), csv);
}

TEST_F(DataCommandTest, BadRowIsRefusedWithItsLineAndNothingIsKept) {
  std::string good = std::string(kHeaderRow) + "CO,FIRST,,,,,N,N,N,N,N,N,N,N,H,6,\r\n";
  ASSERT_EQ(run({"load", "COMPANY.D01", "--layout", "company_header", "--create", "64"}, good), 0);
  std::string before = dump("COMPANY.D01");

  // The bad row (line 2) stops the load before its key is looked at.
  std::string bad = std::string(kHeaderRow) +
                    "CO,THIS NAME IS FAR TOO LONG FOR IT,,,,,N,N,N,N,N,N,N,N,H,6,\r\n"
                    "CO,AFTER,,,,,N,N,N,N,N,N,N,N,H,6,\r\n";
  struct Case { std::string csv; std::string expect; const char* why; };
  const Case cases[] = {
      {bad, "line 2: FIELD company_name", "text longer than its field"},
      {std::string(kHeaderRow) + "GL,NOT A HEADER,,,,,N,N,N,N,N,N,N,N,H,6,\r\n", "line 2: record kind",
       "the layout's kind"},
      {std::string(kHeaderRow) + "CO,SHORT ROW\r\n", "line 2: 2 fields", "field count"},
      {"record_key,company_nam\r\nCO,X\r\n", "line 1: layout company_header has no field company_nam",
       "unknown column"},
      {std::string(kHeaderRow) + "CO,\"UNCLOSED,,,,,N,N,N,N,N,N,N,N,H,6,\r\n", "line 2: QUOTED FIELD",
       "broken quoting"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run({"load", "COMPANY.D01", "--layout", "company_header"}, c.csv), 1) << c.why;
    EXPECT_NE(err_.find(c.expect), std::string::npos) << c.why << ": " << err_;
    EXPECT_NE(err_.find("nothing loaded"), std::string::npos) << c.why;
    EXPECT_EQ(dump("COMPANY.D01"), before) << c.why;
  }
  // With --create, the refused load does not leave a new file behind.
  EXPECT_EQ(run({"load", "COMPANY.D02", "--layout", "company_header", "--create", "64"}, bad), 1);
  EXPECT_FALSE(fs::exists(dir_ / "COMPANY.D02"));
}

// A load that fills the file half way is rolled back whole.
TEST_F(DataCommandTest, LoadThatRunsOutOfRoomKeepsNothing) {
  std::string one = std::string(kHeaderRow) + "CO,FIRST,,,,,N,N,N,N,N,N,N,N,H,6,\r\n";
  ASSERT_EQ(run({"load", "COMPANY.D01", "--layout", "company_header", "--create", "64"}, one), 0);
  std::string before = dump("COMPANY.D01");
  (void)before;
  ASSERT_EQ(run({"load", "ARMST001.D01", "--layout", "customer", "--create", "64"},
                "customer_id,name\r\nFIRST,FIRST\r\n"),
            0)
      << err_;
  const std::string customers = (run({"dump", "ARMST001.D01"}), out_);
  std::string many = "customer_id,name\r\n";
  for (int i = 0; i < 60; ++i)  // 60 records of 184 characters need about 100 blocks
    many += "ROW" + std::to_string(100 + i) + ",ROW\r\n";
  EXPECT_EQ(run({"load", "ARMST001.D01", "--layout", "customer"}, many), 1);
  EXPECT_NE(err_.find("FILE FULL"), std::string::npos) << err_;
  EXPECT_EQ(run({"dump", "ARMST001.D01"}), 0);
  EXPECT_EQ(out_, customers);
  EXPECT_EQ(run({"check", "ARMST001.D01"}), 0) << out_ << err_;
  // A new file that would not hold the load is not left behind.
  EXPECT_EQ(run({"load", "ARMST001.D02", "--layout", "customer", "--create", "64"}, many), 1);
  EXPECT_FALSE(fs::exists(dir_ / "ARMST001.D02"));
  EXPECT_FALSE(fs::exists(dir_ / "ARMST001.$02"));
}

TEST_F(DataCommandTest, OptionsStandAnywhereAfterTheSubcommand) {
  std::string one = std::string(kHeaderRow) + "CO,FIRST,,,,,N,N,N,N,N,N,N,N,H,6,\r\n";
  std::istringstream in(one);
  std::ostringstream out, err;
  ASSERT_EQ(run_data_command({"load", "--create=64", "--data", dir_.string(), "--layout",
                              "company_header", "c:\\company.d01"},
                             out, err, in),
            0)
      << err.str();
  EXPECT_TRUE(fs::exists(dir_ / "COMPANY.D01")) << "DOS name, stored upper case";
  EXPECT_EQ(run({"dump", "--layout=company_header", "COMPANY.D01"}), 0) << err_;
  EXPECT_EQ(out_, one);
  // Without --layout the file stem picks the layout, or names the choices
  // when the file holds several record kinds.
  if (records::layouts_for_stem("COMPANY").size() == 1) {
    EXPECT_EQ(run({"dump", "COMPANY.D01"}), 0) << err_;
    EXPECT_EQ(out_, one);
  } else {
    EXPECT_EQ(run({"dump", "COMPANY.D01"}), 1);
    EXPECT_NE(err_.find("name one with --layout: company_header"), std::string::npos) << err_;
  }

  EXPECT_EQ(run({"dump", "COMPANY.D01", "--bogus"}), 1);
  EXPECT_NE(err_.find("unknown option --bogus"), std::string::npos);
  EXPECT_EQ(run({"frobnicate"}), 1);
  EXPECT_EQ(run({"load", "COMPANY.D01"}), 1) << "load needs --layout";
  EXPECT_EQ(run({"dump", "MISSING.D01", "--layout", "company_header"}), 1);
  EXPECT_NE(err_.find("MISSING.D01: FILE NOT FOUND"), std::string::npos) << err_;
  EXPECT_EQ(run({"dump", "..\\OUTSIDE.D01", "--layout", "company_header"}), 1);
  EXPECT_EQ(run({"load", "COMPANY.D01", "--layout", "company_header", "--create", "64"}, one), 1)
      << "--create never replaces a file";
}

// A load into a new file stops at the row the record-by-record load stops
// at: the first row whose key an earlier row has, else the first row that
// is malformed or does not fit; no file, temporary file or key file stays.
// 64 blocks hold 256 + 36 x (184 + 2 + 30) = 8032 bytes of customers, not 37.
TEST_F(DataCommandTest, RefusedNewFileLoadNamesTheFirstBadRowAndLeavesNothing) {
  const std::string head = "customer_id,name\r\n";
  std::string fill;  // 36 rows, lines 2-37
  for (int i = 0; i < 36; ++i) fill += "C" + std::to_string(100 + i) + ",FITS\r\n";
  struct Case {
    std::string csv, expect;
    const char* why;
  } cases[] = {
      {head + "A1,A\r\n\r\nB1,B\r\nA1,C\r\n", "line 5: key \"A1", "a repeat after a blank line"},
      {head + "A1,A\r\nA1,B\r\nB1,\"UNCLOSED\r\n", "line 3: key \"A1", "a repeat before a bad row"},
      {head + "A1,A\r\nb1,B\r\nA1,C\r\n", "line 3: key \"b1", "a bad row before a repeat"},
      {head + fill + "D1,ONE TOO MANY\r\n", "line 38: FILE FULL", "the row that does not fit"},
      {head + fill + "C100,AGAIN\r\n", "line 38: key \"C100", "the row that does not fit repeats a key"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run({"load", "ARMST001.D05", "--layout", "customer", "--create", "64"}, c.csv), 1) << c.why;
    EXPECT_NE(err_.find(c.expect), std::string::npos) << c.why << ": " << err_;
    EXPECT_NE(err_.find("nothing loaded"), std::string::npos) << c.why << ": " << err_;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << c.why << ": " << left.front();
  }
  // The 36 rows alone fit, and come back in key order.
  ASSERT_EQ(run({"load", "ARMST001.D05", "--layout", "customer", "--create", "64"}, head + fill), 0) << err_;
  EXPECT_EQ(out_, "36 records loaded into ARMST001.D05\n");
  EXPECT_EQ(run({"check", "ARMST001.D05"}), 0) << out_ << err_;
  EXPECT_NE(out_.find("OK, 36 records, index 1: 36 keys"), std::string::npos) << out_;
}

// Every record kind the demo company holds, dumped, loaded into a new file
// of the same name and dumped again, gives the same CSV byte for byte (the
// dump and the load read and write every field the same way).
TEST_F(DataCommandTest, EveryDemoRecordKindRoundTripsThroughANewFile) {
  const fs::path demo = dir_ / "demo";
  {
    std::ostringstream out, err;
    ASSERT_EQ(run_demo_command({"--data", demo.string()}, out, err), 0) << err.str();
  }
  auto data = [](const fs::path& root, std::vector<std::string> args, const std::string& input,
                 std::string* out, std::string* err) {
    args.push_back("--data");
    args.push_back(root.string());
    std::istringstream in(input);
    std::ostringstream o, e;
    int rc = run_data_command(args, o, e, in);
    *out = o.str();
    *err = e.str();
    return rc;
  };
  int kinds = 0;
  std::set<std::string> encodings, shared_keys;
  for (const auto& entry : fs::directory_iterator(demo)) {
    const std::string file = entry.path().filename().string();
    if (!entry.is_regular_file() || file.find("-wal") != std::string::npos) continue;
    for (const records::Layout* layout : records::all_layouts()) {
      if (layout->control_block) continue;  // a load never makes a file of its control block
      const std::string name(layout->name);
      std::string csv, again, err, out;
      if (data(demo, {"dump", file, "--layout", name}, "", &csv, &err) != 0) continue;
      if (csv.find("\r\n") + 2 == csv.size()) continue;  // no record of this kind
      const fs::path fresh = dir_ / ("fresh-" + file + "-" + name);
      int rc = data(fresh, {"load", file, "--layout", name, "--create", "200000"}, csv, &out, &err);
      if (rc != 0 && err.find("is not a record of") != std::string::npos) continue;  // another file's kind
      // Lines of one invoice share its first key: a load takes them only
      // into a file that has them already.
      if (rc != 0 && err.find("(or given twice)") != std::string::npos && !layout->shared_primary_keys) {
        shared_keys.insert(name);
        continue;
      }
      ASSERT_EQ(rc, 0) << file << " " << name << ": " << err;
      ASSERT_EQ(data(fresh, {"dump", file, "--layout", name}, "", &again, &err), 0) << err;
      EXPECT_EQ(again, csv) << file << " " << name;
      ++kinds;
      for (const records::FieldDef& f : layout->fields) encodings.insert(std::to_string(static_cast<int>(f.encoding)));
    }
  }
  EXPECT_GE(kinds, 20) << "record kinds round-tripped";
  for (const std::string& k : shared_keys) ADD_FAILURE() << k << ": first keys repeat";
  // Every encoding among them but the single-precision numbers of the
  // payables work file, which no demo keeps.
  EXPECT_EQ(encodings.size(), 7u);
  EXPECT_FALSE(encodings.count(std::to_string(static_cast<int>(records::Encoding::kSingle))));
}

TEST_F(DataCommandTest, CheckReportsACleanAndADamagedFile) {
  std::string one = std::string(kHeaderRow) + "CO,FIRST,,,,,N,N,N,N,N,N,N,N,H,6,\r\n";
  ASSERT_EQ(run({"load", "COMPANY.D01", "--layout", "company_header", "--create", "64"}, one), 0);
  EXPECT_EQ(run({"check", "COMPANY.D01"}), 0) << err_;
  EXPECT_NE(out_.find("COMPANY.D01: OK, 1 records"), std::string::npos) << out_;
  {
    std::fstream f(dir_ / "COMPANY.D01", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(300);
    f.write("GARBAGE!GARBAGE!", 16);
  }
  EXPECT_EQ(run({"check", "COMPANY.D01"}), 1);
  EXPECT_NE(err_.find("faults"), std::string::npos) << err_;
}

}  // namespace
}  // namespace desk::tools
