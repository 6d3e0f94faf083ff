// The menu's hand-off to the programs it starts.
#include "programs/desk/handoff.h"

#include "programs/desk/company_lookup.h"
#include "lib/records/kten_message_file.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layout.h"
#include "lib/screen/errors.h"
#include "services/recfile/recfile.h"

namespace desk::programs {
namespace {

void check(int16_t st, const char* what) {
  if (st != 0) throw ui::RuntimeError(st, std::string(what) + " " + records::kten_message_file_name());
}

// The A/R system record's next invoice number, or "" when the company file
// or the record cannot be read.
std::string next_invoice_number(chain::Session& session) {
  std::optional<std::string> ar = read_company_record(session, "AR");
  if (!ar) return "";
  return records::get_text(*ar, records::ar_system_layout().field("next_invoice_number"));
}

}  // namespace

std::vector<std::string> kten_messages() { return records::kten_messages(); }

void write_kten_message_file(chain::Session& session) {
  const std::string name = records::kten_message_file_name();
  check(static_cast<int16_t>(records::write_kten_message_file(session.drives, name)), "WRITE");
}

void prepare_kten(chain::Session& session, int entry) {
  chain::ChainContext& c = session.context;
  c.handoff_1 = c.menu_variants[entry].empty() ? "INVOICE" : c.menu_variants[entry];
  c.handoff_2 = next_invoice_number(session);
  c.handoff_3 = c.run_date;
  write_kten_message_file(session);
}

}  // namespace desk::programs
