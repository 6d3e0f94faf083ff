// BVCL start-up (the company header and "AP" record, a transfer left
// pending by a crashed run, the payables files with their create questions)
// and the program's registration.
#include "programs/bvcl/bvcl.h"

#include "lib/format/text.h"
#include "lib/records/company_file.h"
#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/screen/ui.h"
#include "services/dos/drives.h"
#include "services/recfile/recfile.h"

namespace desk::programs {

void register_bvcl(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "BVCL8.OVL";
  info.menu = {{"PAYABLES END OF PERIOD", ""}};
  registry.add(std::move(info), [] { return std::make_unique<bvcl::Bvcl>(); });
}

namespace bvcl {

namespace rl = desk::records;

namespace {
// Capacity of a file made at the operator's request, in 128-byte blocks.
constexpr int kNewFileBlocks = 400;
}  // namespace

Bvcl::Bvcl() : Program("BVCL", "V4.22") {}

void Bvcl::open_files() {
  rl::RecordLayer& layer = records();
  chain::ChainContext& c = context();
  plan_.company = c.company_code;
  plan_.run_date = c.run_date;
  plan_.program_title = title;
  plan_.form_feed = c.form_feed;

  // The company file alone first: its "AP" record names the others.
  layer.file_slot = kCompanySlot;
  layer.describe_company_file(rl::kCompanyRecordLength);
  c.index_numbers[kCompanySlot] = 1;
  rl::OpenOutcome out = layer.open_files();
  if (out == rl::OpenOutcome::kFilesMissing) {
    ui().show_message_and_wait(layer.files_missing_message());
    end_program();
  }
  if (out == rl::OpenOutcome::kFailed ||
      (layer.file_slot = kCompanySlot, layer.open_keyed_file()) != rl::OpenOutcome::kOpened) {
    layer.file_slot = kCompanySlot;
    ui().show_message_and_wait(layer.error_in_message());
    end_program();
  }
  read_company_records();
  layer.close_all_files();

  // A period end that reached its commit point but not the renaming of
  // its transfer file is finished now; an uncommitted one's is removed.
  settle_pending_transfer(session().drives, {plan_.old_path, "A:", "B:"}, plan_.company,
                          plan_.generation);

  const std::string& cc = plan_.company;
  struct File {
    int slot;
    std::string name, title;
    int length;
  };
  const File files[] = {
      {kCompanySlot, "COMPANY.D" + cc, "COMPANY FILE FOR " + cc, rl::kCompanyRecordLength},
      {kMasterSlot, rl::ap_file_name(plan_.old_path, "APMST", plan_.generation, cc),
       "A/P MASTER FILE FOR " + cc, rl::kApMasterRecordLength},
      {kTransactionSlot, rl::ap_file_name(plan_.old_path, "APTRN", plan_.generation, cc),
       "A/P TRANSACTION FILE FOR " + cc, rl::kApTransactionRecordLength},
      {kAutoSlot, rl::ap_file_name(plan_.old_path, "APAUTO", cc), "A/P AUTO INVOICE FILE FOR " + cc,
       rl::kApTransactionRecordLength},
  };
  for (const File& f : files) {
    layer.file_slot = f.slot;
    layer.describe_file(f.name, f.title, f.length);
    c.index_numbers[f.slot] = 1;
  }
  create_if_missing(kMasterSlot, kNewFileBlocks);
  create_if_missing(kTransactionSlot, kNewFileBlocks);
  create_if_missing(kAutoSlot, kNewFileBlocks);
  out = layer.open_files();
  if (out == rl::OpenOutcome::kFilesMissing) {
    ui().show_message_and_wait(layer.files_missing_message());
    end_program();
  }
  if (out == rl::OpenOutcome::kFailed) file_open_failure_exit(layer.file_slot);
  for (const File& f : files) {
    layer.file_slot = f.slot;
    if (layer.open_keyed_file() != rl::OpenOutcome::kOpened) {
      ui().show_message_and_wait(layer.error_in_message());
      end_program();
    }
  }
}

void Bvcl::create_if_missing(int slot, int blocks) {
  chain::ChainContext& c = context();
  const std::string name = c.file_names[slot];
  if (session().drives.exists(name)) return;
  const std::string prefix = c.file_titles[slot].substr(0, c.file_titles[slot].size() - plan_.company.size());
  ui().entry_yes = 0;
  ui().show_three_line_message(prefix + name, "", "DO YOU WANT TO CREATE IT (Y/N)<Y003301>");
  if (ui().key > 1 || !ui().entry_yes) end_program();
  int16_t st = 0;
  session().files.rf_create(name, c.file_titles[slot].substr(0, 22), 128, blocks, c.file_titles[slot], st);
  if (st != 0) {
    ui().show_message_and_wait("UNABLE TO CREATE " + name);
    end_program();
  }
}

void Bvcl::read_company_records() {
  rl::RecordLayer& layer = records();
  rl::CompanyRecord header = rl::read_company_header(layer);
  if (!header.found) {
    ui().show_message_and_wait(header.message);
    end_program();
  }
  std::string co = header.record;
  co.resize(rl::kCompanyRecordLength, ' ');
  const rl::Layout& h = rl::company_header;
  plan_.company_name = format::trim_left(format::trim_right(rl::get_text(co, h, "company_name")));
  const std::string storage = rl::get_text(co, h, "transfer_storage");
  plan_.transfer_on_diskettes = storage != "H";
  plan_.transfer_drive = storage == "F" ? 'A' : 'B';
  plan_.six_digit_accounts = rl::get_text(co, h, "account_length") == "6";

  rl::CompanyRecord ap = rl::read_setup_record(layer, "AP", "A/P SYSTEM RECORD FOR ");
  if (!ap.found) {
    ui().show_message_and_wait(ap.message);
    end_program();
  }
  std::string r = ap.record;
  r.resize(rl::kCompanyRecordLength, ' ');
  const rl::Layout& a = rl::ap_system_layout();
  plan_.old_path = format::up_to_blank(rl::get_text(r, a, "data_path"));
  plan_.new_path = plan_.old_path;
  plan_.generation = rl::get_text(r, a, "generation");
  plan_.posting = rl::get_text(r, a, "gl_posting") != "N";
  plan_.accounts.discount = rl::get_text(r, a, "discount_account");
  for (int k = 1; k <= rl::kApAccounts; ++k) {
    plan_.accounts.payables[static_cast<size_t>(k)] = rl::get_text(r, a, rl::ap_payables_account_field(k));
    plan_.accounts.cash[static_cast<size_t>(k)] = rl::get_text(r, a, rl::ap_cash_account_field(k));
  }
  // Two blanks: no period has been closed yet.
  const rl::FieldDef& last = a.field("last_period_end");
  has_last_period_ = r.substr(static_cast<size_t>(last.position - 1), 2) != "  ";
  last_period_day_ = has_last_period_ ? rl::get_date(r, last) : 0;
  const rl::MoneyForm form = rl::money_form(context());
  auto count = [&](const char* field) {
    return static_cast<int>(rl::get_money_cents(r, a.field(field), form) / 100);
  };
  plan_.master_count = count("master_count");
  plan_.transaction_count = count("transaction_count");
  plan_.distribution_count = count("distribution_count");
}

bool Bvcl::is_end_key() { return ui().key == context().selection_key + 8; }

}  // namespace bvcl
}  // namespace desk::programs
