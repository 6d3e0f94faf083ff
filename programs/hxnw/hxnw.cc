// HXNW start-up (company file, "CO", "FA", data directory), its closing
// steps and the program's registration.
#include "programs/hxnw/hxnw.h"

#include "lib/fixed_assets/system_record.h"
#include "lib/records/errors.h"
#include "lib/records/layout.h"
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

Hxnw::Hxnw() : Program("HXNW", "V4.06") {}

// The order matters: start_up reads through access_ and looks up company_, so both are set before
// it is called.
void Hxnw::open_files() {
  access_ = std::make_unique<fa::KeyedAccess>(session().files, session().drives);
  tax_ = std::make_unique<fa::TaxFile>(session().files);
  passwords_ = std::make_unique<security::PasswordStore>(session().drives.env(),
                                                         session().drives.drive_root('C'));
  company_ = context().company_code;
  start_up();
}

// Runs at opening and again at the end of step_save, so that stored_ and the company fields then
// match the record just rewritten.
void Hxnw::start_up() {
  access_->initialise();
  fa::FaSystem system;
  const fa::StartUp outcome = fa::read_fa_system(*access_, session().drives, company_, &system);
  if (outcome != fa::StartUp::kRead) {
    ui().show_message_and_wait(fa::start_up_message(outcome, company_));
    end_program();
  }
  company_name_ = system.company_name;
  six_digit_accounts_ = system.six_digit_accounts;
  fa_record_ = system.record;
  stored_ = read_options(fa_record_);
}

// No separator is added, so the data path must end with its own. For company "01" the stem "FACLS"
// gives the path followed by "FACLS.D01".
std::string Hxnw::data_file(const std::string& stem) const {
  return stored_.data_path + stem + ".D" + company_;
}

std::string Hxnw::host_path(const std::string& dos_name) {
  dos::DosPath p;
  dos::IoStatus st = session().drives.resolve(dos_name, &p);
  if (!st.ok()) throw rl::RecordStatusError(fa::kFileNotFound, "RESOLVE " + dos_name, "");
  return p.host;
}

// Either pointer is null until open_files has set it, hence the tests. An escape from screen 5 or
// 6 leaves the tax file open, and this closes it.
void Hxnw::closing_steps() {
  if (tax_) tax_->close();
  if (access_) {
    for (int ch = 1; ch <= fa::kChannels; ++ch)
      if (access_->channel(ch).open) access_->close(ch);
  }
}

}  // namespace hxnw
}  // namespace desk::programs
