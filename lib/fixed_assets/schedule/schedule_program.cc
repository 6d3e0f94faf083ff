// The schedules' start-up: the company file and the fixed-asset system
// record, then the asset file, the class table and the tax tables, each
// with its message; and the closing steps.
#include "lib/fixed_assets/schedule/schedule_program.h"

#include "lib/chain/lock_wait.h"
#include "lib/chain/session.h"
#include "lib/records/errors.h"
#include "lib/records/layouts/fa_layouts.h"
#include "lib/screen/ui.h"
#include "services/dos/drives.h"

namespace desk::fixed_assets::schedule {

namespace rl = desk::records;

// Start-up loads what a schedule needs before its dialogue and stops at the first failure, since
// fail shows its message and does not return. The system record is read first because the names of
// the asset, class and tax files are built from its data path. The asset file stays open on its
// channel for the run, while the class table and tax figures are held in memory. closing_steps
// shuts whatever is still open.
ScheduleProgram::ScheduleProgram(std::string code, std::string version, DialogueTexts texts)
    : Program(std::move(code), std::move(version)),
      texts_(std::move(texts)),
      work_index_wait_ms_(chain::kLockWaitMs) {}

ScheduleProgram::~ScheduleProgram() = default;

void ScheduleProgram::fail(const std::string& message) {
  ui().show_message_and_wait(message);
  end_program();
}

std::string ScheduleProgram::data_file(const std::string& stem) const {
  // For company code 01 the stem FAAST gives the data path followed by FAAST.D01.
  return system_.data_path + stem + ".D" + company_;
}

void ScheduleProgram::open_files() {
  access_ = std::make_unique<KeyedAccess>(session().files, session().drives);
  tax_ = std::make_unique<TaxFile>(session().files);
  company_ = context().company_code;
  access_->initialise();
  const StartUp outcome = read_fa_system(*access_, session().drives, company_, &system_);
  if (outcome != StartUp::kRead) fail(start_up_message(outcome, company_));
  open_asset_file();
  read_class_file();
  read_tax_file();
}

void ScheduleProgram::open_asset_file() {
  access_->open(kAssetChannel, data_file("FAAST"));
  // These two outcomes get the schedule's own message; any other status is left to
  // require_ordinary.
  if (access_->error == kFileNotFound || access_->error == kNoSignature) fail(kAssetFileNotFound);
  access_->require_ordinary("OPEN " + data_file("FAAST"));
}

void ScheduleProgram::read_class_file() {
  dos::DosPath p;
  const std::string name = data_file("FACLS");
  if (!session().drives.resolve(name, &p).ok()) fail(texts_.class_file_missing);
  switch (fixed_assets::read_class_file(session().drives.env(), p.host, &classes_)) {
    case ClassFileState::kRead: break;
    // No break is needed after this case or the next, because fail never returns.
    case ClassFileState::kMissing: fail(texts_.class_file_missing);
    case ClassFileState::kDamaged: fail(kClassFileDamaged);
  }
}

void ScheduleProgram::read_tax_file() {
  const std::string name = data_file("FATAX");
  // The existence test runs first, so open is not tried on a missing file.
  if (!access_->exists(name) || !tax_->open(name)) fail(kTaxFileNotFound);
  const std::string rates = tax_->read(rl::kFaTaxRatesRecord);
  if (tax_->status != 0) fail(kTaxFileNotFound);
  const std::string limits = tax_->read(rl::kFaAutoLimitsRecord);
  if (tax_->status != 0) fail(kTaxFileNotFound);
  tax_->close();
  rates_ = read_tax_rates(rates);
  limits_ = read_auto_limits(limits);
}

void ScheduleProgram::closing_steps() {
  // Both pointers stay null until open_files creates them, so a run that ends earlier has nothing
  // to close here.
  if (tax_) tax_->close();
  if (access_) {
    // Channels count from 1. The asset channel may already be closed, as the unattended run closes
    // it itself.
    for (int ch = 1; ch <= kChannels; ++ch)
      if (access_->channel(ch).open) access_->close(ch);
  }
}

}  // namespace desk::fixed_assets::schedule
