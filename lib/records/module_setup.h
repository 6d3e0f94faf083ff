// Module set-up records of the company file and the data file names built
// from them. Every module keeps its record under its two-letter code; the
// record's positions 3-32 hold the module's data path and 79-81 its
// three-digit generation (the receivables record calls it the file infix).
//
//   data file name = data path (up to its first blank) + stem
//                    [+ generation] + ".D" + company code
//   e.g. "" + "ARMST" + "001" + ".D" + "01" = "ARMST001.D01"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desk::records {

// A module of the suite: its code, its name in messages, the company
// header position of its installed flag, and the text shown when its
// set-up record is missing (the company code follows `missing_prefix`,
// then `missing_suffix`).
struct ModuleInfo {
  std::string_view code;            // "AR"
  std::string_view name;            // "ACCTS REC./INVOICING"
  int installed_position;           // 108 ("Y" installed, "N" not, "I" inactive)
  std::string_view missing_prefix;  // "A/R SYSTEM RECORD FOR "
  std::string_view missing_suffix;  // " NOT FOUND"
};

// GL, AP, AR, IN, PR, FA, JC (the order of the backup selection), then the
// second payroll record P2.
const std::vector<ModuleInfo>& modules();
// nullptr for an unknown code.
const ModuleInfo* find_module(std::string_view code);

// Positions of the fields every set-up record shares.
inline constexpr int kSetupDataPathPosition = 3;
inline constexpr int kSetupDataPathLength = 30;
inline constexpr int kSetupGenerationPosition = 79;
inline constexpr int kSetupGenerationLength = 3;

// What a program takes from its module's set-up record.
struct ModuleSetup {
  std::string module;      // "AR"
  std::string data_path;   // positions 3-32 up to the first blank ("" when 3 is blank)
  std::string generation;  // positions 79-81 as they stand ("001"; the A/R file infix)
  std::string record;      // the whole record, blank-filled to the company record length

  // A data file of the module: data path + stem + ".D" + company.
  std::string file_name(std::string_view stem, std::string_view company_code) const;
  // A generation file: data path + stem + generation (offset by
  // `generation_offset`, three digits: the next generation is +1) + ".D" + company.
  std::string generation_file_name(std::string_view stem, std::string_view company_code,
                                   int generation_offset = 0) const;
  // The generation offset as three digits ("001" + 1 -> "002"; 999 + 1 -> "000").
  std::string generation_text(int generation_offset = 0) const;
};

// Reads the shared fields of a set-up record.
ModuleSetup parse_module_setup(std::string_view module_code, std::string_view record);

// The message for a missing set-up record of the module, e.g.
// "A/R SYSTEM RECORD FOR 01 NOT FOUND".
std::string setup_missing_message(std::string_view module_code, std::string_view company_code);

// The data path of a path field: the text up to its first blank.
std::string data_path_of(std::string_view path_field);
// data path + stem + generation + ".D" + company (generation may be "").
std::string data_file_name(std::string_view data_path, std::string_view stem,
                           std::string_view generation, std::string_view company_code);

}  // namespace desk::records
