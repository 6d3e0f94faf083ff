// The period end's files, summary, register, transfer and closing, in the
// order the head comment of period_close.h argues for.
#include "programs/bvcl/period_close.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "lib/format/text.h"
#include "lib/records/ap_transaction.h"
#include "lib/records/errors.h"
#include "lib/records/layout_records.h"
#include "lib/records/layouts/ap_layouts.h"
#include "lib/records/layouts/company_layouts.h"
#include "programs/bvcl/register_report.h"
#include "programs/bvcl/transfer_records.h"
#include "services/dos/host_path.h"
#include "services/recfile/recfile.h"

namespace desk::programs::bvcl {

namespace rl = desk::records;

namespace {

// Blocks of 128 bytes per record of the new files: the master and
// transaction figures of the system record's sizing, and a work-file
// record with its key.
constexpr int kMasterBytesPerRecord = 277;
constexpr int kTransactionBytesPerRecord = 323;
constexpr int kWorkBytesPerRecord = 64;
constexpr int kSpareBlocks = 16;

int blocks_for(int records, int bytes_each) {
  return static_cast<int>((static_cast<int64_t>(records) * bytes_each + 127) / 128) + kSpareBlocks;
}

std::string upper(std::string s) { return format::to_upper(s); }

// Every record of a slot in index-1 order.
void for_each_record(rl::RecordLayer& layer, int slot, int key_length,
                     const std::function<void(int32_t, const std::string&)>& visit) {
  chain::ChainContext& ctx = layer.context();
  const size_t f = static_cast<size_t>(slot);
  layer.file_slot = slot;
  ctx.index_numbers[f] = 1;
  layer.key_length = key_length;
  ctx.key_texts[f] = "";
  layer.find_mode = 1;
  for (;;) {
    layer.file_slot = slot;
    layer.key_length = key_length;
    layer.find();
    if (layer.status != 0 && layer.status != recfile::kNextKey) break;
    const int32_t rn = layer.record_numbers[f];
    layer.read_record();
    visit(rn, ctx.record_texts[f]);
    // The walk goes on from the slot's position in index 1, which visits
    // that work on other slots or read by number leave where it is.
    layer.file_slot = slot;
    ctx.index_numbers[f] = 1;
    layer.find_mode = 2;
  }
}

std::string host_of(dos::Drives& drives, const std::string& name) {
  dos::DosPath p;
  return drives.resolve(name, &p).ok() ? p.host : std::string();
}

void sync_parent(dos::Drives& drives, const std::string& name) {
  const std::string host = host_of(drives, name);
  if (host.empty()) return;
  drives.env().sync_directory(dos::parent_path(host));
}

// Removes a file and a side file a crashed run may have left beside it.
void remove_with_side_file(dos::Drives& drives, const std::string& name) {
  const std::string host = host_of(drives, name);
  drives.file_delete(name);
  if (!host.empty()) {
    drives.env().remove(host + "-wal");
    drives.env().remove(host + "-wal-stale");
  }
}

struct WorkEntry {
  std::string account;
  int64_t cents;
  int32_t record_number;
};

class PeriodClose {
 public:
  PeriodClose(rl::RecordLayer& layer, dos::Drives& drives, const PeriodEndPlan& plan,
              PeriodEndHost& host)
      : layer_(layer), ctx_(layer.context()), drives_(drives), plan_(plan), host_(host) {
    const std::string& cc = plan.company;
    next_ = next_generation(plan.generation);
    old_master_ = rl::ap_file_name(plan.old_path, "APMST", plan.generation, cc);
    old_transactions_ = rl::ap_file_name(plan.old_path, "APTRN", plan.generation, cc);
    old_auto_ = rl::ap_file_name(plan.old_path, "APAUTO", cc);
    new_master_ = rl::ap_file_name(plan.new_path, "APMST", next_, cc);
    new_transactions_ = rl::ap_file_name(plan.new_path, "APTRN", next_, cc);
    new_auto_ = rl::ap_file_name(plan.new_path, "APAUTO", cc);
    work_ = plan.new_path + std::string(rl::kApWorkFileName);
  }

  CloseResult run();

