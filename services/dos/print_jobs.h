// The print jobs in a printer folder: their file names read back (program,
// start time, sequence, as the printer device names them), the jobs listed
// newest first, and the PDF file that belongs beside a job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/dos/env.h"
#include "services/dos/printer.h"

namespace desk::dos {

// What a job's file name says: "KTDC-20261223-093012-001.txt".
struct JobName {
  std::string name;     // the name without ".txt": "KTDC-20261223-093012-001"
  std::string program;  // "KTDC"
  PrintTime started;    // when the job started
  int sequence = 1;
};

// The parts of a job file name (with or without ".txt"); nullopt for any
// other name.
std::optional<JobName> parse_job_name(std::string_view file_name);

// "MM/DD/YYYY" and "HH:MM:SS" of a job's start; "YYYY-MM-DDTHH:MM:SS".
std::string job_date_text(const PrintTime& t);
std::string job_time_text(const PrintTime& t);
std::string job_iso_time(const PrintTime& t);

struct JobFile {
  JobName id;
  std::string path;   // host path of the text file
  uint64_t size = 0;  // bytes
};

// The job files of a folder, newest first (by start time, then sequence).
// A folder that does not exist holds no jobs.
IoStatus list_print_jobs(Env& env, const std::string& folder, std::vector<JobFile>* jobs);

// The host path of a job's PDF: the job's path with ".pdf" for ".txt".
std::string job_pdf_path(const std::string& job_path);

}  // namespace desk::dos
