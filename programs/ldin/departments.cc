// LDIN step 2's department screen: the department file made when missing,
// and departments added, changed or deleted.
#include "lib/format/text.h"
#include "lib/records/layouts/gl_layouts.h"
#include "lib/records/cursor.h"
#include "lib/records/file_handle.h"
#include "lib/records/posting_group.h"
#include "lib/records/record_layer.h"
#include "lib/records/single_file.h"
#include "lib/screen/ui.h"
#include "programs/ldin/ldin.h"
#include "services/dos/drives.h"
#include "services/screen/screen_service.h"

namespace desk::programs::ldin {

namespace rl = desk::records;

namespace {

constexpr const char* kHeading =
    "[CM0307L]* *  DEPARTMENTS  * *[M0401].NUMBER..NAME....................<>";
constexpr const char* kNoFile = "[M0301KLH]NO DEPARTMENT FILE FOUND!  [L]CREATE FILE (Y/N):[H]<Y004701>";
constexpr const char* kNumberPrompt = "[M2001KL]ENTER DEPARTMENT:[H]<C001902086>";
constexpr const char* kAddQuestion = "[M2051LB]NOT ON FILE - ADD (Y/N):[H]<Y007601087>";
constexpr const char* kNameField = "[H]<A202324>";
constexpr const char* kAcceptQuestion = "[M2051ZL]ACCEPT (Y/N):[S04](D=DELETE)[H]<C006501>";
constexpr int kListedRows = 14;  // rows 5-18, two columns

}  // namespace

// Departments: made from the standard list when the file is missing and
// the operator agrees; then the number loop until ESC.
void Ldin::department_screen() {
  show(kHeading);
  const std::string name = ledger::department_file_name(setup_, company_);
  if (!session().drives.exists(name)) {
    ui().entry_yes = -1;
    ui().enter_yes_no_field(kNoFile);
    if (ui().key_result().special() || ui().entry_yes == 0) return;
    bool standard_missing = false;
    std::string failure;
    if (!create_department_file(records(), session().drives, setup_, company_, context().run_date,
                                &standard_missing, &failure)) {
      message(failure);
      return;
    }
    if (standard_missing) message("DEPARTMENT FILE NOT FOUND");
    show(kHeading);
  }
  for (;;) {
    if (!open_department_file()) return;
    // The list as it stands now.
    show("[M0501Z]<>");
    rl::Cursor walk(departments_, rl::KeyRange::all());
    for (int n = 0; n < 2 * kListedRows && walk.next(); ++n) {
      const ledger::GlDepartment d = ledger::read_department(walk.record());
      const int row = 5 + n % kListedRows, column = n < kListedRows ? 2 : 42;
      show("[M" + format::pad_left(std::to_string(row), 2, '0') +
           format::pad_left(std::to_string(column), 2, '0') + "]" + d.number + "      " +
           format::screen_safe(format::trim_right(d.name)) + "<>");
    }
    records().close_all_files();

    std::string number = "  ";
    screen().screen_entry(kNumberPrompt, ui().key, number);
    if (ui().key_result().special()) return;
    number = format::trim_left(format::trim_right(number));
    if (number.empty()) continue;
    if (number.size() == 1) number = "0" + number;
    maintain_department(number);
    show("[M2001K]<>");
  }
}

bool Ldin::open_department_file() {
  const std::string name = ledger::department_file_name(setup_, company_);
  const rl::OpenOutcome out = rl::open_alone(records(), departments_, name, ledger::kDepartmentFileTitle);
  if (out == rl::OpenOutcome::kOpened) return true;
  message(out == rl::OpenOutcome::kFilesMissing
              ? std::string(ledger::kDepartmentFileTitle) + " NOT FOUND OR EMPTY"
              : "ERROR IN " + std::string(ledger::kDepartmentFileTitle));
  return false;
}

// One department: added after "NOT ON FILE - ADD", or shown with its name
// to change, keep or delete. Each change is one group that reads the
// record again first, so another terminal's change is not overwritten.
void Ldin::maintain_department(const std::string& number) {
  if (!open_department_file()) return;
  const bool on_file = departments_.find_exact(number) == rl::Found::kFound;
  ledger::GlDepartment d{number, std::string(24, ' ')};
  if (on_file) d = ledger::read_department(departments_.read());
  records().close_all_files();
  if (!on_file) {
    ui().entry_yes = -1;
    ui().enter_yes_no_field(kAddQuestion);
    show("[M2051K]<>");
    if (ui().key_result().special() || ui().entry_yes == 0) return;
  }
  std::string name = format::pad_right(d.name, 24);
  screen().screen_entry(kNameField, ui().key, name);
  if (ui().key_result().special()) return;
  ui().choices = "YND";
  ui().choice_width = 1;
  ui().enter_choice_field(kAcceptQuestion);
  ui().choices.clear();
  if (ui().key_result().special() || ui().choice_number == 2) return;
  const bool remove = ui().choice_number == 3;
  if (remove && !on_file) return;

  // The change in one group that finds the department again.
  if (!open_department_file()) return;
  rl::PostingGroup group(records(), {&departments_});
  const bool now_on_file = departments_.find_exact(number) == rl::Found::kFound;
  d.name = format::pad_right(format::to_upper(name), 24);
  if (remove) {
    if (now_on_file) departments_.delete_current();
  } else if (now_on_file) {
    departments_.write(ledger::department_record(d));
  } else if (departments_.add(number, ledger::department_record(d)) == rl::Found::kFileFull) {
    group.rollback();
    records().close_all_files();
    message("DEPARTMENT FILE IS FULL");
    return;
  }
  group.commit();
  records().close_all_files();
}

}  // namespace desk::programs::ldin
