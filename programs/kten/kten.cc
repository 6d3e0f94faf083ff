// KTEN start-up (hand-off values, files in their order, the company and A/R
// records, the message file), the end of the program and its registration.
#include "programs/kten/kten.h"

#include <memory>

#include "lib/format/calendar.h"
#include "lib/format/text.h"
#include "lib/records/ar_terms.h"
#include "lib/records/kten_message_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "lib/screen/record_pick_list.h"
#include "lib/screen/errors.h"
#include "lib/screen/ui.h"
#include "services/screen/screen_service.h"

namespace desk::programs {

void register_kten(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "KTEN8.OVL";
  info.menu = {{"SERVICE INVOICE ENTRY", "INVOICE"}, {"SERVICE CREDIT MEMO ENTRY", "CREDIT MEMO"}};
  registry.add(std::move(info), [] { return std::make_unique<kten::Kten>(); });
}

namespace kten {

namespace rl = desk::records;

Kten::Kten() : Program("KTEN", "V4.22") {}

// The hand-off slots are read once and cleared: document label, starting
// invoice number, processing date. A restart after a full file finds only
// the label ("I" or "A"); the number then comes from the A/R system record
// and the date is the run date.
void Kten::take_hand_off() {
  chain::ChainContext& c = context();
  label_ = c.handoff_1;
  if (label_.empty()) label_ = label_of_menu_entry();
  if (label_.empty()) label_ = "INVOICE";
  letter_ = label_[0];
  invoice_number_ = c.handoff_2;
  std::optional<int32_t> day = format::parse_date_text(format::trim_right(c.handoff_3));
  processing_day_ = day ? static_cast<uint16_t>(*day) : c.run_day;
  c.handoff_1.clear();
  c.handoff_2.clear();
  c.handoff_3.clear();
}

// Started by the next-program list or a function key, KTEN finds no
// label in the hand-off slot: the menu entry it was started as (its title,
// which the skeleton set) names its document label.
std::string Kten::label_of_menu_entry() {
  const chain::ChainContext& c = context();
  for (int i = 1; i < chain::kMenuEntries && !c.menu_files[i].empty(); ++i) {
    if (c.menu_files[i] != "KTEN8.OVL" || c.menu_titles[i].size() <= 4) continue;
    if (c.menu_titles[i].substr(4) == c.program_title) return c.menu_variants[i];
  }
  return "";
}

// The message file is written by whoever starts KTEN; started any other
// way (the next-program list, a function key) KTEN writes it itself.
void Kten::ensure_message_file() {
  const std::string name = rl::kten_message_file_name();
  int16_t rc = 0;
  screen().file_exists(name, rc);
  if (rc == 0) return;
  const int st = rl::write_kten_message_file(session().drives, name);
  if (st != 0) throw ui::RuntimeError(st, "WRITE " + name);
}

void Kten::open_files() {
  company_ = context().company_code;
  take_hand_off();
  ensure_message_file();
  // The company file first: its "AR" record names the data path and infix
  // of every other file.
  files_.open(session(), ui());
  read_ar_record();
  service_items_on_file_ = !files_.was_empty(services_);
  read_messages();
}

void Kten::read_ar_record() {
  ar_record_ = files_.setup().record;
  const rl::Layout& a = rl::ar_system_layout();
  automatic_ = rl::get_text(ar_record_, a, "auto_numbering") == "Y";
  highest_number_ = rl::get_text(ar_record_, a, "highest_invoice_number");
  restart_number_ = rl::get_text(ar_record_, a, "restart_invoice_number");
  terms_ = rl::read_ar_terms(ar_record_, rl::money_form(context()));
  if (format::trim_right(invoice_number_).empty())
    invoice_number_ = rl::get_text(ar_record_, a, "next_invoice_number");
  last_generated_ = invoice_number_;
}

// The message texts, records 1 to 21 of the direct file.
void Kten::read_messages() {
  for (int n = 1; n < static_cast<int>(messages_.size()); ++n) {
    std::string text;
    messages_[n] = messages_file_.read_direct(n, &text) ? format::trim_right(text) : std::string();
  }
}

std::string Kten::message(int n) const {
  return n >= 1 && n < static_cast<int>(messages_.size()) ? messages_[n] : std::string();
}

// End of the program: the next invoice number goes back into the A/R
// system record; a set label slot restarts KTEN with its message file,
// otherwise the message file is deleted.
void Kten::closing_steps() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  // A number shown but not used goes back to the A/R system record.
  release_invoice_number();
  pass_on = format::trim_right(last_customer_);
  if (!c.handoff_1.empty()) {
    next_file = "KTEN8.OVL";
    return;
  }
  if (!message(21).empty()) show(message(21));
  layer.close_all_files();
  int16_t rc = 0;
  const std::string name = rl::kten_message_file_name();
  screen().file_exists(name, rc);
  if (rc == 0) screen().file_delete(name, rc);
}

// --- record access -----------------------------------------------------------

bool Kten::pick_record(rl::FileHandle& file, const std::string& title,
                       const std::string& placement, int key_pos, int key_len, int rec_pos,
                       int rec_len, const std::string& key_start, std::string* chosen) {
  ui::RecordPickSpec spec =
      ui::RecordPickSpec::standard(title, placement, {key_pos, key_len}, {rec_pos, rec_len});
  spec.key_start = key_start;
  spec.start_key = key_start == ui::kNoKeyRestriction ? format::trim_right(*chosen) : key_start;
  ui::FilePickSource source(file);
  std::optional<std::string> pick = ui::record_pick_list(ui(), source, spec);
  if (!pick) return false;
  *chosen = *pick;
  return true;
}

// --- screen helpers ------------------------------------------------------------

void Kten::show(const std::string& text) { ui().display_screen_string(text); }

void Kten::error_message(const std::string& text) { ui().show_message_and_wait(text); }

}  // namespace kten
}  // namespace desk::programs
