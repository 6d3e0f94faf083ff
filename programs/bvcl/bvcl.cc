// BVCL start-up (the company header and "AP" record, a transfer left
// pending by a crashed run, the payables files with their create questions)
// and the program's registration.
#include "programs/bvcl/bvcl.h"

#include "lib/format/text.h"
#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/screen/ui.h"
#include "programs/bvcl/register_report.h"
#include "services/dos/drives.h"
#include "services/recfile/recfile.h"

namespace desk::programs {

// The registry receives the overlay name, the menu text and a factory, so no Bvcl exists until the
// factory is called, and each call makes a fresh one.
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
  chain::ChainContext& c = context();
  plan_.company = c.company_code;
  plan_.run_date = c.run_date;
  plan_.program_title = title;
  files_.open(session(), ui());
  // Must come before the pending transfer is settled: it fills in old_path and generation, which
  // decide where to look and which pending file counts as committed.
  read_company_records();
  // A period end that reached its commit point but not the renaming of
  // its transfer file is finished now; an uncommitted one's is removed.
  settle_pending_transfer(session().drives, {plan_.old_path, "A:", "B:"}, plan_.company,
                          plan_.generation);
  master_ = create_if_missing(declared_master_, master_spec_);
  transactions_ = create_if_missing(declared_transactions_, transaction_spec_);
  autos_ = create_if_missing(declared_autos_, auto_spec_);
}

// Returns the declared handle when it is open, otherwise the handle of the newly made file, which
// is why master_, transactions_ and autos_ are pointers set from the result.
rl::FileHandle* Bvcl::create_if_missing(rl::FileHandle& declared, const chain::FileSpec& spec) {
  if (declared.is_open()) return &declared;
  const std::string name = files_.name_of(declared);
  const std::string title = files_.title_of(declared);
  // The title ends in the company code, so cutting off that length leaves the wording for the
  // prompt: "A/P MASTER FILE FOR 01" with company "01" gives "A/P MASTER FILE FOR ", and the file
  // name follows it.
  const std::string prefix = title.substr(0, title.size() - plan_.company.size());
  ui().entry_yes = 0;
  ui().show_three_line_message(prefix + name, "", "DO YOU WANT TO CREATE IT (Y/N)<Y003301>");
  // A special key counts as a refusal, like N. The code below relies on end_program() not
  // returning, or the file would be created anyway.
  if (ui().key_result().special() || !ui().entry_yes) end_program();
  int16_t st = 0;
  session().files.rf_create(name, title.substr(0, 22), 128, kNewFileBlocks, title, st);
  if (st != 0) {
    ui().show_message_and_wait("UNABLE TO CREATE " + name);
    end_program();
  }
  chain::FileSpec again = spec;
  again.optional = false;
  return &files_.open_more(again);
}

void Bvcl::read_company_records() {
  std::string co = files_.company_header();
  co.resize(rl::kCompanyRecordLength, ' ');
  const rl::Layout& h = rl::company_header;
  const std::string company_name =
      format::trim_left(format::trim_right(rl::get_text(co, h, "company_name")));
  plan_.register_setup = register_setup(context(), company_name);
  const std::string storage = rl::get_text(co, h, "transfer_storage");
  // "H" sends the transfer file to the new data path. Any other value means diskettes, "F"
  // starting in drive A and the rest in drive B.
  plan_.transfer_on_diskettes = storage != "H";
  plan_.transfer_drive = storage == "F" ? 'A' : 'B';
  plan_.six_digit_accounts = rl::get_text(co, h, "account_length") == "6";

  std::string r = files_.setup().record;
  r.resize(rl::kCompanyRecordLength, ' ');
  const rl::Layout& a = rl::ap_system_layout();
  plan_.old_path = files_.setup().data_path;
  plan_.new_path = plan_.old_path;
  plan_.generation = files_.setup().generation;
  plan_.posting = rl::get_text(r, a, "gl_posting") != "N";
  plan_.accounts.discount = rl::get_text(r, a, "discount_account");
  for (int k = 1; k <= rl::kApAccounts; ++k) {
    plan_.accounts.payables[static_cast<size_t>(k)] = rl::get_text(r, a, rl::ap_payables_account_field(k));
    plan_.accounts.cash[static_cast<size_t>(k)] = rl::get_text(r, a, rl::ap_cash_account_field(k));
  }
  // Two blanks: no period has been closed yet.
  const rl::FieldDef& last = a.field("last_period_end");
  // Layout positions count from one and substr from zero, hence the minus one. A blank date is not
  // passed to get_date; the day is then 0.
  has_last_period_ = r.substr(static_cast<size_t>(last.position - 1), 2) != "  ";
  last_period_day_ = has_last_period_ ? rl::get_date(r, last) : 0;
  const rl::MoneyForm form = rl::money_form(context());
  auto count = [&](const char* field) {
    // The counts are stored as money fields, so 1250.00 is read as 125000 cents and divided back
    // to 1250.
    return static_cast<int>(rl::get_money_cents(r, a.field(field), form) / 100);
  };
  plan_.master_count = count("master_count");
  plan_.transaction_count = count("transaction_count");
  plan_.distribution_count = count("distribution_count");
}

bool Bvcl::is_end_key() { return ui().key == context().selection_key + 8; }

}  // namespace bvcl
}  // namespace desk::programs
