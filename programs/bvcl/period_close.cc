// The period end's files, summary, register, transfer and closing, in the
// order the head comment of period_close.h argues for.
#include "programs/bvcl/period_close.h"

#include <algorithm>
#include <optional>

#include "lib/format/text.h"
#include "lib/records/ap_transaction.h"
#include "lib/records/cursor.h"
#include "lib/records/errors.h"
#include "lib/records/layout_records.h"
#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/posting_group.h"
#include "lib/records/terminal_files.h"
#include "programs/bvcl/new_location.h"
#include "programs/bvcl/register_report.h"
#include "programs/bvcl/transfer_records.h"
#include "services/dos/host_path.h"
#include "services/recfile/recfile.h"

namespace desk::programs::bvcl {

namespace rl = desk::records;

namespace {

// Bytes per record of the new files: the master and transaction figures of
// the system record's sizing, and a work-file record with its key.
constexpr int kMasterBytesPerRecord = 277;
constexpr int kTransactionBytesPerRecord = 323;
constexpr int kWorkBytesPerRecord = 64;
// Added to every new file, so that even one sized for no records gets 16 blocks.
constexpr int kSpareBlocks = 16;

constexpr const char* kInvalidPayables = "INVALID PAYABLES ACCOUNT NUMBER";
constexpr const char* kInvalidCash = "INVALID CASH ACCOUNT NUMBER";
constexpr const char* kClosedMeanwhile = "PERIOD CLOSED MEANWHILE ON ANOTHER TERMINAL - NOTHING CHANGED";

// Rounds the bytes up to whole 128-byte blocks and adds the spare: 100 master records of 277 bytes
// are 27700 bytes, 217 blocks, so 233 in all. The product is taken in 64 bits so that a large
// count cannot overflow an int.
int blocks_for(int records, int bytes_each) {
  return static_cast<int>((static_cast<int64_t>(records) * bytes_each + 127) / 128) + kSpareBlocks;
}

// Returns an empty string when the name cannot be resolved; callers test for that before touching
// the host file system.
std::string host_of(dos::Drives& drives, const std::string& name) {
  dos::DosPath p;
  return drives.resolve(name, &p).ok() ? p.host : std::string();
}

// Syncs the directory holding the file, so that a newly created name survives a crash and not only
// the file's contents.
void sync_parent(dos::Drives& drives, const std::string& name) {
  const std::string host = host_of(drives, name);
  if (!host.empty()) drives.env().sync_directory(dos::parent_path(host));
}

// Removes a file and the side files a crashed run may have left beside it.
void remove_with_side_files(dos::Drives& drives, const std::string& name) {
  // The side names are the host path plus a suffix, so the path is resolved first. Results of the
  // deletes are ignored, because the file may well not exist.
  const std::string host = host_of(drives, name);
  drives.file_delete(name);
  if (!host.empty()) {
    for (const char* side : {"-wal", "-wal-stale", "-new"}) drives.env().remove(host + side);
  }
}

// The state of one period end. It keeps references to the caller's layer, plan and host, which
// must outlive it, and run() is meant to be called once, since totals_ and pending_ are not reset.
class PeriodClose {
 public:
  PeriodClose(rl::RecordLayer& layer, PeriodFiles files, ExtraFiles& extra, dos::Drives& drives,
              const PeriodEndPlan& plan, PeriodEndHost& host)
      : layer_(layer), files_(files), extra_(extra), drives_(drives), plan_(plan), host_(host) {
    const std::string& cc = plan.company;
    next_ = next_generation(plan.generation);
    // The auto invoice file has no generation in its name, so with an unchanged path old_auto_ and
    // new_auto_ are the same file; run() copies it only when the location differs.
    old_auto_ = rl::ap_file_name(plan.old_path, "APAUTO", cc);
    new_master_ = rl::ap_file_name(plan.new_path, "APMST", next_, cc);
    new_transactions_ = rl::ap_file_name(plan.new_path, "APTRN", next_, cc);
    new_auto_ = rl::ap_file_name(plan.new_path, "APAUTO", cc);
    work_ = plan.new_path + rl::terminal_file_name(rl::kApWorkFileName);
  }

  CloseResult run();

