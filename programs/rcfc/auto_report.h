// RCFC's two printed reports, the automatic transaction listing and the
// control report: 132 columns, a page heading of 10 lines whenever the
// page counter is 1 or more than 55 lines are used, one line per record
// through the record mask, and the end line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/chain/context/chain_context.h"
#include "lib/format/report/line_block.h"
#include "lib/format/report/print_job.h"
#include "lib/format/report/report.h"
#include "programs/rcfc/auto_record.h"

namespace desk::programs::rcfc {

inline constexpr std::string_view kListingTitle = "AUTOMATIC TRANSACTION LISTING";
inline constexpr std::string_view kDeletedLine = "*** DELETED ***";
inline constexpr int kReportWidth = 132;
inline constexpr int kPageColumn = 120;
inline constexpr int kLinesBeforeNewPage = 55;

inline constexpr std::string_view kHeading1 =
    "CUST.   TRN.  TRN.  PROD           TRANS.             STATE        COUNTY         CITY       TRMS                   BILL   START";
inline constexpr std::string_view kHeading2 =
    " ID      #    TYPE  CODE  STAT     AMOUNT     T/E      TAX          TAX           TAX        CODE   COMMENT    FRQ  PRDS   DATE";
inline constexpr std::string_view kHeading3 =
    "------  ---   ----  ----  ----  ------------  ---  ------------  ------------  ------------  ----  ----------  ---  ----  --------";
inline constexpr std::string_view kRecordMask =
    "\\    \\   \\\\    \\\\    \\\\    \\\\   #########.##-  \\\\  #########.##- #########.##- #########.##-  \\\\   \\        \\  \\\\   ####  \\      \\";

// The control report's title: the program title followed by "Control Report".
std::string control_report_title(std::string_view program_title);

// One record's line: customer ID, number, type, product code, status,
// amount, T/E flag, the three taxes, terms code, comment, frequency,
// periods to bill and the beginning date as month/day/year.
std::string record_line(const AutoTransaction& t);
// The same appended to `out`.
void append_record_line(std::string& out, const AutoTransaction& t);

// The report settings from the chain context: run date, form feed, the
// compressed-print string as the first line of each page, the report
// heading line, the company name and the title, 132 columns, "PAGE " at
// column 120.
report::ReportSetup auto_report_setup(const chain::ChainContext& context,
                                      std::string company_name, std::string title);

class AutoReport {
 public:
  // Prints through the job (made with auto_report_setup); the job must
  // outlive the report.
  AutoReport(report::PrintJob& job, std::string normal_print);

  // A record's line, under a new page heading when one is due. With
  // `customer_break` a blank line separates it from the record before
  // (not at the top of a page).
  void record(const AutoTransaction& t, bool customer_break = false);
  // The same with the record's line already made (record_line).
  void record_line_text(std::string_view line, bool customer_break = false);
  // Records' lines in order with the blank lines between customers among
  // them (breaks[i] set for such a blank line), as record_line_text one by
  // one would print them: a blank line due first on a new page is left
  // out. The lines between page headings go out as one piece.
  void record_lines(const report::LineBlock& block, const std::vector<bool>& breaks);
  // The blank line between customers before the next record's line, unless
  // that record starts a new page.
  void customer_break();
  // A line under the last record ("*** DELETED ***").
  void note(std::string_view text);
  // The end: a blank line, "*** END OF " + title + " ***", the
  // normal-print string and a new page. A report without records still
  // gets its heading first.
  void finish();

  bool started() const { return report_.page() > 0; }
  int page() const { return report_.page(); }

 private:
  // Begins a page when one is due; true when it did.
  bool page_if_due();
  report::Report& report_;
  std::string normal_print_;
  // The column heading under the page heading.
  const std::vector<std::string> heading_lines_ = {"", std::string(kHeading1), std::string(kHeading2),
                                                   std::string(kHeading3), ""};
};

}  // namespace desk::programs::rcfc
