// KTEN start-up (hand-off values, files in their order, the company and A/R
// records, the message file), the end of the program and its registration.
#include "programs/kten/kten.h"

#include <memory>

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "lib/screen/record_pick_list.h"
#include "lib/screen/ui.h"
#include "services/screen/dates.h"
#include "services/screen/screen_service.h"

namespace desk::programs {

void register_kten(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "KTEN8.OVL";
  info.menu = {{"SERVICE INVOICE ENTRY", "INVOICE"}, {"SERVICE CREDIT MEMO ENTRY", "CREDIT MEMO"}};
  registry.add(std::move(info), [] { return std::make_unique<kten::Kten>(); });
}

namespace kten {

using records::OpenOutcome;
namespace rl = desk::records;

Kten::Kten() : Program("KTEN", "V4.22") {}

// The hand-off slots are read once and cleared: document label, starting
// invoice number, processing date. A restart after a full file finds only
// the label ("I" or "A"); the number then comes from the A/R system record
// and the date is the run date.
void Kten::take_hand_off() {
  chain::ChainContext& c = context();
  label_ = c.handoff_1;
  if (label_.empty()) label_ = "INVOICE";
  letter_ = label_[0];
  invoice_number_ = c.handoff_2;
  std::optional<int32_t> day = screen::date_text_to_days(format::trim_right(c.handoff_3));
  processing_day_ = day ? static_cast<uint16_t>(*day) : c.run_day;
  c.handoff_1.clear();
  c.handoff_2.clear();
  c.handoff_3.clear();
}

void Kten::open_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  company_ = c.company_code;
  take_hand_off();

