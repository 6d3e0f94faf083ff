// The modules a data backup covers, in the order of the selection screen:
// names, codes, header flags, the files that must exist before a backup and
// the file patterns handed to the backup program; file names built from a
// module's data path, generation and the company code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desk::backup {

// A file that must exist before a module is backed up.
struct RequiredFile {
  std::string_view stem;   // "GLMST"
  bool generation;         // the generation number follows the stem
  std::string_view title;  // "CHART OF ACCOUNTS FILE", used in messages
  bool invoicing = false;  // only with the invoicing flag (receivables)
};

// A pattern handed to the backup program: data path + text with "{g}" (the
// generation) and "{c}" (the company code) filled in.
struct FilePattern {
  std::string_view text;       // "GL???{g}.D{c}"
  bool only_if_exists = false;  // tested with file_exists first
};

struct BackupModule {
  std::string_view name;          // "GENERAL LEDGER", used in messages
  std::string_view code;          // "GL"
  std::string_view header_field;  // the company header's installation flag
  int screen_row;                 // row of its yes/no field
  bool shows_generation;          // "GEN #" in the ready window
  std::vector<RequiredFile> required;
  std::vector<FilePattern> patterns;
  // Key of the module's second set-up record, restored with the first when
  // the old company file holds it; "" when the module has none.
  std::string_view second_key;
};

// The seven modules, numbered 1-7 in this order: GL, AP, AR, IN, PR, FA, JC.
const std::vector<BackupModule>& backup_modules();
// The module with this code; nullptr when none.
const BackupModule* find_backup_module(std::string_view code);

// The company header's invoicing flag: "Y" adds the invoicing files to the
// receivables backup.
inline constexpr std::string_view kInvoicingField = "invoicing_installed";

// Data path + stem (+ generation) + ".D" + company code.
std::string required_file_name(const RequiredFile& file, std::string_view data_path,
                               std::string_view generation, std::string_view company);
// The files of a module that must exist, in table order.
std::vector<const RequiredFile*> required_files(const BackupModule& module, bool invoicing);
// Data path + the pattern with generation and company code filled in.
std::string pattern_text(const FilePattern& pattern, std::string_view data_path,
                         std::string_view generation, std::string_view company);
// The module's copy of the company file: code + "COMP.D" + company code.
std::string company_copy_name(const BackupModule& module, std::string_view company);
// The module's copy of its password hashes: code + "PASS.D" + company code.
std::string password_copy_name(const BackupModule& module, std::string_view company);

}  // namespace desk::backup
