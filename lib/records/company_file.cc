// Reading the company header and module set-up records.
#include "lib/records/company_file.h"

namespace desk::records {
namespace {

CompanyRecord read_keyed(RecordLayer& layer, std::string_view key, std::string message) {
  chain::ChainContext& ctx = layer.context();
  layer.file_slot = 1;
  ctx.index_numbers[1] = 1;
  layer.find_mode = 1;
  layer.key_length = static_cast<int>(key.size());
  ctx.key_texts[1] = std::string(key);
  layer.find();
  CompanyRecord out;
  // Mode 1 answers 105 when it lands on a later key; a 0 on another key
  // cannot happen, but is treated the same way.
  if (layer.status != 0 || ctx.key_texts[1] != key) {
    out.message = std::move(message);
    return out;
  }
  layer.read_record();
  if (layer.status != 0) {
    out.message = std::move(message);
    return out;
  }
  out.found = true;
  out.record = ctx.record_texts[1];
  return out;
}

}  // namespace

CompanyRecord read_company_header(RecordLayer& layer) {
  return read_keyed(layer, kCompanyHeaderKey,
                    "COMPANY FILE HEADER FOR " + layer.context().company_code + " NOT FOUND");
}

CompanyRecord read_setup_record(RecordLayer& layer, std::string_view module_key,
                                std::string_view message_prefix) {
  return read_keyed(layer, module_key,
                    std::string(message_prefix) + layer.context().company_code + " NOT FOUND");
}

}  // namespace desk::records
