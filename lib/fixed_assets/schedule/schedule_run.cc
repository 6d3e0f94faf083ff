// One book's schedule: the work index cleared, each pass over the book's
// index (groups by the first key character; regrouped real property and
// unknown classes filed under the work index 5), the pass's work-index
// groups read back before its totals, the invalid-class list, and the end.
//
// Where the work-index groups print. The recovery groups filed under index
// 5 belong to the pass that filed them (new or used property), so each
// pass reads them back, in key order, before its report totals: the totals
// then hold every asset of the pass. The unknown classes are listed once,
// after the last pass.
//
// The work index. The record-file engine keeps duplicate keys, so a run
// that added its keys on top of the last run's would list every asset
// twice; the index is emptied before each book's run instead. The index is
// one for every terminal of the data root, so a book's run, from emptying
// it to reading it back, holds the lock of the asset file's lock file
// (FAAST.L + company, beside it): a second terminal's schedule waits for
// it, and gives up with a message when the wait runs out, instead of
// emptying the first one's keys or filing its own among them.
#include "lib/fixed_assets/schedule/schedule_program.h"

#include "lib/fixed_assets/schedule_groups.h"
#include "lib/format/date_text.h"
#include "lib/format/text.h"
#include "lib/screen/errors.h"
#include "lib/screen/ui.h"
#include "services/dos/drives.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"

