// HXNW start-up (company file, "CO", "FA", data directory), its closing
// steps and the program's registration.
#include "programs/hxnw/hxnw.h"

#include "lib/format/text.h"
#include "lib/records/errors.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/fa_layouts.h"
#include "services/dos/drives.h"

namespace desk::programs {

void register_hxnw(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "HXNW8.OVL";
  info.menu = {{"MAINTAIN FIXED ASSETS OPTION", ""}};
  registry.add(std::move(info), [] { return std::make_unique<hxnw::Hxnw>(); });
}

namespace hxnw {

namespace rl = desk::records;
namespace fa = desk::fixed_assets;
using fa::SearchMode;

Hxnw::Hxnw() : Program("HXNW", "V4.06") {}

void Hxnw::open_files() {
  access_ = std::make_unique<fa::KeyedAccess>(session().files, session().drives);
  tax_ = std::make_unique<fa::TaxFile>(session().files);
  passwords_ = std::make_unique<security::PasswordStore>(session().drives.env(),
                                                         session().drives.drive_root('C'));
  company_ = context().company_code;
  start_up();
}

void Hxnw::start_up() {
  fa::KeyedAccess& a = *access_;
  a.initialise();
  const std::string company_file = "COMPANY.D" + company_;
  a.open(kCompanyChannel, company_file);
  if (a.error == fa::kFileNotFound || a.error == fa::kNoSignature) {
    ui().show_message_and_wait("COMPANY FILE FOR " + company_ + " NOT FOUND");
    end_program();
  }
  a.require_ordinary("OPEN " + company_file);
  fa::Channel& c = a.channel(kCompanyChannel);

  c.key = "CO";
  a.position(kCompanyChannel, SearchMode::kLookUp);
  if (a.error != 0) {
    a.require_ordinary("POSITION CO");
    ui().show_message_and_wait("COMPANY FILE HEADER FOR " + company_);
    end_program();
  }
  a.fetch(kCompanyChannel);
  a.require_ordinary("FETCH CO");
  std::string co = c.record;
  co.resize(rl::kCompanyRecordLength, ' ');
  company_name_ = format::trim_right(rl::get_text(co, rl::company_header, "company_name"));
  six_digit_accounts_ = rl::get_text(co, rl::company_header, "account_length") == "6";

  c.key = "FA";
  a.position(kCompanyChannel, SearchMode::kLookUp);
  if (a.error != 0) {
    a.require_ordinary("POSITION FA");
    ui().show_message_and_wait("FIXED ASSETS SYSTEM RECORD NOT FOUND ");
    end_program();
  }
  a.fetch(kCompanyChannel);
  a.require_ordinary("FETCH FA");
  fa_record_ = c.record;
  fa_record_.resize(rl::kFaSystemRecordLength, ' ');
  stored_ = read_options(fa_record_);
  a.close(kCompanyChannel);

  // The data directory must be there (a drive alone, "C:", always is).
  std::string dir = stored_.data_path;
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  if (dir.size() > 2 && !session().drives.is_directory(dir)) {
    ui().show_message_and_wait("UNABLE TO FIND DATA FILES ");
    end_program();
  }
}

std::string Hxnw::data_file(const std::string& stem) const {
  return stored_.data_path + stem + ".D" + company_;
}

std::string Hxnw::host_path(const std::string& dos_name) {
  dos::DosPath p;
  dos::IoStatus st = session().drives.resolve(dos_name, &p);
  if (!st.ok()) throw rl::RecordStatusError(fa::kFileNotFound, "RESOLVE " + dos_name, "");
  return p.host;
}

void Hxnw::closing_steps() {
  if (tax_) tax_->close();
  if (access_) {
    for (int ch = 1; ch <= fa::kChannels; ++ch)
      if (access_->channel(ch).open) access_->close(ch);
  }
}

}  // namespace hxnw
}  // namespace desk::programs