 private:
  bool make_room_for(const std::string& file);
  bool create(const std::string& name, const std::string& title, int blocks);
  void open_all();
  void copy_and_summarise();
  void add_to_work(const std::string& account, int64_t cents, int32_t rn);
  std::vector<GlEntry> work_entries();
  void print_register(const std::vector<GlEntry>& entries, const std::vector<GlEntry>& system);
  std::vector<GlEntry> transfer_entries(const std::vector<GlEntry>& entries,
                                        const std::vector<GlEntry>& system) const;
  std::optional<CloseResult> write_transfer(const std::vector<GlEntry>& entries);
  void close_the_period();
  CloseResult fail(const std::string& message) {
    layer_.close_all_files();
    if (!pending_.empty()) drives_.file_delete(pending_);
    return {CloseOutcome::kFailed, message, false};
  }

  rl::RecordLayer& layer_;
  chain::ChainContext& ctx_;
  dos::Drives& drives_;
  const PeriodEndPlan& plan_;
  PeriodEndHost& host_;
  std::string next_;
  std::string old_master_, old_transactions_, old_auto_;
  std::string new_master_, new_transactions_, new_auto_, work_;
  std::string pending_, transfer_location_;
  PeriodTotals totals_;
};

bool PeriodClose::make_room_for(const std::string& file) {
  if (!drives_.exists(file)) return true;
  if (!host_.delete_existing(file)) return false;
  remove_with_side_file(drives_, file);
  return true;
}

bool PeriodClose::create(const std::string& name, const std::string& title, int blocks) {
  int16_t st = 0;
  layer_.service().rf_create(name, title.substr(0, 22), 128, blocks, title, st);
  return st == 0;
}

void PeriodClose::open_all() {
  const std::string& cc = plan_.company;
  struct File {
    int slot;
    std::string name, title;
    int length;
  };
  const File files[] = {
      {kCompanySlot, "COMPANY.D" + cc, "COMPANY FILE FOR " + cc, rl::kCompanyRecordLength},
      {kMasterSlot, old_master_, "A/P MASTER FILE FOR " + cc, rl::kApMasterRecordLength},
      {kTransactionSlot, old_transactions_, "A/P TRANSACTION FILE FOR " + cc, rl::kApTransactionRecordLength},
      {kAutoSlot, old_auto_, "A/P AUTO INVOICE FILE FOR " + cc, rl::kApTransactionRecordLength},
      {kNewMasterSlot, new_master_, "A/P MASTER FILE FOR " + cc, rl::kApMasterRecordLength},
      {kNewTransactionSlot, new_transactions_, "A/P TRANSACTION FILE FOR " + cc, rl::kApTransactionRecordLength},
      {kWorkSlot, work_, "WORK FILE", rl::kApWorkRecordLength},
  };
  for (const File& f : files) {
    layer_.file_slot = f.slot;
    layer_.describe_file(f.name, f.title, f.length);
    ctx_.index_numbers[f.slot] = 1;
  }
  if (layer_.open_files() != rl::OpenOutcome::kOpened)
    throw rl::RecordStatusError(layer_.status, "OPEN", ctx_.file_titles[layer_.file_slot]);
  for (const File& f : files) {
    layer_.file_slot = f.slot;
    if (layer_.open_keyed_file() != rl::OpenOutcome::kOpened)
      throw rl::RecordStatusError(layer_.status, "OPEN", f.title);
  }
}

void PeriodClose::add_to_work(const std::string& account, int64_t cents, int32_t rn) {
  const rl::Layout& w = rl::ap_work_layout();
  const size_t f = kWorkSlot;
  if (!plan_.detail_report) {
    layer_.file_slot = kWorkSlot;
    ctx_.index_numbers[f] = 1;
    layer_.key_length = rl::kApWorkKeyLength;
    ctx_.key_texts[f] = account;
    layer_.find_mode = 0;
    layer_.find();
    if (layer_.status == 0) {
      layer_.read_record();
      std::string r = ctx_.record_texts[f];
      r.resize(rl::kApWorkRecordLength, ' ');
      rl::set_packed(r, w, "amount", rl::get_packed(r, w, "amount") + static_cast<double>(cents));
      ctx_.record_texts[f] = r;
      layer_.write_record();
      return;
    }
  }
  std::string r = rl::new_record(w);
  rl::set_single(r, w.field("record_number"), plan_.detail_report ? rn : 0);
  rl::set_packed(r, w, "amount", static_cast<double>(cents));
  rl::set_text(r, w, "account", account);
  if (!rl::add_layout_record(layer_, kWorkSlot, w, r))
    throw rl::RecordStatusError(recfile::kFull, "ADD", "WORK FILE");
}

void PeriodClose::copy_and_summarise() {
  host_.progress("[M1701KL]TRANSFERRING THE [H]A/P MASTER [L] FILE[RR]WORKING ON:<>");
  for_each_record(layer_, kMasterSlot, rl::kApMasterKeyLength, [&](int32_t, const std::string& r) {
    if (!rl::add_layout_record(layer_, kNewMasterSlot, rl::ap_master_layout(),
                               next_master_record(r, plan_.end_of_year)))
      throw rl::RecordStatusError(recfile::kFull, "ADD", "A/P MASTER FILE GEN# " + next_);
  });
  host_.progress("[M1701KL]TRANSFERRING THE [H]A/P TRANS.  [L] FILE[RR]WORKING ON:<>");
  for_each_record(layer_, kTransactionSlot, rl::kApTransactionKeyLength,
                  [&](int32_t rn, const std::string& r) {
                    const rl::ApTransaction t = rl::read_ap_transaction(r);
                    if (is_carried_forward(t) &&
                        !rl::add_layout_record(layer_, kNewTransactionSlot, rl::ap_transaction_layout(),
                                               carried_record(r)))
                      throw rl::RecordStatusError(recfile::kFull, "ADD",
                                                  "A/P TRANSACTION FILE GEN# " + next_);
                    if (!is_summarised(t, plan_.period_end_day)) return;
                    add_to_totals(t, totals_);
                    for (const rl::ApDistribution& d : t.distributions)
                      if (d.cents != 0) add_to_work(d.account, d.cents, rn);
                  });
}

std::vector<GlEntry> PeriodClose::work_entries() {
  std::vector<WorkEntry> raw;
  const rl::Layout& w = rl::ap_work_layout();
  for_each_record(layer_, kWorkSlot, rl::kApWorkKeyLength, [&](int32_t, const std::string& rec) {
    std::string r = rec;
    r.resize(rl::kApWorkRecordLength, ' ');
    raw.push_back({rl::get_text(r, w, "account"), static_cast<int64_t>(rl::get_packed(r, w, "amount")),
                   static_cast<int32_t>(rl::get_single(r, w.field("record_number")))});
  });
  std::vector<GlEntry> out;
  for (const WorkEntry& e : raw) {
    GlEntry g{e.account, std::string(24, ' '), e.cents, plan_.period_end_day, false};
    if (plan_.detail_report) {
      layer_.file_slot = kTransactionSlot;
      layer_.record_numbers[kTransactionSlot] = e.record_number;
      layer_.read_record();
      const rl::ApTransaction t = rl::read_ap_transaction(ctx_.record_texts[kTransactionSlot]);
      g.description = format::pad_right(t.vendor_id + "-" + t.invoice_reference, 24);
      g.day = t.invoice_day;
    }
    out.push_back(g);
  }
  return out;
}

void PeriodClose::print_register(const std::vector<GlEntry>& entries,
                                 const std::vector<GlEntry>& system) {
  report::ReportSetup setup;
  setup.title = std::string(kRegisterTitle);
  setup.company_name = plan_.company_name;
  setup.run_date = plan_.run_date;
  setup.form_feed = plan_.form_feed;
  setup.run_date_label = report::RunDateLabel::kColon;
  setup.printing_flag = host_.printing_flag();
  RegisterReport reg(host_.printer(), setup);
  for (const GlEntry& e : entries) {
    reg.entry(e);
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
}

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
      layer_.close_all_files();
      return CloseResult{CloseOutcome::kCancelled, "", true};
    }
    pending_ = pending_transfer_name(location, next_, plan_.company);
    transfer_location_ = location;
    std::unique_ptr<dos::File> file;
    dos::IoStatus s = drives_.open(pending_, dos::OpenMode::kCreate, &file);
    if (!s.ok()) {
      pending_.clear();
      return fail("UNABLE TO CREATE TRANSFER FILE");
    }
    s = file->truncate(0);
    if (s.ok()) s = file->write(0, bytes.data(), bytes.size());
    if (s.ok()) s = file->sync();
    file.reset();
    if (s.ok()) {
      sync_parent(drives_, pending_);
      return std::nullopt;
    }
    drives_.file_delete(pending_);
    pending_.clear();
    if (s.code != dos::IoStatus::kNoSpace) return fail("UNABLE TO CREATE TRANSFER FILE");
    host_.progress("[M1901KHB]OUT OF SPACE FOR G/L TRANSFER FILE<>");
    if (!plan_.transfer_on_diskettes) return fail("OUT OF SPACE FOR G/L TRANSFER FILE");
    // Another diskette, in the other drive.
    drive = drive == 'A' ? 'B' : 'A';
    after_full = true;
  }
}