  // The company file first: its "AR" record names the data path and infix
  // of every other file.
  layer.file_slot = kCompanySlot;
  layer.describe_company_file(rl::kCompanyRecordLength);
  c.index_numbers[kCompanySlot] = 1;
  OpenOutcome out = layer.open_files();
  if (out == OpenOutcome::kFilesMissing) {
    ui().show_message_and_wait(layer.files_missing_message());
    end_program();
  }
  if (out == OpenOutcome::kFailed || (layer.file_slot = kCompanySlot, layer.open_keyed_file()) !=
                                         OpenOutcome::kOpened) {
    layer.file_slot = kCompanySlot;
    ui().show_message_and_wait(layer.error_in_message());
    end_program();
  }
  read_company_records();
  layer.close_all_files();
  open_invoice_files();
}

void Kten::read_company_records() {
  rl::RecordLayer& layer = records();
  rl::CompanyRecord header = rl::read_company_header(layer);
  if (!header.found) {
    ui().show_message_and_wait(header.message);
    end_program();
  }
  rl::CompanyRecord ar = rl::read_setup_record(layer, "AR", "A/R SYSTEM RECORD FOR ");
  if (!ar.found) {
    ui().show_message_and_wait(ar.message);
    end_program();
  }
  ar_record_ = ar.record;
  ar_record_.resize(rl::kCompanyRecordLength, ' ');
  const rl::Layout& a = rl::ar_system_layout();
  data_path_ = rl::ar_data_path(rl::get_text(ar_record_, a, "data_path"));
  infix_ = format::trim_right(rl::get_text(ar_record_, a, "file_infix"));
  automatic_ = rl::get_text(ar_record_, a, "auto_numbering") == "Y";
  highest_number_ = rl::get_text(ar_record_, a, "highest_invoice_number");
  restart_number_ = rl::get_text(ar_record_, a, "restart_invoice_number");
  const rl::MoneyForm form = rl::money_form(context());
  for (int t = 0; t < 5; ++t) {
    const std::string n = std::to_string(t);
    terms_[t].description = rl::get_text(ar_record_, a, "terms_description_" + n);
    terms_[t].discount_percent = rl::get_money(ar_record_, a, "discount_percent_" + n, form);
    terms_[t].first_day = static_cast<int>(number_of(rl::get_text(ar_record_, a, "first_day_" + n)));
    terms_[t].second_day = static_cast<int>(number_of(rl::get_text(ar_record_, a, "second_day_" + n)));
  }
  if (format::trim_right(invoice_number_).empty())
    invoice_number_ = rl::get_text(ar_record_, a, "next_invoice_number");
  last_generated_ = invoice_number_;
}

void Kten::open_invoice_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  struct File {
    int slot;
    std::string name, title;
    int length;
  };
  const std::string& cc = company_;
  const File files[] = {
      {kCompanySlot, "COMPANY.D" + cc, "COMPANY FILE FOR " + cc, rl::kCompanyRecordLength},
      {kTaxSlot, rl::ar_file_name(data_path_, "SITAX", cc), "TAX FILE FOR " + cc,
       rl::kTaxRecordLength},
      {kGladSlot, rl::ar_file_name(data_path_, "GLAD", cc), "GLAD FILE FOR " + cc,
       rl::kGlDistributionRecordLength},
      {kCustomerSlot, rl::ar_file_name(data_path_, "ARMST", infix_, cc),
       "ACCOUNTS RECEIVABLE MASTER FILE FOR " + cc, rl::kCustomerRecordLength},
      {kTransactionSlot, rl::ar_file_name(data_path_, "ARTRN", infix_, cc),
       "ACCOUNTS RECEIVABLE TRANSACTION FILE FOR " + cc, rl::kArTransactionRecordLength},
      {kInvoiceSlot, rl::ar_file_name(data_path_, "SITSF", cc), "INVOICE FILE FOR " + cc,
       rl::kInvoiceRecordLength},
      {kServiceSlot, rl::ar_file_name(data_path_, "SISVC", cc), "SERVICE FILE FOR " + cc,
       rl::kServiceRecordLength},
      {kMessageSlot, std::string(rl::kKtenMessageFileName), std::string(rl::kKtenMessageFileName),
       rl::kKtenMessageRecordLength},
  };
  for (const File& f : files) {
    layer.file_slot = f.slot;
    layer.describe_file(f.name, f.title, f.length);
    c.index_numbers[f.slot] = 1;
  }
  auto empty_or_missing = [&](int slot) {
    ui().show_message_and_wait(c.file_titles[slot] + " NOT FOUND OR EMPTY");
    end_program();
  };
  OpenOutcome out = layer.open_files();
  if (out == OpenOutcome::kFilesMissing) {
    if (layer.file_slot >= kTaxSlot && layer.file_slot <= kCustomerSlot)
      empty_or_missing(layer.file_slot);
    ui().show_message_and_wait(layer.files_missing_message());
    end_program();
  }
  if (out == OpenOutcome::kFailed) {
    ui().show_message_and_wait(layer.error_in_message());
    end_program();
  }
  for (int slot = kCompanySlot; slot <= kServiceSlot; ++slot) {
    layer.file_slot = slot;
    if (layer.open_keyed_file() != OpenOutcome::kOpened) {
      ui().show_message_and_wait(layer.error_in_message());
      end_program();
    }
    const bool empty = layer.status == recfile::kEndBackward;
    if (empty && slot >= kTaxSlot && slot <= kCustomerSlot) empty_or_missing(slot);
    if (slot == kServiceSlot) service_items_on_file_ = !empty;
  }
  // The message texts, records 1 to 21 of the direct file.
  layer.file_slot = kMessageSlot;
  layer.direct_length = rl::kKtenMessageRecordLength;
  for (int n = 1; n < static_cast<int>(messages_.size()); ++n) {
    layer.direct_numbers[kMessageSlot] = n;
    layer.direct_read();
    messages_[n] = layer.status == 0 ? format::trim_right(layer.record_text()) : std::string();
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
  if (layer.service().in_group()) layer.rollback_group();
  const bool company_open = c.file_handles[kCompanySlot] != 0 && !ar_record_.empty();
  if (automatic_ && company_open) {
    if (find_exact(kCompanySlot, "AR", 2)) {
      std::string record = read_found(kCompanySlot);
      record.resize(rl::kCompanyRecordLength, ' ');
      rl::set_text(record, rl::ar_system_layout(), "next_invoice_number",
                   format::pad_right(invoice_number_, 6));
      write_found(kCompanySlot, record);
    }
  }
  pass_on = format::trim_right(last_customer_);
  if (!c.handoff_1.empty()) {
    next_file = "KTEN8.OVL";
    return;
  }
  if (!message(21).empty()) show(message(21));
  layer.close_all_files();
  int16_t rc = 0;
  const std::string name(rl::kKtenMessageFileName);
  screen().file_exists(name, rc);
  if (rc == 0) screen().file_delete(name, rc);
}

// --- record access -----------------------------------------------------------

bool Kten::pick_record(int slot, int key_length, const std::string& title,
                       const std::string& placement, int key_pos, int key_len, int rec_pos,
                       int rec_len, const std::string& key_start, std::string* chosen) {
  ui::RecordPickSpec spec =
      ui::RecordPickSpec::standard(title, placement, {key_pos, key_len}, {rec_pos, rec_len});
  spec.key_start = key_start;
  spec.start_key = key_start == ui::kNoKeyRestriction ? format::trim_right(*chosen) : key_start;
  ui::SlotPickSource source(records(), slot, key_length);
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
