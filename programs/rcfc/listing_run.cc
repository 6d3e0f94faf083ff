// Reading, line making and printing of the automatic transaction listing.
#include "programs/rcfc/listing_run.h"

#include <utility>

#include "lib/format/report/ordered_chunks.h"
#include "lib/records/file_handle.h"
#include "lib/records/row_batches.h"

namespace desk::programs::rcfc {
void make_listing_lines(ListingBatch& batch) {
  batch.lines.clear();
  batch.breaks.clear();
  std::string record;
  for (int i = 0; i < batch.rows.count; ++i) {
    record.assign(batch.rows.record(i));
    const AutoTransaction t = read_transaction(record);
    if (i == 0) {
      batch.first_customer = t.customer_id;
    } else if (t.customer_id != batch.last_customer) {
      batch.lines.print_line("");
      batch.breaks.push_back(true);
    }
    append_record_line(batch.lines.open_line(), t);
    batch.lines.end_line();
    batch.breaks.push_back(false);
    batch.last_customer = t.customer_id;
  }
}

void list_transactions(records::FileHandle& autos, AutoReport& listing) {
  report::OrderedChunks<ListingBatch> lines(report::formatting_threads(), make_listing_lines);
  bool first = true;
  std::string last_customer;
  // The oldest batch in work, printed in order; its buffers serve the next batch.
  auto print_oldest = [&] {
    ListingBatch done = lines.take();
    if (!first && done.first_customer != last_customer) listing.customer_break();
    listing.record_lines(done.lines, done.breaks);
    first = false;
    last_customer = done.last_customer;
    return done;
  };

  // Each batch of rows, read in a read transaction of its own, goes whole
  // to a worker; the batch taken back lends its buffers to the next read.
  records::RowBatches reading(autos, records::KeyRange::all());
  ListingBatch batch;
  while (reading.next(batch.rows)) {
    ListingBatch next = lines.full() ? print_oldest() : ListingBatch();
    lines.submit(std::move(batch));
    batch = std::move(next);
  }
  while (!lines.empty()) print_oldest();
}

}  // namespace desk::programs::rcfc