namespace desk::fixed_assets::schedule {
namespace {

const char* const kInvalidHeading1 = "ASSET   ASSET DESCRIPTION          CLASS CODE";
const char* const kInvalidHeading2 = "------  -------------------------  ----------";

std::string day_text(int day) { return format::date_text(day).value_or(std::string(8, ' ')); }

}  // namespace

std::unique_ptr<dos::LockFile> ScheduleProgram::lock_work_index() {
  const std::string name = system_.data_path + "FAAST.L" + company_;
  dos::DosPath p;
  const dos::IoStatus resolved = session().drives.resolve(name, &p);
  if (!resolved.ok()) throw ui::RuntimeError(ui::kInternalError, "LOCK " + name);
  screen::ScreenService& screen = session().screen;
  std::unique_ptr<dos::LockFile> lock;
  const dos::IoStatus st = dos::LockFile::acquire(
      session().drives.env(), p.host, work_index_wait_ms_,
      [&screen](bool waiting) {
        if (waiting) {
          screen.show_on_status_row(recfile::kBusyMessage);
        } else {
          screen.restore_status_line();
        }
      },
      &lock);
  if (st.code == dos::IoStatus::kBusy) {
    ui().show_message_and_wait(kWorkIndexBusy);
    return nullptr;
  }
  if (!st.ok()) throw ui::RuntimeError(ui::kInternalError, "LOCK " + name);
  return lock;
}

bool ScheduleProgram::print_schedule(bool unattended) {
  clear_work_index();
  report::PrintJob job(session().printer, ui(),
                       schedule_setup(context(), system_.company_name, title));
  SchedulePage page(job, day_text(selection_.fiscal_year.last));
  page_ = &page;
  printed_ = 0;
  for (int pass = 0; pass < passes(); ++pass) {
    page.section(report_title(selection_.book, pass), column_headings());
    begin_pass(pass);
    pass_assets_ = 0;
    group_open_ = false;
    walk_book_index(pass);
    read_back_work_index(pass);
    close_group();
    if (pass_assets_ > 0) end_pass(pass);
  }
  print_invalid_classes();
  const bool any = printed_ > 0;
  if (!any && unattended) {
    page.section(report_title(selection_.book, -1), {});
    page.group("");
    page.block({"", page.centred(kNoAssets)});
  }
  if (any || unattended) page.finish(context().normal_print);
  job.finish();
  page_ = nullptr;
  return any;
}

void ScheduleProgram::clear_work_index() {
  Channel& c = access_->channel(kAssetChannel);
  c.key_number = kWorkIndex;
  for (access_->position(kAssetChannel, SearchMode::kFromStart); access_->error == 0;
       access_->position(kAssetChannel, SearchMode::kFromStart)) {
    access_->delete_key(kAssetChannel);
    access_->require_ordinary("DELETE WORK KEY");
  }
  access_->require_ordinary("CLEAR WORK INDEX");
}

ScheduleProgram::Take ScheduleProgram::classify(const Asset& a, int pass) const {
  const Selection& s = selection_;
  if (!in_pass(a, pass)) return Take::kSkip;
  if (a.book(s.book).itc_rate == 0) return Take::kSkip;
  if (!s.fiscal_year.contains(schedule_date(a))) return Take::kSkip;
  const std::string code = format::pad_right(a.code, kAssetCodeWidth);
  if (code < s.first_asset || code > s.last_asset) return Take::kSkip;
  const int slot = find_class(classes_, a.class_code);
  // A class missing from the class file belongs to no range: it is listed
  // when every class is selected.
  if (slot < 0 || classes_[static_cast<size_t>(slot)].unused())
    return s.all_classes ? Take::kInvalidClass : Take::kSkip;
  if (classes_[static_cast<size_t>(slot)].type[0] == kLand) return Take::kSkip;
  if (slot < s.first_slot || slot > s.last_slot) return Take::kSkip;
  return Take::kPrint;
}

void ScheduleProgram::next_key(int index, const std::string& key) {
  Channel& c = access_->channel(kAssetChannel);
  c.key_number = index;
  c.key = key;
  access_->next(kAssetChannel);
}

void ScheduleProgram::walk_book_index(int pass) {
  const int index = book_index(selection_.book);
  Channel& c = access_->channel(kAssetChannel);
  c.key_number = index;
  access_->position(kAssetChannel, SearchMode::kFromStart);
  while (access_->error == 0) {
    const std::string key = c.key;
    access_->fetch(kAssetChannel);
    access_->require_ordinary("FETCH ASSET");
    const Asset a = read_asset(c.record);
    switch (classify(a, pass)) {
      case Take::kSkip: break;
      case Take::kInvalidClass: file_under(kInvalidClassGroup, a); break;
      case Take::kPrint:
        if (selection_.book == Book::kTax && !key.empty() && key[0] == kRegroupedLetter) {
          const AssetClass& cls = classes_[static_cast<size_t>(find_class(classes_, a.class_code))];
          file_under(recovery_letter(cls.type[0], a.life_hundredths(selection_.book)), a);
        } else {
          enter_group(key.empty() ? ' ' : key[0]);
          print(a);
        }
        break;
    }
    next_key(index, key);
  }
  access_->require_ordinary("READ ASSET FILE");
}

void ScheduleProgram::file_under(char letter, const Asset& a) {
  Channel& c = access_->channel(kAssetChannel);
  if (c.full) fail(kAssetFileFull);
  c.key_number = kWorkIndex;
  c.key = std::string(1, letter) + format::pad_right(a.code, kAssetCodeWidth);
  access_->add_key(kAssetChannel);
  if (access_->error == recfile::kFull || c.full) fail(kAssetFileFull);
  access_->require_ordinary("ADD WORK KEY");
}

void ScheduleProgram::read_back_work_index(int pass) {
  Channel& c = access_->channel(kAssetChannel);
  c.key_number = kWorkIndex;
  access_->position(kAssetChannel, SearchMode::kFromStart);
  while (access_->error == 0) {
    const std::string key = c.key;
    if (!key.empty() && key[0] != kInvalidClassGroup) {
      access_->fetch(kAssetChannel);
      access_->require_ordinary("FETCH ASSET");
      const Asset a = read_asset(c.record);
      if (in_pass(a, pass)) {
        enter_group(key[0]);
        print(a);
      }
    }
    next_key(kWorkIndex, key);
  }
  access_->require_ordinary("READ WORK INDEX");
}

void ScheduleProgram::print_invalid_classes() {
  Channel& c = access_->channel(kAssetChannel);
  c.key_number = kWorkIndex;
  c.key = std::string(1, kInvalidClassGroup);
  access_->position(kAssetChannel, SearchMode::kLookUp);
  bool first = true;
  while ((access_->error == 0 || access_->error == recfile::kNextKey) && !c.key.empty() &&
         c.key[0] == kInvalidClassGroup) {
    const std::string key = c.key;
    access_->fetch(kAssetChannel);
    access_->require_ordinary("FETCH ASSET");
    const Asset a = read_asset(c.record);
    if (first) {
      page_->section(report_title(selection_.book, -1), {kInvalidHeading1, kInvalidHeading2});
      page_->group(kInvalidClassCodes);
      first = false;
    }
    page_->block({format::pad_right(a.code, kAssetCodeWidth) + "  " +
                  format::pad_right(a.description, kClassDescriptionWidth) + "  " + a.class_code});
    ++printed_;
    next_key(kWorkIndex, key);
  }
  access_->require_ordinary("READ WORK INDEX");
}

void ScheduleProgram::enter_group(char letter) {
  if (group_open_ && letter == group_letter_) return;
  close_group();
  group_letter_ = letter;
  group_open_ = true;
  page_->group(group_heading(selection_.book, letter, classes_));
  begin_group();
}

void ScheduleProgram::close_group() {
  if (!group_open_) return;
  group_open_ = false;
  end_group();
}

void ScheduleProgram::print(const Asset& a) {
  const int slot = find_class(classes_, a.class_code);
  const bool luxury = slot >= 0 && classes_[static_cast<size_t>(slot)].type[0] == kLuxuryAutomobile;
  print_asset(a, compute_credit(a, selection_.book, rates_, limits_, luxury));
  ++pass_assets_;
  ++printed_;
}

}  // namespace desk::fixed_assets::schedule
