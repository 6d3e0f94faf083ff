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

using records::OpenOutcome;
namespace rl = desk::records;

Rcfc::Rcfc() : Program("RCFC", "M4.22") {}

void Rcfc::open_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  company_ = c.company_code;

  // The company file alone first: its "AR" record names the data path and
  // the infix of the other files.
  layer.file_slot = kCompanySlot;
  layer.describe_company_file(rl::kCompanyRecordLength);
  c.index_numbers[kCompanySlot] = 1;
  OpenOutcome out = layer.open_files();
  if (out == OpenOutcome::kFilesMissing) {
    ui().show_message_and_wait(layer.files_missing_message());
    end_program();
  }
  if (out == OpenOutcome::kFailed ||
      (layer.file_slot = kCompanySlot, layer.open_keyed_file()) != OpenOutcome::kOpened) {
    layer.file_slot = kCompanySlot;
    ui().show_message_and_wait(layer.error_in_message());
    end_program();
  }
  read_company_records();
  layer.close_all_files();
  open_data_files();
}

void Rcfc::read_company_records() {
  rl::RecordLayer& layer = records();
  rl::CompanyRecord header = rl::read_company_header(layer);
  if (!header.found) {
    ui().show_message_and_wait(header.message);
    end_program();
  }
  std::string co = header.record;
  co.resize(rl::kCompanyRecordLength, ' ');
  company_name_ = format::trim_left(format::trim_right(rl::get_text(co, rl::company_header, "company_name")));

  rl::CompanyRecord ar = rl::read_setup_record(layer, "AR", "A/R SYSTEM RECORD FOR ");
  if (!ar.found) {
    ui().show_message_and_wait(ar.message);
    end_program();
  }
  std::string rec = ar.record;
  rec.resize(rl::kCompanyRecordLength, ' ');
  const rl::Layout& a = rl::ar_system_layout();
  data_path_ = rl::ar_data_path(rl::get_text(rec, a, "data_path"));
  infix_ = format::trim_right(rl::get_text(rec, a, "file_infix"));
  changes_locked_ = rl::get_text(rec, a, "auto_change_locked") == "N";
  report_always_ = rl::get_text(rec, a, "auto_report_always") == "Y";
  for (int t = 0; t < 5; ++t)
    terms_descriptions_[t] = rl::get_text(rec, a, "terms_description_" + std::to_string(t));
}

void Rcfc::open_data_files() {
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
      {kCustomerSlot, rl::ar_file_name(data_path_, "ARMST", infix_, cc),
       "ACCOUNTS RECEIVABLE MASTER FILE FOR " + cc, rl::kCustomerRecordLength},
      {kAutoSlot, rl::ar_file_name(data_path_, "ARAUTO", cc),
       "AUTOMATIC TRANSACTION FILE FOR " + cc, rl::kAutomaticTransactionRecordLength},
      {kGladSlot, rl::ar_file_name(data_path_, "GLAD", cc), "G/L ACCOUNT FILE FOR " + cc,
       rl::kGlDistributionRecordLength},
      {kTaxSlot, rl::ar_file_name(data_path_, "SITAX", cc), "TAX FILE FOR " + cc,
       rl::kTaxRecordLength},
  };
  for (const File& f : files) {
    layer.file_slot = f.slot;
    layer.describe_file(f.name, f.title, f.length);
    c.index_numbers[f.slot] = 1;
  }
  // Customers, G/L accounts and tax codes must be on file; the automatic
  // transaction file may be empty.
  auto must_have_records = [](int slot) { return slot != kCompanySlot && slot != kAutoSlot; };
  auto empty_or_missing = [&](int slot) {
    ui().show_message_and_wait(c.file_titles[slot] + " NOT FOUND OR EMPTY");
    end_program();
  };
  OpenOutcome out = layer.open_files();
  if (out == OpenOutcome::kFilesMissing) {
    if (must_have_records(layer.file_slot)) empty_or_missing(layer.file_slot);
    if (layer.file_slot == kAutoSlot) file_open_failure_exit(kAutoSlot);
    ui().show_message_and_wait(layer.files_missing_message());
    end_program();
  }
  if (out == OpenOutcome::kFailed) {
    if (layer.file_slot == kAutoSlot) file_open_failure_exit(kAutoSlot);
    ui().show_message_and_wait(layer.error_in_message());
    end_program();
  }
  for (int slot = kCompanySlot; slot <= kTaxSlot; ++slot) {
    layer.file_slot = slot;
    if (layer.open_keyed_file() != OpenOutcome::kOpened) {
      ui().show_message_and_wait(layer.error_in_message());
      end_program();
    }
    const bool empty = layer.status == recfile::kEndBackward;
    if (empty && must_have_records(slot)) empty_or_missing(slot);
  }
  // A full automatic transaction file cannot take the records this
  // program adds.
  if (c.file_full[kAutoSlot] != 0) file_open_failure_exit(kAutoSlot);
}

void Rcfc::closing_steps() {
  // A control report still running (the program is left through the
  // error trap or a full file) gets its end line; a printer fault here is
  // not reported a second time.
  try {
    end_control_report();
  } catch (...) {
    control_report_.reset();
    printer_output_.reset();
  }
}

// --- printing -----------------------------------------------------------------

void Rcfc::PrinterOutput::print_line(std::string_view line) {
  session_.printer.print_line(std::string(line));
}

void Rcfc::end_print_job() { session().printer.end_job(); }

// --- screen helpers ---------------------------------------------------------------

void Rcfc::show(const std::string& text) { ui().display_screen_string(text); }

void Rcfc::show_value(const std::string& text, std::string value) {
  screen().screen_entry(text, ui().key, value);
}

bool Rcfc::is_end_key() { return ui().key == context().selection_key + 8; }

bool Rcfc::is_selection_key() { return ui().key == context().selection_key; }

}  // namespace rcfc
}  // namespace desk::programs