void PeriodClose::close_the_period() {
  const rl::Layout& a = rl::ap_system_layout();
  layer_.begin_group();
  layer_.file_slot = kCompanySlot;
  ctx_.index_numbers[kCompanySlot] = 1;
  layer_.key_length = 2;
  ctx_.key_texts[kCompanySlot] = "AP";
  layer_.find_mode = 0;
  layer_.find();
  if (layer_.status != 0) throw rl::RecordStatusError(recfile::kNotFound, "FIND", "A/P SYSTEM RECORD");
  layer_.read_record();
  std::string r = ctx_.record_texts[kCompanySlot];
  r.resize(rl::kCompanyRecordLength, ' ');
  const int counter = rl::get_byte(r, a.field("period_counter"));
  rl::set_byte(r, a.field("period_counter"), counter >= 254 ? 1 : counter + 1);
  rl::set_text(r, a, "period_flag", "N");
  rl::set_packed(r, a, "period_total_1", 0);
  rl::set_packed(r, a, "period_total_2", 0);
  rl::set_date(r, a, "last_period_end", plan_.period_end_day);
  rl::set_text(r, a, "generation", next_);
  rl::set_text(r, a, "data_path", plan_.new_path);
  ctx_.record_texts[kCompanySlot] = r;
  layer_.write_record();
  layer_.commit_group();
}

