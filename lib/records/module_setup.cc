// The module table and the set-up record's shared fields.
#include "lib/records/module_setup.h"

#include <cstdio>

#include "lib/records/layouts/company_layouts.h"

namespace desk::records {

// Holds the table of modules and turns a module's set-up record into the names of its data files.
// Parsing pads the record, then cuts the data path and generation out of it; the file-name methods
// later join these with a stem and company code. The table is searched by module code, also when
// the message for a missing set-up record is put together.
const std::vector<ModuleInfo>& modules() {
  static const std::vector<ModuleInfo> kModules = {
      {"GL", "GENERAL LEDGER", 106, "G/L SYSTEM RECORD FOR ", " NOT FOUND"},
      {"AP", "ACCOUNTS PAYABLE", 107, "A/P SYSTEM RECORD FOR ", " NOT FOUND"},
      {"AR", "ACCTS REC./INVOICING", 108, "A/R SYSTEM RECORD FOR ", " NOT FOUND"},
      {"IN", "INVENTORY", 110, "INVENTORY SYSTEM RECORD FOR ", " NOT FOUND"},
      {"PR", "PAYROLL", 111, "P/R SYSTEM RECORD FOR ", " NOT FOUND"},
      // The fixed-asset programs name no company in this message.
      {"FA", "FIXED ASSETS", 112, "FIXED ASSETS SYSTEM RECORD NOT FOUND ", ""},
      {"JC", "JOB COST", 113, "J/C SYSTEM RECORD FOR ", " NOT FOUND"},
      {"P2", "PAYROLL", 111, "P/R SYSTEM RECORD 2 FOR ", " NOT FOUND"},
  };
  return kModules;
}

// Returns a pointer into the static table, or null for an unknown code, which callers must check.
// Codes must match exactly, and "P2" has its own row beside "PR".
const ModuleInfo* find_module(std::string_view code) {
  for (const ModuleInfo& m : modules())
    if (m.code == code) return &m;
  return nullptr;
}

// Without a blank, find gives npos and the whole field is kept; a leading blank gives an empty
// path.
std::string data_path_of(std::string_view path_field) {
  return std::string(path_field.substr(0, path_field.find(' ')));
}

std::string data_file_name(std::string_view data_path, std::string_view stem,
                           std::string_view generation, std::string_view company_code) {
  return std::string(data_path) + std::string(stem) + std::string(generation) + ".D" +
         std::string(company_code);
}

ModuleSetup parse_module_setup(std::string_view module_code, std::string_view record) {
  ModuleSetup s;
  s.module = std::string(module_code);
  s.record = std::string(record);
  // Padding comes before the cuts below, since substr throws when its start lies past the end of a
  // short record. Longer records are kept whole.
  if (s.record.size() < static_cast<size_t>(kCompanyRecordLength))
    s.record.resize(kCompanyRecordLength, ' ');
  s.data_path = data_path_of(
      std::string_view(s.record).substr(kSetupDataPathPosition - 1, kSetupDataPathLength));
  s.generation = s.record.substr(kSetupGenerationPosition - 1, kSetupGenerationLength);
  return s;
}

// Offset 0 returns the stored text untouched, blanks included. Otherwise the digits are read as a
// number, skipping other characters, so a blank generation counts as 0 and offset 1 gives "001".
std::string ModuleSetup::generation_text(int generation_offset) const {
  if (generation_offset == 0) return generation;
  int n = 0;
  for (char c : generation)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  // The remainder of a negative number is negative in C++, hence the added 1000: "000" with offset
  // -1 gives 999, and "999" with offset 1 gives "000".
  n = ((n + generation_offset) % 1000 + 1000) % 1000;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

std::string ModuleSetup::file_name(std::string_view stem, std::string_view company_code) const {
  return data_file_name(data_path, stem, "", company_code);
}

std::string ModuleSetup::generation_file_name(std::string_view stem,
                                              std::string_view company_code,
                                              int generation_offset) const {
  // The generation as the record holds it, trailing blanks dropped (a
  // record without one gives the plain name).
  std::string g = generation_text(generation_offset);
  while (!g.empty() && g.back() == ' ') g.pop_back();
  return data_file_name(data_path, stem, g, company_code);
}

std::string setup_missing_message(std::string_view module_code, std::string_view company_code) {
  const ModuleInfo* m = find_module(module_code);
  if (m == nullptr)
    return std::string(module_code) + " SYSTEM RECORD FOR " + std::string(company_code) + " NOT FOUND";
  // An empty suffix marks a message that leaves out the company code.
  if (m->missing_suffix.empty()) return std::string(m->missing_prefix);
  return std::string(m->missing_prefix) + std::string(company_code) + std::string(m->missing_suffix);
}

}  // namespace desk::records