 private:
  bool make_room_for(const std::string& file);
  bool create(const std::string& name, const std::string& title, int blocks);
  rl::FileHandle& open_extra(const std::string& name, const std::string& title, const rl::Layout& l);
  void close_extras();
  void copy_and_summarise(rl::FileHandle& new_master, rl::FileHandle& new_transactions,
                          rl::FileHandle& work);
  void add_to_work(rl::FileHandle& work, const std::string& account, int64_t cents, int32_t rn);
  std::vector<GlEntry> work_entries(rl::FileHandle& work);
  void print_register(const std::vector<GlEntry>& entries, const std::vector<GlEntry>& system);
  std::vector<GlEntry> transfer_entries(const std::vector<GlEntry>& entries,
                                        const std::vector<GlEntry>& system) const;
  std::optional<CloseResult> write_transfer(const std::vector<GlEntry>& entries);
  bool still_current(const std::string& ap_record) const;
  bool still_current();
  bool close_the_period();
  // The way out for errors before the commit point: closes the files opened here and deletes a
  // transfer file already written. The new generation files stay on disk, and make_room_for() asks
  // about them in the next run.
  CloseResult fail(const std::string& message) {
    close_extras();
    if (!pending_.empty()) drives_.file_delete(pending_);
    return {CloseOutcome::kFailed, message, false};
  }