CloseResult PeriodClose::run() {
  // Sizes from the system record's counts, or the files' own when larger.
  int masters = 0, transactions = 0, distributions = 0;
  for_each_record(layer_, kMasterSlot, rl::kApMasterKeyLength, [&](int32_t, const std::string&) { ++masters; });
  for_each_record(layer_, kTransactionSlot, rl::kApTransactionKeyLength, [&](int32_t, const std::string& r) {
    ++transactions;
    for (const rl::ApDistribution& d : rl::read_ap_transaction(r).distributions)
      if (d.cents != 0) ++distributions;
  });
  masters = std::max(masters, plan_.master_count);
  transactions = std::max(transactions, plan_.transaction_count);
  distributions = std::max(distributions, plan_.distribution_count);
  layer_.close_all_files();

  if (!make_room_for(new_master_) || !make_room_for(new_transactions_))
    return {CloseOutcome::kCancelled, "", false};
  const std::string& cc = plan_.company;
  if (!create(new_master_, "A/P MASTER FILE FOR " + cc, blocks_for(masters, kMasterBytesPerRecord)))
    return fail("UNABLE TO CREATE " + new_master_);
  if (!create(new_transactions_, "A/P TRANSACTION FILE FOR " + cc,
              blocks_for(transactions, kTransactionBytesPerRecord)))
    return fail("UNABLE TO CREATE " + new_transactions_);
  remove_with_side_file(drives_, work_);
  if (!create(work_, "WORK FILE", blocks_for(distributions, kWorkBytesPerRecord)))
    return fail("UNABLE TO CREATE WORK FILE ");

  open_all();
  layer_.begin_group();
  copy_and_summarise();
  layer_.commit_group();

  const std::vector<GlEntry> entries = work_entries();
  const std::vector<GlEntry> system = system_entries(totals_, plan_.accounts, plan_.period_end_day);
  const bool transfers = !entries.empty() || !system.empty();
  if (!transfers) {
    host_.message("NO TRANSFERS TO BE MADE");
  } else {
    print_register(entries, system);
    if (plan_.posting) {
      if (std::optional<CloseResult> stop = write_transfer(transfer_entries(entries, system))) return *stop;
    }
  }

  if (upper(plan_.new_path) != upper(plan_.old_path)) {
    host_.progress("[M1701KL]TRANSFERRING AUTO INVOICE FILE....<>");
    if (!drives_.file_copy(old_auto_, new_auto_).ok()) return fail("UNABLE TO TRANSFER AUTO INVOICE FILE");
  }

  close_the_period();  // the commit point
  layer_.close_all_files();
  if (!pending_.empty()) settle_pending_transfer(drives_, {transfer_location_}, cc, next_);
  remove_with_side_file(drives_, work_);
  return {CloseOutcome::kClosed, "", transfers};
}

}  // namespace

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
      if (drives.env().rename(from, to).ok()) drives.env().sync_directory(dos::parent_path(to));
    }
  }
}

CloseResult close_period(rl::RecordLayer& layer, dos::Drives& drives, const PeriodEndPlan& plan,
                         PeriodEndHost& host) {
  PeriodClose job(layer, drives, plan, host);
  return job.run();
}

}  // namespace desk::programs::bvcl
