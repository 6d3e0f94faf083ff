// Print run over SITSF.D or SITIF.D in key order.
#include "programs/ktdc/print_run.h"

#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/sitif_layouts.h"
#include "lib/records/record_layer.h"
#include "programs/ktdc/print_format.h"
#include "services/recfile/recfile.h"

namespace desk::ktdc {
namespace {

// Walks one keyed file in key order.
class KeyWalk {
 public:
  KeyWalk(records::RecordLayer& layer, int slot) : layer_(layer), slot_(slot) {}

  // First key at or after `key`; false when there is none.
  bool first(const std::string& key) { return step(1, key); }
  bool next() { return step(2, key_); }

  const std::string& key() const { return key_; }
  const std::string& record() const { return record_; }

 private:
  bool step(int mode, const std::string& key) {
    layer_.file_slot = slot_;
    layer_.context().index_numbers[slot_] = 1;
    layer_.key_length = records::kInvoiceKeyLength;
    layer_.key_text() = key;
    layer_.find_mode = mode;
    layer_.find();
    if (layer_.status != 0 && layer_.status != recfile::kNextKey) return false;
    key_ = layer_.key_text();
    layer_.read_record();
    if (layer_.status != 0) return false;
    record_ = layer_.record_text();
    return true;
  }

  records::RecordLayer& layer_;
  int slot_;
  std::string key_;
  std::string record_;
};

}  // namespace

std::array<std::string, 4> customer_lines(RunFiles files, const std::string& customer_id) {
  records::RecordLayer& rl = files.layer;
  rl.file_slot = files.customer_slot;
  rl.context().index_numbers[files.customer_slot] = 1;
  rl.key_length = records::kCustomerKeyLength;
  rl.key_text() = customer_id;
  rl.find_mode = 0;
  if (!format::trim_right(customer_id).empty()) rl.find();
  if (format::trim_right(customer_id).empty() || rl.status != 0) {
    return {std::string(kDeletedCustomer), "", "", ""};
  }
  rl.read_record();
  if (rl.status != 0) return {std::string(kDeletedCustomer), "", "", ""};
  const records::Layout& l = records::customer_layout();
  std::string r = rl.record_text();
  r.resize(std::max(r.size(), static_cast<size_t>(l.record_length)), ' ');
  return {records::get_text(r, l, "name"), records::get_text(r, l, "address_line_1"),
          records::get_text(r, l, "address_line_2"), records::get_text(r, l, "city_line")};
}

int print_invoices(RunFiles files, const FormSetup& form, const TermsTable& terms,
                   const InvoiceRange& range, PrintOutput& out) {
  InvoicePrinter printer(form, out);
  KeyWalk walk(files.layer, files.invoice_slot);
  const bool product = form.kind == InvoiceKind::kProduct;
  auto in_range = [&](const std::string& number) {
    return range.all || (number >= range.begin && number <= range.end);
  };

  bool have = walk.first(range.all ? std::string() : range.begin);
  bool skipping = false;  // the current invoice lies outside the range
  while (have) {
    const std::string number = format::pad_right(format::left(walk.key(), 6), 6);
    if (!range.all && number > range.end) break;
    const std::string record = walk.record();
    const char kind = record_kind(record);
    if (kind == 'A') {
      printer.close_invoice();
      skipping = !in_range(number);
      std::string b_record;
      have = walk.next();
      // A product invoice's second header follows its first at once.
      if (product && have && record_kind(walk.record()) == 'B' &&
          record_invoice_number(walk.record()) == record_invoice_number(record)) {
        b_record = walk.record();
        have = walk.next();
      }
      if (skipping) continue;
      InvoiceHeader header =
          product ? read_product_header(record, b_record) : read_service_header(record);
      complete_dates_and_terms(header, terms);
      header.texts.customer = customer_lines(files, header.customer_id);
      printer.start_invoice(header.texts);
      continue;
    }
    // Second headers are no lines; lines before any header have no invoice.
    if (kind != 'B' && !skipping) printer.add_line(read_line(form.kind, record));
    have = walk.next();
  }
  printer.close_invoice();
  return printer.invoices_printed();
}

}  // namespace desk::ktdc
