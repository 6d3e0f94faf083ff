// Reading, line making and printing of the automatic transaction listing.
#include "programs/rcfc/listing_run.h"

#include <string_view>
#include <utility>

#include "lib/format/report/ordered_chunks.h"
#include "lib/records/cursor.h"
#include "lib/records/file_handle.h"
#include "lib/records/read_batches.h"

namespace desk::programs::rcfc {
namespace {

constexpr size_t kRecordsPerBatch = 2048;
constexpr size_t kIdLength = 6;

}  // namespace

void make_listing_lines(ListingBatch& batch) {
  batch.lines.clear();
  batch.customers.clear();
  for (size_t i = 0; i < batch.count; ++i) {
    const AutoTransaction t = read_transaction(batch.records[i]);
    append_record_line(batch.lines.open_line(), t);
    batch.lines.end_line();
    batch.customers.append(t.customer_id, 0, kIdLength);
    batch.customers.resize(kIdLength * (i + 1), ' ');
  }
}

void list_transactions(records::FileHandle& autos, AutoReport& listing) {
  report::OrderedChunks<ListingBatch> lines(report::formatting_threads(), make_listing_lines);
  bool first = true;
  std::string last_customer;
  // The oldest batch in work, printed in order; its buffers serve the next batch.
  auto print_oldest = [&] {
    ListingBatch done = lines.take();
    auto customer = [&](size_t i) {
      return std::string_view(done.customers).substr(kIdLength * i, kIdLength);
    };
    // Each customer's records in one piece.
    for (size_t i = 0, n = done.lines.lines(); i < n;) {
      size_t end = i + 1;
      while (end < n && customer(end) == customer(i)) ++end;
      listing.record_lines(done.lines, i, end - i, !first && customer(i) != last_customer);
      first = false;
      last_customer.assign(customer(i));
      i = end;
    }
    done.count = 0;
    return done;
  };
  ListingBatch batch;
  auto hand_over = [&] {
    ListingBatch next = lines.full() ? print_oldest() : ListingBatch();
    lines.submit(std::move(batch));
    batch = std::move(next);
  };

  records::ReadBatches reads(autos.layer());
  records::Cursor walk(autos, records::KeyRange::all());
  while (walk.next()) {
    reads.step();
    if (batch.count == batch.records.size()) batch.records.emplace_back();
    batch.records[batch.count++] = walk.record();
    if (batch.count == kRecordsPerBatch) hand_over();
  }
  reads.pause();
  if (batch.count > 0) hand_over();
  while (!lines.empty()) print_oldest();
}

}  // namespace desk::programs::rcfc
