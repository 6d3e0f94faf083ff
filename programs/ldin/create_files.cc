// LDIN step 3: the files that exist already, then the installation with
// its progress lines and its outcome.
#include "lib/format/text.h"
#include "lib/screen/ui.h"
#include "programs/ldin/ldin.h"
#include "services/dos/drives.h"
#include "services/screen/screen_service.h"

namespace desk::programs::ldin {

namespace {

constexpr const char* kExplanation =
    "[CM0301KL]THIS STEP CREATES THE GENERAL LEDGER DATA FILES AND WRITES THE MODULE OPTIONS."
    "[RM0401]FILES THAT EXIST ALREADY ARE REPLACED ONLY WHEN YOU SAY SO.<>";
constexpr const char* kAcceptPrompt = "[M0601KL]ACCEPT (Y/N):[H]<Y001501>";
constexpr const char* kDeletePrompt = "DELETE (Y/N):<Y001401>";

}  // namespace

// 3. Create the data files.
Ldin::Step Ldin::step_create_files() {
  show(kExplanation);
  ui().entry_yes = -1;
  ui().enter_yes_no_field(kAcceptPrompt);
  if (ui().key_result().special() || ui().entry_yes == 0) return Step::kMain;

  // The answers gather in a local plan first. Escaping from any question below drops it before
  // install_ledger runs, so no file has been touched.
  InstallPlan plan;
  plan.company = company_;
  plan.created_date = context().run_date;
  plan.ranges = ranges_;
  plan.source = source_;
  plan.copy_master_file = copy_master_file_;
  // An answer of N does not stop the chain; it only clears that file's make flag. Escape makes
  // keep_existing return false, which skips the remaining questions and leaves the step.
  if (!keep_existing(ledger::master_file_name(setup_, company_), "CHART OF ACCOUNTS FILE FOR COMPANY ",
                     &plan.make_master) ||
      !keep_existing(ledger::transaction_file_name(setup_, company_), "TRANSACTION FILE FOR COMPANY ",
                     &plan.make_transactions) ||
      !keep_existing(ledger::budget_file_name(setup_, company_), "BUDGET FILE FOR COMPANY ",
                     &plan.make_budget))
    return Step::kMain;

  // The passwords go into the plan's copy, so setup_ stays as it was if the installation fails.
  plan.setup = setup_;
  set_passwords(plan.setup);
  const InstallResult result = install_ledger(
      records(), session().drives, plan, [this](InstallFile f) {
        // Each progress line is written at the same screen position, so it replaces the one
        // before.
        switch (f) {
          case InstallFile::kMaster: show("[M1310KLH]CREATING G/L MASTER FILE<>"); break;
          case InstallFile::kTransactions: show("[M1310KLH]CREATING G/L TRANSACTION FILE<>"); break;
          case InstallFile::kBudget: show("[M1310KLH]CREATING G/L BUDGET FILE<>"); break;
          case InstallFile::kDepartments: show("[M1310KLH]CREATING G/L DEPARTMENT FILE<>"); break;
        }
      });
  show("[M1301K]<>");
  // Told apart from the outcome: this message can come before either the failure or the success
  // message.
  if (result.standard_departments_missing) message("DEPARTMENT FILE NOT FOUND");
  if (!result.installed) {
    message(result.message);
    return Step::kMain;
  }
  // Only a finished installation reaches this point; after a failure setup_ and steps_done_ keep
  // their earlier values.
  setup_ = plan.setup;
  steps_done_ = 3;
  message("GENERAL LEDGER INSTALLED FOR COMPANY " + company_);
  return Step::kMain;
}

// An existing file: replaced only when the operator says so. false when
// the operator escaped.
bool Ldin::keep_existing(const std::string& file, const std::string& what, bool* make) {
  *make = true;
  // With no file in the way there is nothing to ask, and *make stays true.
  if (!session().drives.exists(file)) return true;
  // The file holds a ledger: Enter alone keeps it.
  ui().entry_yes = 0;
  ui().show_three_line_message(what + company_ + " ALREADY EXISTS", "", kDeletePrompt);
  // The key is tested before the answer, since entry_yes was preset to 0 and could not tell an
  // escape from a no.
  if (ui().key_result().special()) return false;
  *make = ui().entry_yes != 0;
  // True means the question was answered, even with N; the decision itself is in *make.
  return true;
}

}  // namespace desk::programs::ldin
