// The period end's work once the operator has answered: the next
// generation of the master and transaction files, the work file and the
// summary, the register, the transfer file, the copy of APAUTO.D and the
// closing of the period in the A/P system record.
//
// Write ordering (what a crash at any point leaves):
//   1. The next generation's master and transaction files and the work
//      file are created under their own names and filled in one group;
//      the group's commit makes them durable. Until the system record
//      names the new generation no program reads them; a run that dies
//      here leaves them behind, and the next run finds them and asks
//      "ALREADY EXISTS ... DELETE" before making them again.
//   2. The transfer file is written whole under a temporary name
//      ("APGLT" + new generation + ".N" + company) in its location and
//      synced; the old APGLT.D is untouched.
//   3. APAUTO.D is copied to a new location (temporary file, sync, rename,
//      directory sync: Drives::file_copy).
//   4. Commit point: the "AP" record is re-read and rewritten in one group
//      (counter, flag, totals, period ending date, generation, data path).
//      Before this write the old period stands exactly as it was; after it
//      the new one does.
//   5. The temporary transfer file is renamed over APGLT.D and the
//      directory synced; the work file is removed. A crash between 4 and 5
//      is finished by settle_pending_transfer() at the next start: a
//      temporary file whose generation the system record names is renamed
//      into place, any other is an uncommitted run's and is removed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lib/format/report/print_job.h"
#include "lib/records/file_handle.h"
#include "lib/records/layout.h"
#include "lib/records/record_layer.h"
#include "programs/bvcl/period_rules.h"
#include "services/dos/drives.h"

namespace desk::programs::bvcl {

// What the dialogue decided, with what start-up read.
struct PeriodEndPlan {
  std::string company;
  std::string run_date;
  std::string program_title;
  int period_end_day = 0;
  bool end_of_year = false;
  std::string old_path;  // data paths: "" or ending in "\" or ":"
  std::string new_path;
  std::string generation;  // the current one, "001"
  bool detail_report = false;
  bool posting = true;        // the system record does not say "N"
  bool detail_posting = false;
  bool six_digit_accounts = true;
  bool transfer_on_diskettes = false;
  char transfer_drive = 'A';  // the first diskette drive
  ApAccounts accounts;
  int master_count = 0;  // record counts of the system record (sizing)
  int transaction_count = 0;
  int distribution_count = 0;
  report::ReportSetup register_setup;  // the register's page settings
};

// The files the period end reads, open when it starts: the company file,
// the current master and transaction files and APAUTO.D.
struct PeriodFiles {
  records::FileHandle& company;
  records::FileHandle& master;
  records::FileHandle& transactions;
  records::FileHandle& autos;
};

// Opens the files the period end makes (the next generation and the work
// file) after the others, and closes them again, the last opened first.
class ExtraFiles {
 public:
  virtual ~ExtraFiles() = default;
  virtual records::FileHandle& open(const std::string& name, const std::string& title,
                                    const records::Layout& layout) = 0;
  virtual void close(records::FileHandle& file) = 0;
};

// What the period end asks and tells the operator while it runs.
class PeriodEndHost {
 public:
  virtual ~PeriodEndHost() = default;
  // file + " ALREADY EXISTS" / "DO YOU WANT TO DELETE THIS FILE": true to
  // delete it, false (N or ESC) to cancel the run.
  virtual bool delete_existing(const std::string& file) = 0;
  // A progress line (a screen string).
  virtual void progress(const std::string& screen_string) = 0;
  // A message the operator acknowledges.
  virtual void message(const std::string& text) = 0;
  // The transfer file goes on a diskette in `drive`: "INSERT CURRENT G/L
  // TRANSFER FILE DISK INTO DRIVE"; after a full diskette `after_full` is
  // true. false cancels the run.
  virtual bool transfer_disk_ready(char drive, bool after_full) = 0;
  // The register's print job.
  virtual std::unique_ptr<report::PrintJob> print_job(report::ReportSetup setup) = 0;
};

enum class CloseOutcome {
  kClosed,     // the period is closed
  kCancelled,  // the operator cancelled; nothing changed
  kFailed,     // a file could not be made; nothing changed (message says which)
};

struct CloseResult {
  CloseOutcome outcome = CloseOutcome::kFailed;
  std::string message;
  bool transfers = false;  // something was collected and registered
};

// Runs the period end.
CloseResult close_period(records::RecordLayer& layer, PeriodFiles files, ExtraFiles& extra,
                         dos::Drives& drives, const PeriodEndPlan& plan, PeriodEndHost& host);

// The temporary transfer file's name in a location.
std::string pending_transfer_name(const std::string& location, const std::string& generation,
                                  const std::string& company);
// Finishes or drops temporary transfer files left by a crashed run in the
// locations: renamed over APGLT.D when `generation` (the system record's)
// is theirs, removed otherwise.
void settle_pending_transfer(dos::Drives& drives, const std::vector<std::string>& locations,
                             const std::string& company, const std::string& generation);

}  // namespace desk::programs::bvcl
