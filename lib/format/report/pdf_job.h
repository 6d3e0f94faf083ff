// A print job as a PDF document, drawn with cairo's PDF surface: one PDF
// page per printed page, the job's 66 lines to a Letter sheet in a
// monospace font that has every code-page 437 look-alike (DejaVu Sans Mono,
// found through fontconfig), 80-column jobs on portrait sheets and wider
// ones on landscape sheets, the document title and creation date set.
//
//   format::PrintedJob job = format::read_printed_job(bytes);
//   std::string pdf = report::job_pdf(job, {"KTDC - INVOICES", "2026-03-15T09:30:12"});
//
//   report::write_job_pdf(env, job_path, dos::job_pdf_path(job_path));
#pragma once

#include <stdexcept>
#include <string>

#include "lib/format/printed_job.h"
#include "services/dos/env.h"

namespace desk::report {

// The PDF could not be made (no usable font, cairo failed, the file could
// not be read or written). what() is a one-line message.
class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PdfInfo {
  std::string title;    // the document title
  std::string created;  // creation date "YYYY-MM-DDTHH:MM:SS"; "" for none
};

// Where the lines of a job go on its sheets (points, from the top left).
struct PdfSheet {
  double width = 612, height = 792;  // Letter, portrait
  int columns = 80;                  // character columns across
  double font_size = 11;
  double pitch = 0;    // points from one column to the next
  double leading = 0;  // points from one line to the next (66 to a sheet)
  double left = 0;     // left edge of column 1
  double top = 0;      // top of line 1
  bool landscape() const { return width > height; }
};

// The sheet for a job of that width: up to 80 columns portrait, wider
// landscape; the font as large as both the 66 lines and the columns allow.
PdfSheet pdf_sheet(int job_width);

// The PDF document of a job (one blank sheet for a job with no printed
// page). Throws PdfError.
std::string job_pdf(const format::PrintedJob& job, const PdfInfo& info);

// Reads the job file at job_path and writes its PDF to pdf_path whole
// (through a temporary name). The title is the program code and the
// report's own title ("RCFC - AUTOMATIC A/R TRANSACTIONS LISTING"; the
// job's name when the report has no end line), the creation date the
// job's start from its name. Throws PdfError.
void write_job_pdf(dos::Env& env, const std::string& job_path, const std::string& pdf_path);

// The title write_job_pdf gives a job file's PDF.
std::string job_pdf_title(const std::string& job_path, const format::PrintedJob& job);

}  // namespace desk::report