  rl::RecordLayer& layer_;
  PeriodFiles files_;
  ExtraFiles& extra_;
  dos::Drives& drives_;
  const PeriodEndPlan& plan_;
  PeriodEndHost& host_;
  std::string next_;
  std::string old_auto_, new_master_, new_transactions_, new_auto_, work_;
  // pending_ is empty unless a complete or half-written transfer file exists under that name;
  // fail() and the end of run() act on it only then.
  std::string pending_, transfer_location_;
  std::vector<rl::FileHandle*> extras_;  // in the order opened
  PeriodTotals totals_;
};

// Returns true when the name is free or the operator lets the existing file go; false means the
// operator refused, and run() then cancels.
bool PeriodClose::make_room_for(const std::string& file) {
  if (!drives_.exists(file)) return true;
  if (!host_.delete_existing(file)) return false;
  remove_with_side_files(drives_, file);
  return true;
}

bool PeriodClose::create(const std::string& name, const std::string& title, int blocks) {
  int16_t st = 0;
  // The short title is cut to 22 characters, so "A/P TRANSACTION FILE FOR 01" becomes "A/P
  // TRANSACTION FILE F"; the full title is passed as well.
  layer_.service().rf_create(name, title.substr(0, 22), 128, blocks, title, st);
  return st == 0;
}

rl::FileHandle& PeriodClose::open_extra(const std::string& name, const std::string& title,
                                        const rl::Layout& l) {
  rl::FileHandle& f = extra_.open(name, title, l);
  extras_.push_back(&f);
  return f;
}

// Closes the last opened file first and empties the list, so a second call, as when fail() follows
// a normal close, does nothing.
void PeriodClose::close_extras() {
  while (!extras_.empty()) {
    extra_.close(*extras_.back());
    extras_.pop_back();
  }
}

// In a detail report each distribution gets its own record, carrying its transaction's record
// number. Otherwise there is one record per account: 1500 and then -200 cents leave 1300, and the
// record number is 0.
void PeriodClose::add_to_work(rl::FileHandle& work, const std::string& account, int64_t cents,
                              int32_t rn) {
  const rl::Layout& w = rl::ap_work_layout();
  if (!plan_.detail_report && work.find_exact(account) == rl::Found::kFound) {
    std::string r = work.read();
    rl::set_packed(r, w, "amount", rl::get_packed(r, w, "amount") + static_cast<double>(cents));
    work.write(r);
    return;
  }
  std::string r = rl::new_record(w);
  rl::set_single(r, w.field("record_number"), plan_.detail_report ? rn : 0);
  rl::set_packed(r, w, "amount", static_cast<double>(cents));
  rl::set_text(r, w, "account", account);
  if (rl::add_layout_record(work, r) != rl::Found::kFound)
    throw rl::RecordStatusError(recfile::kFull, "ADD", "WORK FILE");
}

// Copies the master file and, in a single pass over the transactions, both fills the new
// transaction file and collects the amounts of the period. Any record that cannot be added throws,
// so the caller's posting group is not committed.
void PeriodClose::copy_and_summarise(rl::FileHandle& new_master, rl::FileHandle& new_transactions,
                                     rl::FileHandle& work) {
  host_.progress("[M1701KL]TRANSFERRING THE [H]A/P MASTER [L] FILE[RR]WORKING ON:<>");
  rl::Cursor vendors(files_.master, rl::KeyRange::all());
  while (vendors.next()) {
    if (rl::add_layout_record(new_master, next_master_record(vendors.record(), plan_.end_of_year)) !=
        rl::Found::kFound)
      throw rl::RecordStatusError(recfile::kFull, "ADD", "A/P MASTER FILE GEN# " + next_);
  }
  host_.progress("[M1701KL]TRANSFERRING THE [H]A/P TRANS.  [L] FILE[RR]WORKING ON:<>");
  rl::Cursor walk(files_.transactions, rl::KeyRange::all());
  while (walk.next()) {
    const std::string r = walk.record();
    const int32_t rn = walk.record_number();
    const rl::ApTransaction t = rl::read_ap_transaction(r);
    // Carrying forward and summarising are separate tests. The copy is made before the period
    // test, so a transaction outside the period can still reach the next generation.
    if (is_carried_forward(t) && rl::add_layout_record(new_transactions, carried_record(r)) != rl::Found::kFound)
      throw rl::RecordStatusError(recfile::kFull, "ADD", "A/P TRANSACTION FILE GEN# " + next_);
    if (!is_summarised(t, plan_.period_end_day)) continue;
    add_to_totals(t, totals_);
    for (const rl::ApDistribution& d : t.distributions)
      if (d.cents != 0) add_to_work(work, d.account, d.cents, rn);
  }
}

// Entries keep the cursor's order over the work file, and transfer_entries() relies on equal
// accounts standing next to each other.
std::vector<GlEntry> PeriodClose::work_entries(rl::FileHandle& work) {
  const rl::Layout& w = rl::ap_work_layout();
  std::vector<GlEntry> out;
  rl::Cursor walk(work, rl::KeyRange::all());
  while (walk.next()) {
    const std::string r = walk.record();
    // A summary entry has a blank description and the period end as its day; a detail report
    // replaces both below from the transaction itself.
    GlEntry g{rl::get_text(r, w, "account"), std::string(24, ' '),
              static_cast<int64_t>(rl::get_packed(r, w, "amount")), plan_.period_end_day, false};
    if (plan_.detail_report) {
      // The record number saved by add_to_work() leads back to the old transaction file, which
      // therefore has to be open still.
      const rl::ApTransaction t = rl::read_ap_transaction(
          files_.transactions.read_at(static_cast<int32_t>(rl::get_single(r, w.field("record_number")))));
      g.description = format::pad_right(t.vendor_id + "-" + t.invoice_reference, 24);
      g.day = t.invoice_day;
    }
    out.push_back(g);
  }
  return out;
}

void PeriodClose::print_register(const std::vector<GlEntry>& entries,
                                 const std::vector<GlEntry>& system) {
  std::unique_ptr<report::PrintJob> job = host_.print_job(plan_.register_setup);
  RegisterReport reg(*job);
  for (const GlEntry& e : entries) {
    reg.entry(e);
    // Without detail an account has just one entry, so its total is that entry's amount and can
    // follow at once.
    if (!plan_.detail_report) reg.account_total(e.account, e.cents);
  }
  reg.totals();
  reg.system_heading();
  for (const GlEntry& e : system) reg.entry(e);
  reg.totals();
  reg.note("");
  reg.note("A/P MASTER FILE GEN# " + next_ + " CREATE DATE = " + plan_.run_date);
  reg.note("A/P TRANSACTION FILE GEN# " + next_ + " CREATE DATE = " + plan_.run_date);
  reg.finish(plan_.program_title);
  // The report prints through the job, so the job is finished only after the report has written
  // its last lines.
  job->finish();
}

// Without detail posting, neighbouring entries of one account are merged: 4000 with 1000 and 250
// cents, then 5000 with 300, become 4000 with 1250 and 5000 with 300. With detail posting entries
// pass unchanged, though a summary report has already added them up. The system entries follow
// unmerged.
std::vector<GlEntry> PeriodClose::transfer_entries(const std::vector<GlEntry>& entries,
                                                   const std::vector<GlEntry>& system) const {
  std::vector<GlEntry> out;
  for (const GlEntry& e : entries) {
    if (plan_.detail_posting) {
      out.push_back(e);
    } else if (!out.empty() && out.back().account == e.account) {
      out.back().cents += e.cents;
    } else {
      out.push_back({e.account, std::string(24, ' '), e.cents, plan_.period_end_day, false});
    }
  }
  out.insert(out.end(), system.begin(), system.end());
  return out;
}

// Returns nothing on success, or the result with which run() must stop. The whole file is built in
// memory first, so the leading count is known and the same bytes can be written again to another
// diskette.
std::optional<CloseResult> PeriodClose::write_transfer(const std::vector<GlEntry>& entries) {
  const std::string tmpl = transfer_template(plan_.period_end_day);
  std::string bytes = with_count(tmpl, static_cast<int>(entries.size()));
  for (const GlEntry& e : entries) bytes += transfer_entry(tmpl, e, plan_.six_digit_accounts);
  char drive = plan_.transfer_drive;
  bool after_full = false;
  for (;;) {
    const std::string location =
        plan_.transfer_on_diskettes ? std::string(1, drive) + ":" : plan_.new_path;
    if (plan_.transfer_on_diskettes && !host_.transfer_disk_ready(drive, after_full)) {
      close_extras();
      return CloseResult{CloseOutcome::kCancelled, "", true};
    }
    // The name carries the next generation, which lets a later start tell whether the period was
    // committed before a crash.
    pending_ = pending_transfer_name(location, next_, plan_.company);
    transfer_location_ = location;
    std::unique_ptr<dos::File> file;
    dos::IoStatus s = drives_.open(pending_, dos::OpenMode::kCreate, &file);
    if (!s.ok()) {
      // Nothing was created, so the name is cleared and fail() has no file to delete.
      pending_.clear();
      return fail("UNABLE TO CREATE TRANSFER FILE");
    }
    // Drops what an earlier file of this name held, which could otherwise remain beyond the end of
    // shorter new contents.
    s = file->truncate(0);
    if (s.ok()) s = file->write(0, bytes.data(), bytes.size());
    // The contents must be on disk before the "AP" record moves on, or a crash could leave a
    // closed period without its transfer.
    if (s.ok()) s = file->sync();
    file.reset();
    if (s.ok()) {
      sync_parent(drives_, pending_);
      return std::nullopt;
    }
    // A partial file is removed before any retry or failure. Only a full disk leads to a retry,
    // and only with diskettes; other errors end the run.
    drives_.file_delete(pending_);
    pending_.clear();
    if (s.code != dos::IoStatus::kNoSpace) return fail("UNABLE TO CREATE TRANSFER FILE");
    host_.progress("[M1901KHB]OUT OF SPACE FOR G/L TRANSFER FILE<>");
    if (!plan_.transfer_on_diskettes) return fail("OUT OF SPACE FOR G/L TRANSFER FILE");
    // Another diskette, in the other drive.
    drive = drive == 'A' ? 'B' : 'A';
    // Tells the host on the next prompt that the previous diskette was full.
    after_full = true;
  }
}

// Whether the "AP" record still names the generation and location this
// run started from: another terminal may have closed the period meanwhile.
bool PeriodClose::still_current(const std::string& ap_record) const {
  const rl::Layout& a = rl::ap_system_layout();
  // Both must match. Paths are compared as locations, so a different spelling of the same
  // directory does not count as a change.
  return rl::get_text(ap_record, a.field("generation")) == plan_.generation &&
         same_location(drives_, format::up_to_blank(rl::get_text(ap_record, a.field("data_path"))),
                       plan_.old_path);
}

// Reads the record afresh for an early check, before files are deleted or created.
// close_the_period() repeats the test, since another terminal can still close the period in
// between.
bool PeriodClose::still_current() {
  rl::FileHandle& company = files_.company;
  if (company.find_exact("AP", 2) != rl::Found::kFound)
    throw rl::RecordStatusError(recfile::kNotFound, "FIND", "A/P SYSTEM RECORD");
  std::string r = company.read();
  r.resize(rl::kCompanyRecordLength, ' ');
  return still_current(r);
}

// The commit point: the "AP" record re-read and rewritten in one group;
// false (nothing written) when the period was closed meanwhile.
bool PeriodClose::close_the_period() {
  const rl::Layout& a = rl::ap_system_layout();
  rl::FileHandle& company = files_.company;
  // Opened before the record is read, so that the check and the rewrite belong to one group. The
  // early return leaves without a commit.
  rl::PostingGroup group(layer_, {&company});
  if (company.find_exact("AP", 2) != rl::Found::kFound)
    throw rl::RecordStatusError(recfile::kNotFound, "FIND", "A/P SYSTEM RECORD");
  std::string r = company.read();
  r.resize(rl::kCompanyRecordLength, ' ');
  if (!still_current(r)) return false;
  const int counter = rl::get_byte(r, a.field("period_counter"));
  // Runs from 1 to 254 and then starts again at 1, so 253 becomes 254 and 254 becomes 1; it does
  // not return to 0.
  rl::set_byte(r, a.field("period_counter"), counter >= 254 ? 1 : counter + 1);
  rl::set_text(r, a, "period_flag", "N");
  rl::set_packed(r, a, "period_total_1", 0);
  rl::set_packed(r, a, "period_total_2", 0);
  rl::set_date(r, a, "last_period_end", plan_.period_end_day);
  // Generation and path change in the same write, so the record never names the new generation in
  // the old directory.
  rl::set_text(r, a, "generation", next_);
  rl::set_text(r, a, "data_path", plan_.new_path);
  company.write(r);
  group.commit();
  return true;
}

// Checks and counts first, then builds the new files, prints the register and writes the transfer,
// and only then rewrites the "AP" record. Until that write the old generation stays current, so a
// failure on the way leaves the period open.
CloseResult PeriodClose::run() {
  // Sizes from the system record's counts, or the files' own when larger.
  int masters = 0, transactions = 0, distributions = 0;
  for (rl::Cursor c(files_.master, rl::KeyRange::all()); c.next();) ++masters;
  for (rl::Cursor c(files_.transactions, rl::KeyRange::all()); c.next();) {
    ++transactions;
    const rl::ApTransaction t = rl::read_ap_transaction(c.record());
    // Counts distributions of all transactions, also those outside the period, so the work file is
    // sized for at least as many records as it can receive.
    for (const rl::ApDistribution& d : t.distributions)
      if (d.cents != 0) ++distributions;
    // An amount on an account number no G/L account takes would be left
    // out of the register and the transfer: the period is not closed.
    if (!is_summarised(t, plan_.period_end_day)) continue;
    const AccountFault fault = account_number_fault(t);
    if (fault != AccountFault::kNone)
      return fail(std::string(fault == AccountFault::kCash ? kInvalidCash : kInvalidPayables) + " ON " +
                  format::trim_right(t.vendor_id) + "-" + format::trim_right(t.invoice_reference));
  }
  masters = std::max(masters, plan_.master_count);
  transactions = std::max(transactions, plan_.transaction_count);
  distributions = std::max(distributions, plan_.distribution_count);

  // Before any file is touched: the generation files of a period closed
  // meanwhile are in use, not left by a crashed run.
  if (!still_current()) return fail(kClosedMeanwhile);
  if (!make_room_for(new_master_) || !make_room_for(new_transactions_))
    return {CloseOutcome::kCancelled, "", false};
  const std::string& cc = plan_.company;
  const std::string master_title = "A/P MASTER FILE FOR " + cc;
  const std::string transaction_title = "A/P TRANSACTION FILE FOR " + cc;
  // The titles are those of Bvcl's file specs with the company code filled in, as the next run
  // will declare them.
  if (!create(new_master_, master_title, blocks_for(masters, kMasterBytesPerRecord)))
    return fail("UNABLE TO CREATE " + new_master_);
  if (!create(new_transactions_, transaction_title, blocks_for(transactions, kTransactionBytesPerRecord)))
    return fail("UNABLE TO CREATE " + new_transactions_);
  // Takes the directory part of the host path: "/data/W.TMP" gives "/data", and a name without a
  // slash gives ".".
  if (const std::string host = host_of(drives_, work_); !host.empty())
    rl::remove_leftover_terminal_files(drives_.env(), host.find('/') == std::string::npos ? "." : host.substr(0, host.find_last_of('/')));
  remove_with_side_files(drives_, work_);
  if (!create(work_, "WORK FILE", blocks_for(distributions, kWorkBytesPerRecord)))
    return fail("UNABLE TO CREATE WORK FILE ");

  rl::FileHandle& new_master = open_extra(new_master_, master_title, rl::ap_master_layout());
  rl::FileHandle& new_transactions = open_extra(new_transactions_, transaction_title, rl::ap_transaction_layout());
  rl::FileHandle& work = open_extra(work_, "WORK FILE", rl::ap_work_layout());
  {
    // The three files are filled as one unit. The block ends the group before the register is
    // printed, so it is not held open during printing.
    rl::PostingGroup group(layer_, {&new_master, &new_transactions, &work});
    copy_and_summarise(new_master, new_transactions, work);
    group.commit();
  }

  const std::vector<GlEntry> entries = work_entries(work);
  const std::vector<GlEntry> system = system_entries(totals_, plan_.accounts, plan_.period_end_day);
  // System entries alone are enough for a register and a transfer; only when both lists are empty
  // is there nothing to print.
  const bool transfers = !entries.empty() || !system.empty();
  if (!transfers) {
    host_.message("NO TRANSFERS TO BE MADE");
  } else {
    print_register(entries, system);
    // With posting switched off the register is still printed, but pending_ stays empty and no
    // transfer file is settled later.
    if (plan_.posting) {
      if (std::optional<CloseResult> stop = write_transfer(transfer_entries(entries, system))) return *stop;
    }
  }
  // The new files are closed before the "AP" record points to them.
  close_extras();

  if (!same_location(drives_, plan_.new_path, plan_.old_path)) {
    host_.progress("[M1701KL]TRANSFERRING AUTO INVOICE FILE....<>");
    if (!drives_.file_copy(old_auto_, new_auto_).ok()) return fail("UNABLE TO TRANSFER AUTO INVOICE FILE");
  }

  // If another terminal got there first, fail() deletes the transfer file just written, so the
  // period is not handed over twice.
  if (!close_the_period()) return fail(kClosedMeanwhile);
  // Only now may the transfer file get its final name. After a crash between the commit and this
  // line, open_files() does the same at the next start.
  if (!pending_.empty()) settle_pending_transfer(drives_, {transfer_location_}, cc, next_);
  remove_with_side_files(drives_, work_);
  return {CloseOutcome::kClosed, "", transfers};
}

}  // namespace

// Location "B:", generation "002" and company "01" give "B:APGLT002.N01". The location must
// already end in a separator or colon.
std::string pending_transfer_name(const std::string& location, const std::string& generation,
                                  const std::string& company) {
  return location + "APGLT" + generation + ".N" + company;
}

void settle_pending_transfer(dos::Drives& drives, const std::vector<std::string>& locations,
                             const std::string& company, const std::string& generation) {
  for (const std::string& location : locations) {
    std::vector<dos::DirEntry> found;
    if (!drives.list(location + "APGLT???.N" + company, &found).ok()) continue;
    for (const dos::DirEntry& e : found) {
      const std::string name = location + e.name;
      if (e.name != "APGLT" + generation + ".N" + company) {
        drives.file_delete(name);
        continue;
      }
      const std::string from = host_of(drives, name);
      const std::string to = host_of(drives, location + "APGLT.D" + company);
      if (from.empty() || to.empty()) continue;
      // If the rename fails the pending file keeps its name, and a later start tries again.
      // Syncing the directory makes the new name last.
      if (drives.env().rename(from, to).ok()) drives.env().sync_directory(dos::parent_path(to));
    }
  }
}

// The working state lives only for this call, so each period end starts with empty totals and no
// pending file.
CloseResult close_period(rl::RecordLayer& layer, PeriodFiles files, ExtraFiles& extra,
                         dos::Drives& drives, const PeriodEndPlan& plan, PeriodEndHost& host) {
  PeriodClose job(layer, files, extra, drives, plan, host);
  return job.run();
}

}  // namespace desk::programs::bvcl
