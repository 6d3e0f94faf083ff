// Test fixture for WGQR: the demo company with its employee file replaced
// by a few employees of the test's own, and the tax file's deduction,
// federal and state records set as the test says.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "testkit/testkit.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/pr_layouts.h"
#include "lib/records/number_fields.h"
#include "services/dos/env.h"
#include "services/recfile/recfile.h"

namespace desk::programs::wgqr::testing {

namespace rl = desk::records;

// One employee: part 0 fields as texts or whole numbers, part 2 amounts
// in cents by field name ("qtd_regular_earnings", ...).
struct FixtureEmployee {
  // Department and code together identify the employee and are written into all three parts, so
  // give each employee in a list a different pair.
  std::string department = "01", code, name, ssn;
  char activity = 'A';
  int hire_day = 0, termination_day = 0;
  char excluded = 'N';
  char federal_status = 'A';
  // Record numbers of the tax file, one per tax-code row; 0 leaves the row unused.
  std::array<int, 4> tax_codes{};
  std::vector<std::pair<std::string, int64_t>> totals;  // part 2 money fields
  // Written without scaling. The report reads weeks worked as hundredths, so 13 weeks are given as
  // 1300.
  std::vector<std::pair<std::string, int>> whole;       // part 2 whole-number fields
};

// Keeps a reference to the data root, which must outlive it. The file-name lookup captures this,
// so the fixture must also stay where it was built and not be copied or moved.
class PayrollFixture {
 public:
  explicit PayrollFixture(const testkit::DataRoot& root)
      : root_(root), rf_(*dos::posix_env(), [this](const std::string& n) { return root_.file(n); }) {}

  // `count`: the employee count of the control block (-1: the list's size).
  void employees(const std::vector<FixtureEmployee>& list, const std::array<int64_t, 24>& liabilities,
                 int count = -1) {
    const std::string name = "PREMP000.D01";
    int16_t st = 0;
    // Must come before with_file, which only opens files.
    rf_.rf_create(name, "EMPLOYEE FILE", 128, 200, "EMPLOYEE FILE", st);
    check(st, "create");
    with_file(name, [&](int16_t h) {
      for (const FixtureEmployee& e : list) {
        // Starts from a new record of the layout, so fields the test does not set keep that
        // record's initial values.
        std::string p0 = rl::new_record(rl::employee_layout(), form_);
        const rl::Layout& l0 = rl::employee_layout();
        rl::set_text(p0, l0, "department", e.department);
        rl::set_text(p0, l0, "employee_code", e.code);
        rl::set_text(p0, l0, "name", e.name);
        rl::set_text(p0, l0, "social_security_number", e.ssn);
        rl::set_text(p0, l0, "activity_status", std::string(1, e.activity));
        rl::set_date(p0, l0, "hire_date", e.hire_day);
        rl::set_date(p0, l0, "termination_date", e.termination_day);
        rl::set_text(p0, l0, "state_report_exclusion", std::string(1, e.excluded));
        rl::set_text(p0, l0, "federal_filing_status", std::string(1, e.federal_status));
        rl::set_text(p0, l0, "pay_type", "H");
        rl::set_text(p0, l0, "pay_period", "W");
        rl::set_text(p0, l0, "processing_status", "0");
        // The rows are 0-3 in the array and 1-4 in the field names, as in read_state_employee.
        for (int r = 0; r < 4; ++r) rl::set_byte(p0, l0, rl::tax_row_field("tax_code", r + 1), e.tax_codes[r]);
        std::string p1 = rl::new_record(rl::employee_period_layout(), form_);
        std::string p2 = rl::new_record(rl::employee_totals_layout(), form_);
        // Both parts are filled through the layout of part 1. This works only as long as part 2
        // holds department and code in the same positions.
        for (std::string* p : {&p1, &p2}) {
          rl::set_text(*p, rl::employee_period_layout(), "department", e.department);
          rl::set_text(*p, rl::employee_period_layout(), "employee_code", e.code);
        }
        const rl::Layout& l2 = rl::employee_totals_layout();
        // Field names are looked up in the part 2 layout, so a test must use its exact names, with
        // the "qtd_" or "ytd_" prefix.
        for (const auto& [field, cents] : e.totals) rl::set_money_cents(p2, l2.field(field), cents, form_);
        for (const auto& [field, n] : e.whole) rl::set_int(p2, l2, field, n);
        // Each part goes in as a record of its own, under the keys its own layout defines.
        add(h, rl::employee_part_layout(2), p2);
        add(h, rl::employee_period_layout(), p1);
        add(h, l0, p0);
      }
      std::string block = rl::new_record(rl::employee_header_layout(), form_);
      const rl::Layout& hl = rl::employee_header_layout();
      // A count of 0 or more is written as given, so a test can make the control block disagree
      // with the number of employees added; any negative value takes the list's size.
      rl::set_int(block, hl, "employee_count", count >= 0 ? count : static_cast<int64_t>(list.size()));
      for (int m = 0; m < 3; ++m)
        for (int p = 0; p < 8; ++p)
          rl::set_money_cents(block, hl.field(rl::liability_field(m, p)), liabilities[8 * m + p], form_);
      int16_t cst = 0;
      rf_.rf_write_control(h, block, cst);
      check(cst, "control block");
    });
  }

