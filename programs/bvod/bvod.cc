// BVOD start-up (company header, "AP" record, the master and transaction
// files of the current generation), closing steps and registration.
#include "programs/bvod/bvod.h"

#include "lib/format/text.h"
#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/company_layouts.h"

namespace desk::programs {

void register_bvod(chain::Registry& registry) {
  chain::ProgramInfo info;
  info.file_name = "BVOD8.OVL";
  info.menu = {{"PAYABLES AGING REPORT", ""}};
  registry.add(std::move(info), [] { return std::make_unique<bvod::Bvod>(); });
}

namespace bvod {

namespace rl = desk::records;

Bvod::Bvod() : Program("BVOD", "V4.03") {}

void Bvod::open_files() {
  files_.open(session(), ui());
  company_name_ = format::trim_left(
      format::trim_right(rl::get_text(files_.company_header(), rl::company_header, "company_name")));
  const std::string& ap = files_.setup().record;
  for (int k = 1; k <= rl::kApAccounts; ++k)
    accounts_[static_cast<size_t>(k)] = rl::get_text(ap, rl::ap_system_layout(), rl::ap_payables_account_field(k));
}

void Bvod::closing_steps() { finish_report(); }

}  // namespace bvod
}  // namespace desk::programs
