// The automatic transaction listing over the whole of ARAUTO.D: the
// records are read on the caller's thread (the record-file service), their
// lines made on worker threads a batch at a time, and printed in key order
// with the page headings and the blank line between customers.
#pragma once

#include <string>
#include <vector>

#include "lib/format/report/line_block.h"
#include "services/recfile/recfile.h"
#include "programs/rcfc/auto_report.h"

namespace desk::records { class FileHandle; }

namespace desk::programs::rcfc {

// Records read together (a batch of rows in key order) and their
// listing lines.
struct ListingBatch {
  recfile::KeyRecords rows;
  // The rows' lines, with a blank line wherever the customer changes
  // (breaks[i] set for it).
  report::LineBlock lines;
  std::vector<bool> breaks;
  std::string first_customer, last_customer;  // of the first and the last row
};

// Makes the batch's lines from its records.
void make_listing_lines(ListingBatch& batch);

// Lists every record of the file through the report (begun, not finished).
void list_transactions(records::FileHandle& autos, AutoReport& listing);

}  // namespace desk::programs::rcfc
