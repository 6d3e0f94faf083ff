// The demo payroll: figures worked by hand for a few employees, the totals
// that must agree across the files, and `desk data` dump and load of every
// payroll file and record kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/data/csv.h"
#include "tools/data/data_command.h"
#include "tools/demo/demo_command.h"

namespace desk::tools {
namespace {

namespace fs = std::filesystem;

using Row = std::map<std::string, std::string>;

// Money texts "1234.56" / "-0.05" to cents.
int64_t cents(const std::string& t) {
  bool neg = !t.empty() && t[0] == '-';
  std::string digits;
  for (char c : t)
    if (c >= '0' && c <= '9') digits += c;
  int64_t v = digits.empty() ? 0 : std::stoll(digits);
  return neg ? -v : v;
}

class PrDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string tmpl = (fs::temp_directory_path() / "desk-prdemo-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = new fs::path(tmpl);
    std::ostringstream out, err;
    ASSERT_EQ(run_demo_command({"--data", (*dir_ / "demo").string()}, out, err), 0) << err.str();
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }

  static int data(std::vector<std::string> args, const std::string& root, std::string* out,
                  const std::string& input = "") {
    args.push_back("--data");
    args.push_back(root);
    std::istringstream in(input);
    std::ostringstream o, e;
    int rc = run_data_command(args, o, e, in);
    *out = o.str() + e.str();
    return rc;
  }
  static std::string dump(const std::string& file, const std::string& layout,
                          const std::string& root = (*dir_ / "demo").string()) {
    std::string out;
    EXPECT_EQ(data({"dump", file, "--layout", layout}, root, &out), 0) << out;
    return out;
  }
  static std::vector<Row> rows(const std::string& file, const std::string& layout) {
    std::istringstream in(dump(file, layout));
    CsvReader reader(in);
    std::vector<std::string> header, cells;
    std::string why;
    std::vector<Row> out;
    if (!reader.next(&header, &why)) return out;
    while (reader.next(&cells, &why)) {
      Row r;
      for (size_t i = 0; i < header.size() && i < cells.size(); ++i) r[header[i]] = cells[i];
      out.push_back(r);
    }
    return out;
  }
  static Row employee(const std::string& layout, const std::string& dept_code) {
    for (const Row& r : rows("PREMP000.D01", layout))
      if (r.at("department") + r.at("employee_code") == dept_code) return r;
    ADD_FAILURE() << "no " << dept_code << " in " << layout;
    return {};
  }

