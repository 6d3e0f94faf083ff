// Step 3 of the ledger installation, shared by LDIN and the demo company:
// creating the chart-of-accounts, transaction, budget and department files
// at their planned sizes, filling the chart and the departments, then the
// "GL" and "G2" records and the installed flag, all or nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"

namespace desk::records { class RecordLayer; }
namespace desk::dos { class Drives; }

namespace desk::programs::ldin {

// Where the chart of accounts comes from.
enum class ChartSource {
  kCopy,      // another company's chart (its accounts, amounts cleared)
  kStandard,  // the standard chart "STDCOA."
  kEmpty,     // no accounts
};

// The shipped files, read from the current directory.
inline constexpr const char* kStandardChartFile = "STDCOA.";
inline constexpr const char* kStandardDepartmentFile = "STDDPT.DAT";

struct InstallPlan {
  std::string company;            // the company being installed
  std::string created_date;       // MM/DD/YY, for the files' header titles
  ledger::GlSetup setup;          // data path, generation and the three counts
  ledger::GlRanges ranges;
  ChartSource source = ChartSource::kEmpty;
  std::string copy_master_file;   // kCopy: the other company's chart file
  // false: the file exists and the operator kept it; it is left as it is.
  bool make_master = true;
  bool make_transactions = true;
  bool make_budget = true;
};

// The files in the order they are made; progress reports each one.
enum class InstallFile { kMaster, kTransactions, kBudget, kDepartments };

struct InstallResult {
  bool installed = false;
  // Not installed: the message to show ("OUT OF SPACE WHILE CREATING G/L
  // MASTER FILE", "OUT OF SPACE CREATING G/L MASTER FILE", ...).
  std::string message;
  // The department file was made empty because "STDDPT.DAT" is missing.
  bool standard_departments_missing = false;
  int accounts_filled = 0;
};

// Called before each file is made (for the progress lines).
using InstallProgress = std::function<void(InstallFile)>;

// Runs the installation. The record layer's open files are closed first
// and every file it opens is closed again before it returns.
//
// Ordering, so that an interruption at any point leaves the company either
// installed or not, never half:
//   1. Each file is created and filled under a temporary name (stem +
//      ".$" + company), synced and closed. Nothing under a real name has
//      changed yet; an out-of-space failure removes the temporary file and
//      ends here.
//   2. Each temporary file is renamed over its real name (atomic, directory
//      synced). A crash between two renames leaves complete files under
//      their real names and the ledger not installed.
//   3. One group on the company file adds or rewrites "GL" and "G2" and
//      sets the installed flag: all three are durable together or not at
//      all.
// The department file is made only when it does not exist yet (LDIN's
// second step may have made it), from "STDDPT.DAT" when that is present.
InstallResult install_ledger(records::RecordLayer& layer, dos::Drives& drives,
                             const InstallPlan& plan, const InstallProgress& progress = {});

// The temporary name a whole-written ledger file is made under.
std::string temporary_name(const std::string& real_name);

// The department file GLDPT.D made alone (LDIN's department screen), from
// "STDDPT.DAT" when present. false with *message when it could not be made.
bool create_department_file(records::RecordLayer& layer, dos::Drives& drives,
                            const ledger::GlSetup& setup, const std::string& company,
                            const std::string& created_date, bool* standard_missing,
                            std::string* message);

// A text file of the data root read whole; false when it does not exist
// or cannot be read.
bool read_data_file(dos::Drives& drives, const std::string& name, std::string* text);
// Its quoted comma-separated lines, each as its values' texts.
std::vector<std::vector<std::string>> quoted_lines(const std::string& text);

// The standard files read as records; false when the file is missing.
// Lines that are not well-formed accounts or departments are skipped.
bool read_standard_chart(dos::Drives& drives, std::vector<ledger::GlAccount>* accounts);
bool read_standard_departments(dos::Drives& drives, std::vector<ledger::GlDepartment>* departments);
// How many accounts the standard chart and a company's chart file hold
// (0 when the file cannot be read).
int standard_chart_accounts(dos::Drives& drives);
int count_accounts(records::RecordLayer& layer, const std::string& master_file);

}  // namespace desk::programs::ldin
