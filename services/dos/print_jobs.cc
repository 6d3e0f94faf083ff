// Job file names, the job list of a printer folder and the PDF beside a job.
#include "services/dos/print_jobs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <tuple>

#include "services/dos/host_path.h"

namespace desk::dos {
namespace {

constexpr std::string_view kJobExtension = ".txt";

bool all_digits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Does no checking of its own: callers pass at most four characters that all_digits has accepted,
// so the result cannot overflow.
int number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

std::optional<JobName> parse_job_name(std::string_view file_name) {
  std::string_view n = file_name;
  // A bare ".txt" is left whole here and is then refused by the length test below.
  if (n.size() > kJobExtension.size() && n.substr(n.size() - kJobExtension.size()) == kJobExtension)
    n.remove_suffix(kJobExtension.size());
  // CODE-YYYYMMDD-HHMMSS-NNN
  constexpr size_t kTail = 1 + 8 + 1 + 6 + 1 + 3;
  // The tail is 20 characters, so a name needs at least 21 to leave room for a program code.
  // "KTDC-20261223-093012-001" has 24, which makes the first 4 the code.
  if (n.size() <= kTail) return std::nullopt;
  const std::string_view code = n.substr(0, n.size() - kTail);
  const std::string_view tail = n.substr(n.size() - kTail);
  // Positions count from the dash after the code: dashes at 0, 9 and 16, with the date at 1, the
  // time at 10 and the sequence at 17.
  if (tail[0] != '-' || tail[9] != '-' || tail[16] != '-') return std::nullopt;
  const std::string_view date = tail.substr(1, 8), time = tail.substr(10, 6), seq = tail.substr(17, 3);
  if (!all_digits(date) || !all_digits(time) || !all_digits(seq)) return std::nullopt;
  // A dash or a lower-case letter in the code refuses the name; the printer device builds its
  // codes from upper-cased letters and digits.
  if (!std::all_of(code.begin(), code.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c));
      }))
    return std::nullopt;
  JobName j;
  j.name = std::string(n);
  j.program = std::string(code);
  j.started = {number(date.substr(0, 4)), number(date.substr(4, 2)), number(date.substr(6, 2)),
               number(time.substr(0, 2)), number(time.substr(2, 2)), number(time.substr(4, 2))};
  j.sequence = number(seq);
  const PrintTime& t = j.started;
  // The fields are all digits and so never negative, which is why hour, minute and second need
  // only an upper bound. Second 60 admits a leap second, and sequence 000 is refused because
  // numbering starts at 1.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 60 || j.sequence < 1)
    return std::nullopt;
  return j;
}

std::string job_date_text(const PrintTime& t) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%04d", t.month, t.day, t.year);
  return s;
}

std::string job_time_text(const PrintTime& t) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return s;
}

std::string job_iso_time(const PrintTime& t) {
  char s[32];
  std::snprintf(s, sizeof s, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return s;
}

IoStatus list_print_jobs(Env& env, const std::string& folder, std::vector<JobFile>* jobs) {
  jobs->clear();
  if (!env.is_directory(folder)) return IoStatus::Ok();
  std::vector<std::string> names;
  IoStatus st = env.list_directory(folder, &names);
  if (!st.ok()) return st;
  for (const std::string& name : names) {
    // parse_job_name also takes names without the extension, so it is required here to keep such
    // files out of the list.
    if (name.size() <= kJobExtension.size() ||
        name.substr(name.size() - kJobExtension.size()) != kJobExtension)
      continue;
    std::optional<JobName> id = parse_job_name(name);
    if (!id) continue;
    JobFile job{*id, join_path(folder, name), 0};
    std::unique_ptr<File> file;
    // A file that cannot be opened, for example one removed since the folder was read, is left out
    // without failing the whole list.
    if (!env.open(job.path, OpenMode::kRead, &file).ok()) continue;
    file->size(&job.size);
    jobs->push_back(std::move(job));
  }
  // Sequence numbers are tried afresh for each code and second, so two programs can share both;
  // the name settles such ties and keeps the order stable between calls.
  auto order = [](const JobFile& j) {
    const PrintTime& t = j.id.started;
    return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, j.id.sequence, j.id.name);
  };
  std::sort(jobs->begin(), jobs->end(),
            [&](const JobFile& a, const JobFile& b) { return order(a) > order(b); });
  return IoStatus::Ok();
}

std::string job_pdf_path(const std::string& job_path) {
  std::string p = job_path;
  // A path without ".txt" keeps its whole name and just gains ".pdf".
  if (p.size() >= kJobExtension.size() && p.substr(p.size() - kJobExtension.size()) == kJobExtension)
    p.resize(p.size() - kJobExtension.size());
  return p + ".pdf";
}

}  // namespace desk::dos