  static fs::path* dir_;
};
fs::path* PrDemoTest::dir_ = nullptr;

// An hourly weekly employee's last check (06/27/86), worked by hand:
// 40 h x 7.50 = 300.00, 4 h x 11.25 = 45.00, gross 345.00;
// FICA 7.15 % = 24.6675 -> 24.67; federal 15 % of (345.00 - 1080.00 / 52
// = 20.76) = 48.636 -> 48.63; Illinois 2.5 % = 8.625 -> 8.63; city 0.5 %
// = 1.725 -> 1.73; union 12.00; net 249.34. Thirteen checks in the quarter,
// twenty-six in the year.
TEST_F(PrDemoTest, HourlyCheckWorkedByHand) {
  Row p = employee("employee_period", "01B200");
  EXPECT_EQ(p["regular_earnings"], "300.00");
  EXPECT_EQ(p["overtime_1_earnings"], "45.00");
  EXPECT_EQ(p["fica"], "24.67");
  EXPECT_EQ(p["federal_withholding"], "48.63");
  EXPECT_EQ(p["tax_1_withholding"], "8.63");
  EXPECT_EQ(p["tax_2_withholding"], "1.73");
  EXPECT_EQ(p["deduction_4"], "12.00");
  EXPECT_EQ(p["net_pay"], "249.34");
  EXPECT_EQ(p["regular_hours"], "40.00");
  Row t = employee("employee_totals", "01B200");
  EXPECT_EQ(t["qtd_regular_earnings"], "3900.00");
  EXPECT_EQ(t["qtd_weeks_worked"], "1300");
  EXPECT_EQ(t["ytd_regular_earnings"], "7800.00");
}

// The tipped server: 30 h x 2.01 = 60.30 plus 150.00 tips (not paid with
// the check) and 5.00 EIC; FICA on 210.30 = 15.04; federal 15 % of
// (210.30 - 20.76) = 28.43; Illinois 5.26; net 60.30 + 5.00 - 48.73 = 16.57.
// The part-time helper (monthly, 40 h x 7.00 = 280.00) cannot cover both
// deductions: after FICA 20.02, federal 12 % of (280.00 - 90.00) = 22.80
// and Illinois 7.00, 230.18 is left: credit union 150.00, loan 80.18 of
// 150.00, 69.82 not covered, net 0.00.
TEST_F(PrDemoTest, TipsAndDeductionsNotCoveredWorkedByHand) {
  Row l = employee("employee_period", "03L020");
  EXPECT_EQ(l["regular_earnings"], "60.30");
  EXPECT_EQ(l["tips"], "150.00");
  EXPECT_EQ(l["eic_payment"], "5.00");
  EXPECT_EQ(l["fica"], "15.04");
  EXPECT_EQ(l["federal_withholding"], "28.43");
  EXPECT_EQ(l["tax_1_withholding"], "5.26");
  EXPECT_EQ(l["net_pay"], "16.57");
  Row p = employee("employee_period", "03P050");
  EXPECT_EQ(p["deduction_3"], "150.00");
  EXPECT_EQ(p["deduction_6"], "80.18");
  EXPECT_EQ(p["deductions_not_covered"], "69.82");
  EXPECT_EQ(p["net_pay"], "0.00");
}

// The president earns 8,000.00 a month, 7,940.00 of it FICA wages (health
// reduces them): five months give 39,700.00, June only the 2,300.00 left
// below the 42,000.00 base. FICA: 5 x 567.71 + 164.45 = 3,003.00 for the
// year, 2 x 567.71 + 164.45 = 1,299.87 for the quarter.
TEST_F(PrDemoTest, FicaStopsAtTheWageBase) {
  Row t = employee("employee_totals", "01D400");
  EXPECT_EQ(t["ytd_fica"], "3003.00");
  EXPECT_EQ(t["qtd_fica"], "1299.87");
  EXPECT_EQ(employee("employee_period", "01D400")["fica"], "164.45");
}

// Across the files: the count, the liabilities and the transactions agree
// with the employees; every pay type, pay period and the statuses the
// register needs are present.
TEST_F(PrDemoTest, FilesAgreeWithOneAnother) {
  std::vector<Row> people = rows("PREMP000.D01", "employee");
  std::vector<Row> header = rows("PREMP000.D01", "employee_header");
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0]["employee_count"], std::to_string(people.size()));
  EXPECT_GE(people.size(), 15u);

  std::map<std::string, int> seen;
  for (const Row& r : people) {
    ++seen["type " + r.at("pay_type")];
    ++seen["period " + r.at("pay_period")];
    ++seen["status " + r.at("processing_status")];
    ++seen["department " + r.at("department")];
    ++seen["activity " + r.at("activity_status")];
    if (r.at("warning_code") != "") ++seen["warnings"];
  }
  for (const char* k : {"type H", "type S", "type D", "type C", "period W", "period S", "period B",
                        "period M", "status 2", "status 3", "status 4", "department 01",
                        "department 02", "department 03", "activity I", "warnings"})
    EXPECT_GT(seen[k], 0) << k;

  // Liabilities: federal withholding plus employee and employer FICA of
  // the quarter, in total.
  int64_t liabilities = 0, expected = 0;
  for (int j = 1; j <= 24; ++j) liabilities += cents(header[0]["liability_" + std::to_string(j)]);
  for (const Row& t : rows("PREMP000.D01", "employee_totals"))
    expected += cents(t.at("qtd_federal_withholding")) + 2 * cents(t.at("qtd_fica"));
  EXPECT_EQ(liabilities, expected);
  EXPECT_GT(liabilities, 0);

  // Net pay of every check: gross + disbursed incomes + EIC - taxes -
  // deductions (tips are not disbursed).
  for (const Row& p : rows("PREMP000.D01", "employee_period")) {
    SCOPED_TRACE(p.at("employee_code"));
    int64_t net = 0;
    for (const char* f : {"regular_earnings", "overtime_1_earnings", "overtime_2_earnings",
                          "commissions", "misc_income_2", "misc_income_3", "misc_income_4",
                          "eic_payment"})
      net += cents(p.at(f));
    for (const char* f : {"fica", "federal_withholding", "tax_1_withholding", "tax_2_withholding",
                          "tax_3_withholding", "tax_4_withholding", "deduction_1", "deduction_2",
                          "deduction_3", "deduction_4", "deduction_5", "deduction_6"})
      net -= cents(p.at(f));
    EXPECT_EQ(cents(p.at("net_pay")), net);
  }

  // A commission employee's transaction: 4,000.00 and 2,000.00 at 6 % are
  // 240.00 and 120.00, the 360.00 of commissions.
  for (const Row& t : rows("PRTRN.D01", "pr_transaction")) {
    if (t.at("employee_code") != "G700") continue;
    EXPECT_EQ(t.at("sales_base_1"), "4000.00");
    EXPECT_EQ(t.at("commission_percent_1"), "6.00");
    EXPECT_EQ(t.at("commission_1"), "240.00");
    EXPECT_EQ(t.at("commission_2"), "120.00");
    EXPECT_EQ(t.at("commissions"), "360.00");
  }
  std::vector<Row> earnings = rows("PRTRN.D01", "pr_transaction_rows");
  ASSERT_FALSE(earnings.empty());
  for (const Row& t : earnings) {
    if (t.at("employee_code") != "M030") continue;  // shift 2: 8.50 + 0.25
    EXPECT_EQ(t.at("differential_1"), "0.2500");
    EXPECT_EQ(t.at("base_rate_1"), "8.500");
    EXPECT_EQ(t.at("compensation_rate_1"), "8.750");
    EXPECT_EQ(t.at("earnings_1"), "700.00");          // 80 h
    EXPECT_EQ(t.at("compensation_rate_2"), "13.125");
    EXPECT_EQ(t.at("earnings_2"), "78.75");           // 6 h
  }

  // The tax file: the list, a defined code, an undefined one.
  EXPECT_EQ(rows("PRTAX.D01", "pr_tax_code_list")[0]["code_list"], "ILINMOWIIA");
  std::vector<Row> codes = rows("PRTAX.D01", "pr_tax_code");
  ASSERT_EQ(codes.size(), 156u);  // records 5-160
  EXPECT_EQ(codes[7 - 5]["name"], "MISSOURI");
  EXPECT_EQ(codes[7 - 5]["filing_status_count"], "3");
  EXPECT_EQ(codes[7 - 5]["filing_status_letters"], "SMH");
  EXPECT_EQ(codes[76 - 5]["record_number"], "76");
  EXPECT_EQ(codes[76 - 5]["state_report_flag"], "N");
  EXPECT_EQ(codes[10 - 5]["defined"], "0");
  EXPECT_EQ(rows("PRTAX.D01", "pr_tax_federal")[0]["employee_fica_rate"], "7.15");
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every payroll record kind dumps and loads back into fresh files as the
// same CSV; the direct tax file comes back byte for byte, the employee
// file with both indexes.
TEST_F(PrDemoTest, DumpAndLoadRoundTripOfEveryPayrollFile) {
  const std::string fresh = (*dir_ / "fresh").string();
  struct Step {
    const char* file;
    const char* layout;
    const char* create;  // blocks, "" = the file exists by now
  };
  const Step steps[] = {
      {"COMPANY.D01", "pr_system", "64"},
      {"COMPANY.D01", "pr_system_2", ""},
      {"PREMP000.D01", "employee", "800"},
      {"PREMP000.D01", "employee_period", ""},
      {"PREMP000.D01", "employee_totals", ""},
      {"PREMP000.D01", "employee_header", ""},
      {"PRTRN.D01", "pr_transaction", "400"},
      {"PRTRN.D01", "pr_transaction_rows", ""},
      {"PRTAX.D01", "pr_tax_deductions", "1"},
      {"PRTAX.D01", "pr_tax_code_list", ""},
      {"PRTAX.D01", "pr_tax_federal", ""},
      {"PRTAX.D01", "pr_tax_code", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.file) + " " + s.layout);
    std::string csv = dump(s.file, s.layout);
    std::vector<std::string> args = {"load", s.file, "--layout", s.layout};
    if (*s.create) {
      args.push_back("--create");
      args.push_back(s.create);
    }
    std::string out;
    ASSERT_EQ(data(args, fresh, &out, csv), 0) << out;
    EXPECT_EQ(dump(s.file, s.layout, fresh), csv);
  }
  EXPECT_EQ(read_bytes(fs::path(fresh) / "PRTAX.D01"), read_bytes(*dir_ / "demo" / "PRTAX.D01"));
  std::string check;
  ASSERT_EQ(data({"check", "PREMP000.D01"}, fresh, &check), 0) << check;
  EXPECT_NE(check.find("index 2: 16 keys"), std::string::npos) << check;
}

