// Demo payables: set-up record, vendors, transactions and auto invoices.
#include "tools/demo/ap_demo.h"

#include <algorithm>
#include <map>
#include <vector>

#include "lib/records/layouts/ap_layouts.h"

namespace desk::demo {
namespace {

using records::Layout;
using records::set_date;
using records::set_packed;
using records::set_text;

// Goes into the master and transaction file names and into the set-up record's generation field,
// so the two agree as long as both take it from here.
constexpr const char* kGeneration = "001";
constexpr int kMasterBlocks = 200;
constexpr int kTransactionBlocks = 1200;
constexpr int kAutoBlocks = 100;
// The last period ended this many days before the run date.
constexpr int kLastPeriodDaysBack = 31;

// The id ties a vendor to its transactions and auto invoices. Nothing checks the link: a
// transaction with an unlisted id would be written, but its vendor would have no master record.
struct Vendor {
  const char* id;
  const char* name;
  const char* street;
  const char* city;
  // Only the balance field is forced to 0. KEYSTN's two transactions add up to 240000, and its
  // year amounts are still formed from that sum.
  bool zero_balance;  // master amount 0: left out of the aging report
};

const std::vector<Vendor>& vendors() {
  // Built on the first call and kept. ap_demo adds the master records in this order.
  static const std::vector<Vendor> list = {
      {"ACME01", "ACME OFFICE SUPPLY", "88 COMMERCE DRIVE", "SPRINGFIELD, IL 62701", false},
      {"BRIGHT", "BRIGHTLINE ELECTRIC", "410 VOLTAGE WAY", "DECATUR, IL 62521", false},
      {"CAPCTY", "CAPITAL CITY PAPER", "7 MILL STREET", "SPRINGFIELD, IL 62702", false},
      {"DELVAL", "DELAWARE VALLEY FUEL", "1200 RIVER ROAD", "PEORIA, IL 61602", false},
      {"EAGLE1", "EAGLE JANITORIAL", "55 CLEAN STREET", "CHAMPAIGN, IL 61820", false},
      {"FRANKS", "FRANKLIN TOOL & DIE", "930 FOUNDRY LANE", "ROCKFORD, IL 61101", false},
      {"GREENW", "GREENWAY LANDSCAPING", "2 MEADOW COURT", "SPRINGFIELD, IL 62704", false},
      {"HARBOR", "HARBOR FREIGHT LINES", "600 DOCK AVENUE", "CHICAGO, IL 60601", false},
      {"IRONWD", "IRONWOOD HARDWARE", "17 ANVIL ROAD", "BLOOMINGTON, IL 61701", false},
      {"JUNCTN", "JUNCTION TELEPHONE", "1 EXCHANGE PLAZA", "SPRINGFIELD, IL 62701", false},
      {"KEYSTN", "KEYSTONE INSURANCE", "300 POLICY BLVD", "CHICAGO, IL 60603", true},
      {"LAKESD", "LAKESIDE PRINTING", "45 SHORE DRIVE", "SPRINGFIELD, IL 62707", false},
      {"MIDWST", "MIDWEST UNIFORM", "820 FABRIC STREET", "JOLIET, IL 60431", false},
  };
  return list;
}

// Used for two things: in a distribution the text is an account number, in a payment it is the
// payment's reference.
struct Line {
  const char* account_or_reference;
  int64_t cents;
};

// Dates are days from the run date; amounts in cents.
struct Transaction {
  // The list below fills these members by position. Neighbours of one type, such as the two day
  // offsets or the two account numbers, can be swapped without the compiler noticing.
  const char* vendor;
  const char* reference;
  // Negative is before the run date, positive after it.
  int invoice_days, due_days;
  // The distributions are entered to add up to the amount, as 5000 and 3000 do for A1-1002. No
  // code checks this, so a changed amount needs its distributions changed too.
  int64_t amount, discount;
  std::vector<Line> distributions;
  // Status and class decide whether vendor_balances counts the transaction; the posted flag plays
  // no part there.
  char status, class_code, posted;
  // Account numbers counted from 1, written into the record as "01" or "02". ap_system_record
  // gives real accounts to the first two places only.
  int cash, payables;
  const char* type;
  // May be empty; then the record gets no payment date. Where a discount was taken the payment is
  // the net amount: 20000 less 400 is the 19600 of CK2001.
  std::vector<Line> payments;
};

const std::vector<Transaction>& transactions() {
  // Because dates are offsets, each invoice keeps its age whatever the run date. The cases depend
  // on exact days, so moving an offset by one can put an invoice in another aging column. A new
  // entry also changes its vendor's master balance, which is summed from this list.
  static const std::vector<Transaction> list = {
      // Open invoices in every aging column.
      {"ACME01", "A1-1001", -20, 10, 12500, 0, {{"510000", 12500}}, 'A', '1', 'N', 1, 1, "NN", {}},
      {"ACME01", "A1-1002", -45, -15, 8000, 0, {{"510000", 5000}, {"520000", 3000}}, 'A', '1', 'Y', 1, 1, "NN", {}},
      // Paid with a discount taken.
      {"ACME01", "A1-1003", -40, -10, 20000, 400, {{"510000", 20000}}, 'P', '1', 'N', 1, 1, "CK", {{"CK2001", 19600}}},
      {"BRIGHT", "B-5531", -70, -40, 45000, 0, {{"530000", 45000}}, 'A', '2', 'N', 1, 1, "NN", {}},
      {"BRIGHT", "B-5560", -100, -75, 30000, 0, {{"530000", 30000}}, 'A', '2', 'Y', 1, 1, "NN", {}},
      // Dated after the period end, nothing paid: not summarised, carried.
      {"BRIGHT", "B-5600", 5, 35, 9000, 0, {{"530000", 9000}}, 'A', '1', 'N', 1, 1, "NN", {}},
      {"CAPCTY", "CC-88", -130, -100, 61000, 0, {{"540000", 61000}}, 'A', '1', 'Y', 1, 1, "NN", {}},
      // Part paid: carried.
      {"CAPCTY", "CC-91", -10, 20, 7550, 0, {{"540000", 7550}}, 'A', '1', 'N', 1, 1, "PP", {{"CK2010", 2500}}},
      // Paid in full by part payments: not carried.
      {"CAPCTY", "CC-92", -15, 15, 6000, 0, {{"540000", 6000}}, 'A', '1', 'N', 1, 1, "PP", {{"CK2011", 6000}}},
      // A credit memo.
      {"CAPCTY", "CM-12", -12, -5, -5000, 0, {{"540000", -5000}}, 'A', '3', 'N', 1, 1, "NN", {}},
      // Class 4: handled as paid, whatever its date.
      {"DELVAL", "DV-1", -25, -25, 32000, 0, {{"550000", 32000}}, 'A', '4', 'N', 1, 1, "CK", {}},
      {"DELVAL", "DV-2", 3, 3, 15000, 0, {{"550000", 15000}}, 'A', '4', 'N', 1, 1, "CK", {}},
      {"DELVAL", "DV-3", -50, -35, 21000, 0, {{"550000", 21000}}, 'A', '1', 'N', 1, 1, "NN", {}},
      // Closed: not summarised, carried.
      {"EAGLE1", "E-400", -60, -30, 18000, 0, {{"560000", 18000}}, 'C', '1', 'Y', 1, 1, "NN", {}},
      {"EAGLE1", "E-401", -80, -60, 9500, 0, {{"560000", 9500}}, 'A', '5', 'N', 1, 1, "NN", {}},
      // Voided: neither summarised nor carried.
      {"EAGLE1", "E-402", -30, 0, 4400, 0, {{"560000", 4400}}, 'A', '1', 'N', 1, 1, "VC", {}},
      // "SP" and "SS" become "NN" in the carried copy.
      {"FRANKS", "F-77", -35, -5, 50000, 0, {{"510000", 30000}, {"520000", 20000}}, 'A', '1', 'N', 1, 1, "SP", {}},
      {"FRANKS", "F-78", -120, -95, 12500, 0, {{"520000", 12500}}, 'A', '2', 'Y', 1, 1, "SS", {}},
      // Paid and already posted: payment and cash only.
      {"FRANKS", "F-79", -28, -8, 25000, 500, {{"510000", 25000}}, 'P', '1', 'Y', 1, 1, "CK", {{"CK2002", 24500}}},
      // The second payables and cash accounts.
      {"GREENW", "G-10", -5, 25, 18000, 0, {{"610000", 18000}}, 'A', '1', 'N', 2, 2, "NN", {}},
      // After the period end with a payment: summarised.
      {"GREENW", "G-11", 4, 34, 12000, 0, {{"610000", 12000}}, 'A', '1', 'N', 2, 2, "PP", {{"CK3001", 5000}}},
      {"GREENW", "G-12", -33, -3, 40000, 800, {{"610000", 40000}}, 'P', '2', 'N', 2, 2, "CK", {{"CK3002", 39200}}},
      // Due 31, 30, 90, 91 and 0 days before the run date.
      {"HARBOR", "H-300", -50, -31, 6600, 0, {{"570000", 6600}}, 'A', '1', 'N', 1, 1, "NN", {}},
      {"HARBOR", "H-301", -50, -30, 4400, 0, {{"570000", 4400}}, 'A', '1', 'N', 1, 1, "NN", {}},
      {"HARBOR", "H-302", -110, -90, 12000, 0, {{"570000", 12000}}, 'A', '1', 'Y', 1, 1, "NN", {}},
      {"HARBOR", "H-303", -111, -91, 3300, 0, {{"570000", 3300}}, 'A', '1', 'Y', 1, 1, "NN", {}},
      {"HARBOR", "H-304", -30, 0, 5500, 0, {{"570000", 5500}}, 'A', '1', 'N', 1, 1, "NN", {}},
      {"IRONWD", "I-1", -31, -1, 1999, 0, {{"520000", 1999}}, 'A', '1', 'N', 1, 1, "NN", {}},
      {"IRONWD", "I-2", -91, -61, 25000, 0, {{"520000", 10000}, {"530000", 8000}, {"540000", 7000}}, 'A', '2', 'N', 1, 1, "NN", {}},
      {"IRONWD", "I-3", -20, -20, 7500, 0, {{"520000", 7500}}, 'P', '2', 'N', 1, 1, "PD", {{"CK2020", 7500}}},
      {"JUNCTN", "J-55", -44, -14, 8995, 0, {{"580000", 8995}}, 'A', '1', 'N', 1, 1, "PP", {{"CK2030", 4000}}},
      {"JUNCTN", "J-56", -75, -45, 8995, 0, {{"580000", 8995}}, 'A', '1', 'Y', 1, 1, "NN", {}},
      {"JUNCTN", "J-57", -40, -40, -1250, 0, {{"580000", -1250}}, 'A', '3', 'Y', 1, 1, "NN", {}},
      {"KEYSTN", "K-9", -50, -20, 120000, 0, {{"590000", 120000}}, 'A', '1', 'N', 1, 1, "NN", {}},
      {"KEYSTN", "K-10", -20, 10, 120000, 0, {{"590000", 120000}}, 'A', '1', 'N', 1, 1, "NN", {}},
      // Only "PD" transactions: not aged.
      {"LAKESD", "L-1", -40, -10, 30000, 0, {{"600000", 30000}}, 'A', '1', 'N', 1, 1, "PD", {{"CK2040", 30000}}},
      {"LAKESD", "L-2", -70, -40, 15000, 0, {{"600000", 15000}}, 'A', '1', 'Y', 1, 1, "PD", {{"CK2041", 15000}}},
      {"MIDWST", "M-1", -32, -2, 14500, 0, {{"620000", 14500}}, 'A', '1', 'N', 2, 2, "NN", {}},
      {"MIDWST", "M-2", -150, -120, 6000, 0, {{"620000", 6000}}, 'A', '5', 'Y', 1, 1, "NN", {}},
      {"MIDWST", "M-3", -70, -50, 8800, 0, {{"620000", 8800}}, 'C', '2', 'Y', 1, 1, "NN", {}},
      {"MIDWST", "M-4", -63, -33, 23000, 0, {{"620000", 9000}, {"510000", 6000}, {"520000", 5000}, {"530000", 3000}}, 'A', '1', 'N', 1, 1, "NN", {}},
      {"MIDWST", "M-5", -18, -18, 9900, 198, {{"620000", 9900}}, 'P', '1', 'N', 1, 1, "CK", {{"CK2050", 9702}}},
  };
  return list;
}

// Holds no dates and a single account, which takes the whole amount.
struct AutoInvoice {
  const char* vendor;
  const char* reference;
  int64_t amount;
  const char* account;
};

const std::vector<AutoInvoice>& auto_invoices() {
  // These repeat entries of transactions(): JUNCTN's 8995 on account 580000 is also the amount of
  // J-55 and J-56.
  static const std::vector<AutoInvoice> list = {
      {"ACME01", "MONTHLY SUPPLIES", 12500, "510000"},
      {"JUNCTN", "PHONE SERVICE", 8995, "580000"},
      {"KEYSTN", "INSURANCE PREM", 120000, "590000"},
  };
  return list;
}

// Day numbers start at 0, so a date before that is held at 0: run day 100 with offset -150 gives
// 0, not -50. With so early a run date several dates fall together and the ages in the list no
// longer hold. From run day 150 on, no offset in use is cut.
int day_at(const DemoContext& demo, int offset) {
  return std::max(0, static_cast<int>(demo.ctx.run_day) + offset);
}

std::string ap_system_record(const DemoContext& demo) {
  const Layout& a = records::ap_system_layout();
  // Fields not set below keep what new_record puts there.
  std::string rec = records::new_record(a, demo.money());
  set_text(rec, a, "record_key", "AP");
  set_text(rec, a, "data_path", "");  // files in the data root
  records::set_byte(rec, a.field("period_counter"), 7);
  set_text(rec, a, "period_flag", "N");
  // Counted back from the run date like the transaction dates, so the period end keeps its place
  // among them.
  set_date(rec, a, "last_period_end", day_at(demo, -kLastPeriodDaysBack));
  set_text(rec, a, "generation", kGeneration);
  set_text(rec, a, "gl_posting", "Y");
  set_text(rec, a, "discount_account", "450000");
  // These three are fixed figures, not counted from the lists; adding a vendor or a transaction
  // does not change them.
  records::set_money(rec, a, "master_count", 50, demo.money());
  records::set_money(rec, a, "transaction_count", 250, demo.money());
  records::set_money(rec, a, "distribution_count", 400, demo.money());
  const char* payables[] = {"200000", "201000"};
  const char* cash[] = {"100000", "101000"};
  // Fills every account place the layout has. Places 1 and 2 take entries 0 and 1 of the arrays,
  // and from 3 on each gets "999999". A third real account needs the limit of 2 raised in both
  // lines as well as a new array entry.
  for (int k = 1; k <= records::kApAccounts; ++k) {
    set_text(rec, a, records::ap_payables_account_field(k), k <= 2 ? payables[k - 1] : "999999");
    set_text(rec, a, records::ap_cash_account_field(k), k <= 2 ? cash[k - 1] : "999999");
  }
  return rec;
}

// Turns one list entry into a record. Distribution and payment places the entry does not use stay
// as new_record left them.
std::string transaction_record(const DemoContext& demo, const Transaction& t) {
  const Layout& l = records::ap_transaction_layout();
  std::string rec = records::new_record(l, demo.money());
  set_text(rec, l, "vendor_id", t.vendor);
  set_text(rec, l, "invoice_reference", t.reference);
  set_date(rec, l, "invoice_date", day_at(demo, t.invoice_days));
  // The packed setter is given cents as a double, which holds whole numbers of this size exactly.
  set_packed(rec, l, "invoice_amount", static_cast<double>(t.amount));
  set_date(rec, l, "due_date", day_at(demo, t.due_days));
  set_packed(rec, l, "discount_amount", static_cast<double>(t.discount));
  // Set for every transaction, also where the discount is 0. A1-1003, invoiced at -40, has its
  // discount date at -30.
  set_date(rec, l, "discount_date", day_at(demo, t.invoice_days + 10));
  for (size_t i = 0; i < t.distributions.size(); ++i) {
    // The layout's field names count from 1, the vector from 0. M-4 has the most distributions in
    // the list, four.
    const int n = static_cast<int>(i + 1);
    set_text(rec, l, records::ap_distribution_account_field(n), t.distributions[i].account_or_reference);
    set_packed(rec, l, records::ap_distribution_amount_field(n), static_cast<double>(t.distributions[i].cents));
  }
  // The one-character codes are made into strings of length 1 for set_text.
  set_text(rec, l, "status", std::string(1, t.status));
  set_text(rec, l, "class_code", std::string(1, t.class_code));
  set_text(rec, l, "posted_flag", std::string(1, t.posted));
  // The leading "0" gives two characters for a one-digit account number only; 10 would become
  // "010".
  set_text(rec, l, "cash_account_number", "0" + std::to_string(t.cash));
  set_text(rec, l, "payables_account_number", "0" + std::to_string(t.payables));
  set_text(rec, l, "transaction_type", t.type);
  for (size_t i = 0; i < t.payments.size(); ++i) {
    const int n = static_cast<int>(i + 1);
    set_text(rec, l, records::ap_payment_reference_field(n), t.payments[i].account_or_reference);
    set_packed(rec, l, records::ap_payment_amount_field(n), static_cast<double>(t.payments[i].cents));
  }
  // Payment falls five days after the invoice, ahead of the discount date: -35 for A1-1003. DV-1
  // is of type "CK" but lists no payment, so it gets no payment date.
  if (!t.payments.empty()) set_date(rec, l, "payment_date", day_at(demo, t.invoice_days + 5));
  return rec;
}

// What a vendor owes: the open amounts of its open transactions of the aged
// classes (distributions, or the invoice amount of a credit, less payments).
std::map<std::string, int64_t> vendor_balances() {
  // Keyed by string, so ids are matched by their text and not by pointer. Amounts stay in whole
  // cents throughout.
  std::map<std::string, int64_t> owed;
  for (const Transaction& t : transactions()) {
    // Leaves out paid and closed transactions and class 4. For ACME01 that drops A1-1003, leaving
    // 12500 + 8000 = 20500.
    if (t.status != 'A' || t.class_code == '4') continue;
    int64_t open = 0;
    if (t.class_code == '3') {
      // A credit's amount is negative and lowers what is owed. CAPCTY comes to 61000 + 5050 + 0 -
      // 5000 = 61050.
      open = t.amount;
    } else {
      for (const Line& d : t.distributions) open += d.cents;
    }
    for (const Line& p : t.payments) open -= p.cents;
    // Has to follow the payment loop, since it replaces the result: L-1 is paid in full and would
    // be 0, but counts 30000. The type is made a string because comparing two char pointers would
    // compare addresses.
    if (std::string(t.type) == "PD") open = t.amount;  // still owed as the vendor's books show it
    // The first use of an id starts its sum at 0. A vendor with no counted transaction gets no
    // entry at all.
    owed[t.vendor] += open;
  }
  return owed;
}

// The balance is passed in so that the sums are formed once for all vendors, not once for each.
std::string master_record(const DemoContext& demo, const Vendor& v, int64_t balance) {
  const Layout& m = records::ap_master_layout();
  std::string rec = records::new_record(m, demo.money());
  set_text(rec, m, "vendor_id", v.id);
  set_text(rec, m, "name", v.name);
  set_text(rec, m, "address_line_1", v.street);
  set_text(rec, m, "address_line_2", v.city);
  // The year amounts are plain multiples of what is owed: ACME01's 20500 gives 61500 and 41000.
  // They use the sum even when zero_balance clears the balance field.
  set_packed(rec, m, "year_amount_1", static_cast<double>(balance * 3));
  set_packed(rec, m, "year_amount_2", static_cast<double>(balance * 2));
  set_packed(rec, m, "balance", static_cast<double>(v.zero_balance ? 0 : balance));
  return rec;
}

// Uses the same field names as a transaction but sets no dates or discount.
std::string auto_record(const DemoContext& demo, const AutoInvoice& a) {
  const Layout& l = records::ap_auto_layout();
  std::string rec = records::new_record(l, demo.money());
  set_text(rec, l, "vendor_id", a.vendor);
  set_text(rec, l, "invoice_reference", a.reference);
  set_packed(rec, l, "invoice_amount", static_cast<double>(a.amount));
  set_text(rec, l, records::ap_distribution_account_field(1), a.account);
  // The one distribution carries the full invoice amount, so the two always agree.
  set_packed(rec, l, records::ap_distribution_amount_field(1), static_cast<double>(a.amount));
  // From here on the values are the same for each auto invoice: open, class 1, not posted, first
  // cash and payables accounts.
  set_text(rec, l, "status", "A");
  set_text(rec, l, "class_code", "1");
  set_text(rec, l, "posted_flag", "N");
  set_text(rec, l, "cash_account_number", "01");
  set_text(rec, l, "payables_account_number", "01");
  set_text(rec, l, "transaction_type", "NN");
  return rec;
}

}  // namespace

// Each file is created, opened, filled and closed before the next one. add_record is given no file
// name, so the file must be open before the first record is added. A new file should follow the
// same four steps.
void ap_demo(DemoContext& demo) {
  const std::string& cc = demo.company();
  demo.add_setup_record(records::ap_system_layout(), ap_system_record(demo), "ap_installed");

  // The empty first argument matches the empty data_path in the set-up record; change the two
  // together.
  const std::string master = records::ap_file_name("", "APMST", kGeneration, cc);
  demo.create_keyed_file(master, "A/P MASTER FILE FOR " + cc, kMasterBlocks);
  demo.open_keyed(master, "A/P MASTER FILE FOR " + cc, records::kApMasterRecordLength);
  // Formed from the transaction list itself, so the master file can be written before the
  // transaction file.
  const std::map<std::string, int64_t> owed = vendor_balances();
  for (const Vendor& v : vendors()) {
    auto it = owed.find(v.id);
    // find rather than [] because owed is const and may lack a vendor; that vendor's amounts are
    // then all 0.
    demo.add_record(records::ap_master_layout(), master_record(demo, v, it == owed.end() ? 0 : it->second));
  }
  demo.close_files();

  const std::string trn = records::ap_file_name("", "APTRN", kGeneration, cc);
  demo.create_keyed_file(trn, "A/P TRANSACTION FILE FOR " + cc, kTransactionBlocks);
  demo.open_keyed(trn, "A/P TRANSACTION FILE FOR " + cc, records::kApTransactionRecordLength);
  for (const Transaction& t : transactions())
    demo.add_record(records::ap_transaction_layout(), transaction_record(demo, t));
  demo.close_files();

  // Named without the generation, so changing kGeneration renames the other two files but not this
  // one.
  const std::string autos = records::ap_file_name("", "APAUTO", cc);
  demo.create_keyed_file(autos, "A/P AUTO INVOICE FILE FOR " + cc, kAutoBlocks);
  // Opened with the transaction record length, though the records are built from the auto layout.
  demo.open_keyed(autos, "A/P AUTO INVOICE FILE FOR " + cc, records::kApTransactionRecordLength);
  for (const AutoInvoice& a : auto_invoices()) demo.add_record(records::ap_auto_layout(), auto_record(demo, a));
  demo.close_files();
}

}  // namespace desk::demo