  // Tax record n replaced by `record` (direct file).
  void tax_record(int n, const std::string& record) {
    const std::string name = "PRTAX.D01";
    std::vector<std::string> names = {name, ""};
    std::vector<int16_t> lengths = {rl::kPrTaxRecordLength, 0};
    std::vector<int16_t> handles = {0, 0};
    int16_t failed = 0, st = 0;
    rf_.rf_open_all(names, lengths, handles, failed, st);
    check(st, "open tax file");
    rf_.rf_write_direct(handles[0], n, rl::kPrTaxRecordLength, record, st);
    check(st, "tax record");
    rf_.rf_close_all(handles, failed, st);
  }

  const rl::MoneyForm& form() const { return form_; }

 private:
  // Turns a failed setup step into an exception naming the step and its status, so the test stops
  // there and not later on a wrong figure.
  static void check(int16_t st, const char* what) {
    if (st != 0) throw std::runtime_error(std::string("fixture: ") + what + " " + std::to_string(st));
  }
  void add(int16_t h, const rl::Layout& layout, const std::string& record) {
    int32_t rn = 0;
    int16_t st = 0;
    // Key numbers start at 1, and key 1 has to come first: adding it stores the record and sets
    // rn, which the further keys need to point to that same record.
    for (size_t ix = 1; ix <= layout.keys.size(); ++ix) {
      std::string key = rl::build_key(layout, record, static_cast<int>(ix));
      // The key is passed in a buffer of fixed width filled with blanks; kl tells how much of it
      // is the key proper.
      key.resize(recfile::kKeyWidth, ' ');
      const int16_t kl = static_cast<int16_t>(layout.key_length(static_cast<int>(ix)));
      if (ix == 1) rf_.rf_add_record(h, 1, kl, key, rn, record, st);
      else rf_.rf_add_key(h, static_cast<int16_t>(ix), kl, key, rn, st);
      check(st, "add");
    }
  }
  // Runs the body between opening and closing the file and hands it the handle, which is valid
  // only during that call.
  template <typename Body>
  void with_file(const std::string& name, Body body) {
    std::vector<std::string> names = {name, ""};
    std::vector<int16_t> lengths = {255, 0};
    std::vector<int16_t> handles = {0, 0};
    int16_t failed = 0, st = 0;
    rf_.rf_open_all(names, lengths, handles, failed, st);
    check(st, "open");
    int16_t ix = 1, kl = 0;
    std::string key(recfile::kKeyWidth, ' '), hdr(recfile::kHeaderWidth, ' ');
    int32_t rn = 0;
    // The file is opened in two steps: rf_open_all supplies the handle, and rf_open then uses it
    // before the body adds any records. The closing calls mirror this in reverse order.
    rf_.rf_open(handles[0], ix, kl, key, rn, hdr, st);
    body(handles[0]);
    rf_.rf_close(handles[0], st);
    rf_.rf_close_all(handles, failed, st);
  }

  const testkit::DataRoot& root_;
  recfile::RecordFileService rf_;
  rl::MoneyForm form_;
};

}  // namespace desk::programs::wgqr::testing
