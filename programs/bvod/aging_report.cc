// The aging report: page headings at 132 columns, the vendor loop (one pass
// over the master file, one keyed range of transactions per vendor), the
// report totals and the end of the job.
#include "lib/format/text.h"
#include "lib/records/ap_transaction.h"
#include "lib/records/cursor.h"
#include "programs/bvod/bvod.h"
#include "services/screen/dates.h"

namespace desk::programs::bvod {

namespace rl = desk::records;

namespace {
// A new page after this many lines of a page (vendor lines), and before
// the totals when more than this many are used.
constexpr int kVendorPageLimit = 60;
constexpr int kTotalsPageLimit = 53;
}  // namespace

void Bvod::page_heading() {
  std::string code_line = "A/P ACCOUNT CODE : ";
  if (account_code_ == 0)
    code_line += "ALL";
  else
    code_line += std::to_string(account_code_) + "  " + accounts_[static_cast<size_t>(account_code_)];
  job_->begin_page({"AGEING DATE: " + screen::days_to_date_text(aging_day_).value_or(""), code_line, "",
                    std::string(kColumnHeading), std::string(kColumnUnderline), ""});
}

void Bvod::vendor_loop() {
  const rl::Layout& m = rl::ap_master_layout();
  rl::Cursor vendors(master_, range_ ? rl::KeyRange::from_key(beginning_id_) : rl::KeyRange::all());
  while (vendors.next()) {
    const std::string vendor = vendors.record();
    const std::string id = rl::get_text(vendor, m, "vendor_id");
    // Vendors after the range are read, not printed.
    if (range_ && (id < beginning_id_ || id > ending_id_)) continue;
    if (rl::get_packed(vendor, m, "balance") == 0) continue;
    Amounts amounts{};
    bool aged = false;
    rl::Cursor walk(transactions_, rl::KeyRange::prefix(id));
    while (walk.next()) {
      if (walk.key().size() != static_cast<size_t>(rl::kApTransactionKeyLength)) continue;
      const rl::ApTransaction t = rl::read_ap_transaction(walk.record());
      if (t.vendor_id != id || !is_aged(t, account_code_)) continue;
      age(t, aging_day_, amounts);
      aged = true;
    }
    if (!aged) continue;
    job_->line(vendor_line(id, amounts));
    job_->blank();
    for (int c = 0; c < kColumns; ++c) totals_[static_cast<size_t>(c)] += amounts[static_cast<size_t>(c)];
    ++vendors_listed_;
    if (job_->lines_on_page() > kVendorPageLimit) page_heading();
  }
}

void Bvod::report_totals() {
  report_open_ = false;
  if (!job_) return;
  if (job_->lines_on_page() > kTotalsPageLimit) page_heading();
  if (vendors_listed_ > 0) {
    std::string dashes;
    job_->line(format::place_at(dashes, kDashesColumn, kTotalsDashes));
    job_->line(amount_columns(" TOTAL= ", totals_));
    job_->blank();
    job_->line("TOTAL VENDORS LISTED = " + std::to_string(vendors_listed_));
  }
  totals_ = {};
  vendors_listed_ = 0;
}

void Bvod::finish_report() {
  if (!job_) return;
  if (report_open_) report_totals();
  job_->blank();
  job_->end(report::EndLineStyle::kDashed);
  job_->setup_string(context().normal_print);  // back to normal print
  job_->new_page();
  job_->finish();
  job_.reset();
}

}  // namespace desk::programs::bvod
