// UTSV start-up (the start-up call, the company file and its header),
// screen helpers and the program's registration.
#include "programs/utsv/utsv.h"

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/screen/ui.h"
#include "programs/utsv/screens.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"

namespace desk::programs {

void register_utsv(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "UTSV8.OVL";
  info.menu = {{"DATA BACKUP AND RESTORE", ""}};
  registry.add(std::move(info), [] { return std::make_unique<utsv::Utsv>(); });
}

namespace utsv {

namespace rl = desk::records;

Utsv::Utsv() : Program("UTSV", "V4.22") {}

// The start-up call, before anything is shown: it names the suite ("DESK")
// to the disk utilities, which from then on run inside it. A file to back
// up that the record-file service left with a side file (a crash) is first
// checked through the service, which recovers it.
void Utsv::set_up() {
  startup_name_ = "DESK";
  chain::Session& s = session();
  utilities_ = std::make_unique<dos::DiskUtilities>(
      s.drives, [&s](const std::string& dos_name) { (void)s.files.check_file(dos_name); });
}

void Utsv::open_files() {
  company_ = context().company_code;
  files_.open(session(), ui());
  std::string co = files_.company_header();
  co.resize(rl::kCompanyRecordLength, ' ');
  // The banner and the closing line carry the company name.
  title = format::trim_right(rl::get_text(co, rl::company_header, "company_name"));
}

// --- screen helpers ---------------------------------------------------------------

void Utsv::show(std::string_view text) { ui().display_screen_string(std::string(text)); }

void Utsv::show_selection_screen() {
  show(mode_ == Mode::kBackup ? kBackupHeading : kRestoreHeading);
  std::string heading(kHeadingScreen);
  heading.replace(kHeadingWordPosition - 1, 7, mode_ == Mode::kBackup ? "BACKUP " : "RESTORE");
  show(heading);
  show(kModuleNamesScreen);
}

void Utsv::enter_selection(bool enter) {
  std::string fields(kSelectionFields);
  fields.back() = enter ? '>' : '!';
  std::array<int16_t, kModules>& s = selected_;
  if (enter && resume_field_ > 0) {
    screen().entry_start_field(static_cast<int16_t>(resume_field_));
    resume_field_ = 0;
  }
  if (!enter) {
    int16_t key = 0;
    screen().screen_entry(fields, key, s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    return;
  }
  screen().screen_entry(fields, ui().key, s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
}

void Utsv::message(const std::string& line1, const std::string& line2) {
  ui().show_three_line_message(line1, line2, context().msg_prompt_line);
}

bool Utsv::is_end_key() { return ui().key == context().selection_key + 8; }

// A special key at one of the questions: the end key clears the four
// context texts and leaves for the menu, the other keys go through the
// next-program selection. True when the program is to end.
bool Utsv::special_key_leaves() { return select_next_program(); }

// A field of the company header as it is now.
std::string Utsv::header_flag(std::string_view field) {
  rl::RecordLayer& layer = records();
  rl::CompanyRecord header = rl::read_company_header(layer);
  if (!header.found) {
    ui().show_message_and_wait(header.message);
    end_program();
  }
  std::string co = header.record;
  co.resize(rl::kCompanyRecordLength, ' ');
  return rl::get_text(co, rl::company_header, field);
}

void Utsv::deselect_all() { selected_.fill(0); }

}  // namespace utsv
}  // namespace desk::programs
