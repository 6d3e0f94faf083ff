// The employee on file: reading its three parts, starting a new one, and
// the groups that add it, rewrite it or move it to a new key, each with
// its alternate key re-indexed and (for an add) the employee count.
//
// Every change is one posting group of the record-file service: the group
// is rolled back unless it reaches commit(), so a crash, a full file or an
// error part-way leaves the employee as it was on file before, whole under
// its old key, or whole under the new one once committed. Inside the group
// the parts are read again, so a change made at another terminal since
// they were shown is kept: only the fields this operator changed are put
// over what is on file now.
#include <cstdio>

#include "lib/records/layout.h"
#include "lib/records/posting_group.h"
#include "lib/records/layouts/pr_layouts.h"
#include "programs/wgmr/tax_codes.h"
#include "programs/wgmr/wgmr.h"

namespace desk::programs::wgmr {

namespace rl = desk::records;

namespace {

// Part k starts with its key: table field 0.
constexpr int kKeyField = 0;

// The number of fields of part k in the position table.
int field_count(int part) { return static_cast<int>(rl::employee_table_fields(part).size()); }

}  // namespace

bool Wgmr::read_employee(const std::string& department, const std::string& code) {
  if (employees_.find_exact(Employee::key(department, code, 0)) != rl::Found::kFound) return false;
  department_ = department;
  code_ = code;
  start_new_employee();  // the initial parts stand in for a part that is missing
  for (int k = 0; k < rl::kEmployeeParts; ++k) {
    if (k > 0 && employees_.find_exact(Employee::key(department, code, k)) != rl::Found::kFound) continue;
    std::string part = employees_.read();
    part.resize(static_cast<size_t>(kPartLength), ' ');
    employee_->parts()[static_cast<size_t>(k)] = part;
  }
  *on_file_ = *employee_;
  refresh_tax_names();
  return true;
}

// A new employee: part 0 with blank texts and zero numbers (the hire date
// today, EIC status N, shift 1), empty tax-code rows, processing status
// "0", no warning, active; parts 1 and 2 from texts 45-48.
void Wgmr::start_new_employee() {
  Employee& e = *employee_;
  e.clear();
  e.parts()[0] = rl::new_record(rl::employee_layout(), rl::money_form(context()));
  e.parts()[0].resize(static_cast<size_t>(kPartLength), ' ');
  for (int r = 1; r <= rl::kTaxCodeRows; ++r) {
    const int base = kFirstTaxRow + 6 * (r - 1);
    e.put(0, base, std::string(1, '\0'));
    e.put(0, base + 1, "A");
    e.set_whole(0, base + 2, 0);
    e.set_whole(0, base + 3, 0);
    e.set_amount_cents(0, base + 4, 0);
    e.set_amount_cents(0, base + 5, 0);
  }
  e.set_whole(0, kHireDate, static_cast<int16_t>(context().run_day));
  e.put(0, kEicStatus, "N");
  e.put(0, kShiftCode, "1");
  e.put(0, kProcessingStatus, "0");
  e.put(0, kField31, " ");
  e.put(0, kActivity, "A");
  for (int k = 1; k <= 2; ++k) {
    std::string part = text(43 + 2 * k).substr(0, 160);
    part.resize(160, ' ');
    std::string rest = text(44 + 2 * k).substr(0, 91);
    rest.resize(91, ' ');
    e.parts()[static_cast<size_t>(k)] = part + rest;
  }
  for (int k = 0; k < rl::kEmployeeParts; ++k) e.put(k, kKeyField, Employee::key(department_, code_, k));
  *on_file_ = e;
  refresh_tax_names();
}

// The three parts, the count and the alternate key, in one group. false
// when another terminal has filed an employee under this key meanwhile.
bool Wgmr::add_employee() {
  rl::PostingGroup group(records(), {&employees_});
  if (employees_.find_exact(key0()) == rl::Found::kFound) return false;
  int32_t part0 = 0;
  for (int k = 0; k < rl::kEmployeeParts; ++k) {
    employee_->put(k, kKeyField, Employee::key(department_, code_, k));
    if (employees_.add(Employee::key(department_, code_, k), employee_->part(k)) == rl::Found::kFileFull)
      file_full_exit();
    if (k == 0) part0 = employees_.record_number();
  }
  std::string block = employees_.read_control();
  block.resize(rl::kEmployeeHeaderLength, ' ');
  const rl::Layout& h = rl::employee_header_layout();
  const int count = rl::get_int(block, h, "employee_count") + 1;
  rl::set_int(block, h, "employee_count", count);
  employees_.write_control(block);
  employees_.set_record_number(part0);
  if (employees_.add_key(employee_->alternate_key(department_, code_), 2) == rl::Found::kFileFull)
    file_full_exit();
  group.commit();
  employee_count_ = count;
  *on_file_ = *employee_;
  return true;
}

// Rewrites the employee under department + code (its present key, or a new
// one: parts 2, 1 and 0 are moved in that order). The alternate key is
// re-indexed when it differs from the one on file.
Wgmr::Saved Wgmr::save_employee(const std::string& department, const std::string& code) {
  const bool moving = department != department_ || code != code_;
  rl::PostingGroup group(records(), {&employees_});
  // What is on file now, and where.
  Employee now = *on_file_;
  std::array<int32_t, rl::kEmployeeParts> rn{};
  for (int k = 0; k < rl::kEmployeeParts; ++k) {
    if (employees_.find_exact(Employee::key(department_, code_, k)) != rl::Found::kFound) return Saved::kGone;
    rn[static_cast<size_t>(k)] = employees_.record_number();
    std::string part = employees_.read();
    part.resize(static_cast<size_t>(kPartLength), ' ');
    now.parts()[static_cast<size_t>(k)] = part;
  }
  if (moving && employees_.find_exact(Employee::key(department, code, 0)) == rl::Found::kFound)
    return Saved::kKeyTaken;
  // The operator's changes over what is on file now.
  Employee merged = now;
  for (int k = 0; k < rl::kEmployeeParts; ++k)
    for (int j = kKeyField + 1; j < field_count(k); ++j)
      if (employee_->get(k, j) != on_file_->get(k, j)) merged.put(k, j, employee_->get(k, j));
  const std::string old_alternate = now.alternate_key(department_, code_);
  const std::string new_alternate = merged.alternate_key(department, code);
  for (int k = rl::kEmployeeParts - 1; k >= 0; --k) {
    const int32_t at = rn[static_cast<size_t>(k)];
    merged.put(k, kKeyField, Employee::key(department, code, k));
    if (moving) {
      // The record keeps its place: the new key is added for it and the
      // old one removed (removing a key frees no record space).
      employees_.set_record_number(at);
      if (employees_.add_key(Employee::key(department, code, k), 1) == rl::Found::kFileFull) file_full_exit();
      employees_.delete_key(Employee::key(department_, code_, k), at, 1);
    }
    employees_.write_at(at, merged.part(k));
    if (moving) code_change_step(k);
  }
  if (new_alternate != old_alternate) {
    employees_.delete_key(old_alternate, rn[0], 2);
    employees_.set_record_number(rn[0]);
    if (employees_.add_key(new_alternate, 2) == rl::Found::kFileFull) file_full_exit();
  }
  if (moving) code_change_step(3);
  group.commit();
  department_ = department;
  code_ = code;
  *employee_ = merged;
  *on_file_ = merged;
  changed_.fill(false);
  return Saved::kSaved;
}

// The employee file cannot take the new keys: its title with the "full"
// text of the file messages, then the end of the program.
void Wgmr::file_full_exit() {
  chain::ChainContext& c = context();
  ui().show_three_line_message(files_.title_of(employees_) + c.msg_file_suffix, c.msg_file_line2,
                               c.msg_prompt_line);
  end_program();
}

// Tax-file record n; past the end of the file a record of character-0
// bytes, which is no defined code.
std::string Wgmr::tax_record(int record_number) {
  std::string r;
  if (!taxes_.read_direct(record_number, &r)) return std::string(static_cast<size_t>(rl::kPrTaxRecordLength), '\0');
  r.resize(static_cast<size_t>(rl::kPrTaxRecordLength), ' ');
  return r;
}

// Each row's description: the tax name of its code, "TAX CODE" + row when
// the row is empty.
void Wgmr::refresh_tax_names() {
  for (int r = 1; r <= rl::kTaxCodeRows; ++r) {
    const int record = employee_->tax_record(r);
    std::string name = "TAX CODE" + std::to_string(r);
    if (record != 0) {
      const std::string t = tax_record(record);
      if (tax_record_defined(t)) name = rl::get_text(t, rl::pr_tax_code_layout(), "name");
    }
    tax_names_[static_cast<size_t>(r - 1)] = name;
  }
}

}  // namespace desk::programs::wgmr
