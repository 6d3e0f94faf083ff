// The menu's look-ups in the company file.
#include "programs/desk/company_lookup.h"

#include "lib/records/company_file.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/record_layer.h"

namespace desk::programs {

// Borrows the session's shared record layer for one keyed read of the company file, then closes
// the files and puts the error-trap flag back. Failures come out as an empty optional, which the
// name look-up turns into an empty string.
std::optional<std::string> read_company_record(chain::Session& session, std::string_view key) {
  records::RecordLayer& layer = session.records;
  const bool trap = layer.trap_errors;
  layer.trap_errors = false;  // a missing or damaged file is just "not found" here
  std::optional<std::string> out;
  try {
    layer.initialise();
    layer.file_slot = 1;
    layer.describe_company_file();
    if (layer.open_files() == records::OpenOutcome::kOpened) {
      layer.file_slot = 1;
      if (layer.open_keyed_file() == records::OpenOutcome::kOpened) {
        records::CompanyRecord r = records::read_setup_record(layer, key, "");
        if (r.found) out = r.record;
      }
    }
  } catch (...) {
    // Swallowing the exception here lets the close and the flag's restoration below run on failure
    // too.
    out.reset();
  }
  layer.close_all_files();
  layer.trap_errors = trap;
  return out;
}

std::string company_name(chain::Session& session) {
  std::optional<std::string> header = read_company_record(session, "CO");
  if (!header) return "";
  // The field may be padded: "  ACME  " becomes "ACME", and an all-blank name ends as "", the same
  // as no header.
  std::string name = records::get_text(*header, records::company_header.field("company_name"));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  return name;
}

}  // namespace desk::programs
