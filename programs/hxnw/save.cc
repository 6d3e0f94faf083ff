// HXNW's save sequence after screen 6: the class file anew, record 1 of the
// tax file again, the passwords into the password store and positions
// 63-100 of the "FA" record; then the start-up steps run again.
#include "lib/records/errors.h"
#include "lib/records/layouts/fa_layouts.h"
#include "lib/screen/ui.h"
#include "lib/security/password_field.h"
#include "programs/hxnw/hxnw.h"

namespace desk::programs::hxnw {

namespace fa = desk::fixed_assets;
using fa::SearchMode;

Hxnw::Step Hxnw::step_save() {
  // 1. The class file, written to a temporary name and renamed.
  dos::IoStatus io = fa::write_class_file(session().drives.env(), host_path(data_file("FACLS")), classes_);
  if (!io.ok()) throw records::RecordStatusError(122, "WRITE " + data_file("FACLS"), "");

  // 2. Record 1 of the tax file again with the nine percentages.
  open_tax_file();
  fa::TaxRates rates = fa::read_tax_rates(tax_->read(records::kFaTaxRatesRecord));
  if (tax_->status != 0) throw records::RecordStatusError(tax_->status, "READ", "FATAX");
  for (int m = fa::kFirstUserMethod; m <= 13; ++m)
    rates.db_percent_of(m) = db_percent_[static_cast<size_t>(m - fa::kFirstUserMethod)];
  std::string rec = rates.record;
  fa::place_tax_rates(rates, &rec);
  tax_->write(records::kFaTaxRatesRecord, rec);
  if (tax_->status != 0) throw records::RecordStatusError(tax_->status, "WRITE", "FATAX");
  tax_->close();

  // 3. The "FA" record, read again just before it is rewritten so that the
  // fields this program does not own keep what another terminal wrote.
  fa::KeyedAccess& a = *access_;
  a.open(kCompanyChannel, "COMPANY.D" + company_);
  a.require_ordinary("OPEN COMPANY.D" + company_);
  fa::Channel& c = a.channel(kCompanyChannel);
  c.key = "FA";
  a.position(kCompanyChannel, SearchMode::kLookUp);
  if (a.error != 0) {
    a.close(kCompanyChannel);
    ui().show_message_and_wait("ERROR CREATING FIXED ASSETS SYSTEM FILE RECORD    ");
    end_program();
  }
  a.fetch(kCompanyChannel);
  a.require_ordinary("FETCH FA");
  std::string record = c.record;
  FaOptions current = read_options(record);
  FaOptions saved = work_;
  // The password store first: the record's marker then always has its hash.
  saved.controller_field =
      security::settle_password_field(*passwords_, {company_, "FA", security::PasswordRole::kController},
                                      current.controller_field, controller_entry_);
  saved.operator_field =
      security::settle_password_field(*passwords_, {company_, "FA", security::PasswordRole::kOperator},
                                      current.operator_field, operator_entry_);
  place_options(saved, &record);
  c.record = record;
  a.rewrite(kCompanyChannel);
  a.require_ordinary("REWRITE FA");
  a.close(kCompanyChannel);
  controller_entry_.assign(controller_entry_.size(), ' ');
  operator_entry_.assign(operator_entry_.size(), ' ');

  // 4. Start-up again, then the main question.
  start_up();
  return Step::kMainQuestion;
}

}  // namespace desk::programs::hxnw
