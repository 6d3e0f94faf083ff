// LDIN, general ledger installation: three steps chosen from a pick list:
// the disk space the ledger files need, the module options, and creating
// the files with the "GL" and "G2" set-up records.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "lib/chain/program.h"
#include "lib/chain/registry.h"
#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "lib/records/file_handle.h"
#include "lib/records/layouts/gl_layouts.h"
#include "programs/ldin/installation.h"
#include "programs/ldin/sizing.h"

namespace desk::programs {

// Registers "LDIN8.OVL" with the standard files it ships.
void register_ldin(chain::Registry& registry);

namespace ldin {

// The pick list of the three steps; characters 1-2 are set to the next
// step to do.
inline constexpr const char* kMainDescriptor = "01Y00022062014620103< INSTALLATION OPTIONS>";
inline constexpr const char* kStepRows[3] = {
    " CALCULATE DISK SPACE REQUIREMENTS <075>",
    " SET MODULE OPTIONS <075>",
    " CREATE NEW DATA FILES <075>",
};
// The main pick list with "NN" (the next step) in its first two characters.
std::vector<std::string> main_list(int steps_done);

// The worksheet's four items, when "GLTXT.D" + company was read.
struct Worksheet {
  std::string data_path;
  int accounts = 0, budget_accounts = 0, journal_entries = 0;
};
// Parses the worksheet file's text; false when it does not hold four items
// with three counts. A data path that is not one subdirectory name under
// the current directory is dropped (the operator enters it).
bool parse_worksheet(const std::string& text, Worksheet* out);

class Ldin : public chain::Program {
 public:
  Ldin();

 protected:
  std::string banner_head() const override { return "[W06][M0101H]"; }
  void open_files() override;
  void dialogue() override;

 private:
  // --- the main selection (ldin.cc) ---
  enum class Step { kMain, kDiskSpace, kOptions, kCreateFiles, kLeaving, kLeave };
  Step step_main();
  Step step_leaving();

  // --- step 1 (disk_space.cc) ---
  Step step_disk_space();
  bool enter_data_path();
  bool choose_chart_source();
  bool enter_copy_company();
  bool enter_counts();
  bool enter_count(const std::string& text, int record_length, int* count, int minimum = 0);
  bool accept_sizes();

  // --- step 2 (options.cc, departments.cc) ---
  Step step_options();
  bool enter_option_screen();
  bool enter_ranges_screen();
  bool enter_consolidation_screen();
  void department_screen();
  bool open_department_file();
  void maintain_department(const std::string& number);

  // --- step 3 (create_files.cc) ---
  Step step_create_files();
  bool keep_existing(const std::string& file, const std::string& what, bool* make);
  // The passwords typed in step 2 into the password store; the set-up
  // record's fields get the store's marker (blank: no password).
  void set_passwords(ledger::GlSetup& setup);

  // --- helpers (ldin.cc) ---
  void show(const std::string& text);
  void message(const std::string& line);
  bool yes_no(const std::string& line1, const std::string& prompt);
  bool read_company_file(const std::string& company, std::string* gl, std::string* g2,
                         std::string* header, bool* found);

  // --- program-wide state ---
  std::string company_;
  int steps_done_ = 0;   // 0..3: the highest step completed in order
  bool worksheet_read_ = false;
  Worksheet worksheet_;
  ledger::GlSetup setup_;
  ledger::GlRanges ranges_;
  ChartSource source_ = ChartSource::kStandard;
  std::string copy_company_;
  std::string copy_master_file_;
  // Accounts the chosen chart brings: the least number of accounts asked for.
  int chart_accounts_ = 0;
  LedgerSizes sizes_;
  records::FileHandle departments_{&records::gl_department_layout()};
  // Step 2's password entries until step 3 (in memory only), and what the
  // "GL" record's fields held (blank or the store's marker).
  std::string controller_typed_, operator_typed_;
  std::string existing_controller_ = std::string(8, ' '), existing_operator_ = std::string(8, ' ');
};

}  // namespace ldin
}  // namespace desk::programs
