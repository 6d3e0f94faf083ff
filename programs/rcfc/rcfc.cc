// RCFC start-up (the company and A/R records, the four data files in their
// order), its closing steps, screen helpers and the
// program's registration.
#include "programs/rcfc/rcfc.h"

#include <memory>

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/screen/ui.h"
#include "services/dos/printer.h"
#include "services/screen/screen_service.h"

namespace desk::programs {

void register_rcfc(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "RCFC8.OVL";
  info.menu = {{"AUTOMATIC RECEIVABLES TRANSACTIONS", ""}};
  registry.add(std::move(info), [] { return std::make_unique<rcfc::Rcfc>(); });
}

namespace rcfc {

namespace rl = desk::records;

Rcfc::Rcfc() : Program("RCFC", "M4.22") {}

void Rcfc::open_files() {
  company_ = context().company_code;
  files_.open(session(), ui());
  read_company_records();
}

void Rcfc::read_company_records() {
  const std::string& co = files_.company_header();
  company_name_ = format::trim_left(format::trim_right(rl::get_text(co, rl::company_header, "company_name")));
  const std::string& rec = files_.setup().record;
  const rl::Layout& a = rl::ar_system_layout();
  changes_locked_ = rl::get_text(rec, a, "auto_change_locked") == "N";
  report_always_ = rl::get_text(rec, a, "auto_report_always") == "Y";
  for (int t = 0; t < 5; ++t)
    terms_descriptions_[t] = rl::get_text(rec, a, "terms_description_" + std::to_string(t));
}

void Rcfc::closing_steps() {
  // A control report still running (the program is left through the
  // error trap or a full file) gets its end line; a printer fault here is
  // not reported a second time.
  try {
    end_control_report();
  } catch (...) {
    control_report_.reset();
    control_job_.reset();
  }
}

// --- pick lists ---------------------------------------------------------------

std::optional<std::string> Rcfc::pick(rl::FileHandle& file, ui::RecordPickSpec spec) {
  ui::FilePickSource source(file);
  return ui::record_pick_list(ui(), source, spec);
}

// --- screen helpers ---------------------------------------------------------------

void Rcfc::show(const std::string& text) { ui().display_screen_string(text); }

void Rcfc::show_value(const std::string& text, std::string value) {
  screen().screen_entry(text, ui().key, value);
}

bool Rcfc::is_end_key() { return ui().end_key(); }

bool Rcfc::is_selection_key() { return ui().key_result().selection(); }

}  // namespace rcfc
}  // namespace desk::programs