// Loads of the numbered kinds refuse what would land in the wrong record.
TEST_F(PrDemoTest, NumberedLoadsRefuseBadRecordNumbers) {
  const std::string root = (*dir_ / "refused").string();
  struct Case {
    const char* layout;
    std::string csv;
    const char* expect;
  };
  const Case cases[] = {
      {"pr_tax_code", "record_number,name\r\n4,FEDERAL\r\n", "record_number must be 5 to 160"},
      {"pr_tax_code", "name\r\nILLINOIS\r\n", "needs a record_number column"},
      {"pr_tax_code", "record_number,name\r\n5,A\r\n5,B\r\n", "record 5 given twice"},
      {"pr_tax_federal", "employer_id\r\n1\r\n2\r\n", "one row only"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(data({"load", "PRTAX.D09", "--layout", c.layout, "--create", "1"}, root, &out, c.csv), 1)
        << c.layout;
    EXPECT_NE(out.find(c.expect), std::string::npos) << out;
  }
  std::string out;
  EXPECT_EQ(data({"load", "PREMP000.D09", "--layout", "employee_header", "--create", "10"}, root,
                 &out, "employee_count\r\n3\r\n"),
            1);
  EXPECT_NE(out.find("control block"), std::string::npos) << out;
}

}  // namespace
}  // namespace desk::tools
