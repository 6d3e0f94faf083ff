// The print subcommands over the printer folder's job files, the page
// model, the PDF writer and the print command.
#include "tools/print/print_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>

#include "lib/format/printed_job.h"
#include "lib/format/report/pdf_job.h"
#include "lib/format/report/print_settings.h"
#include "services/dos/env.h"
#include "services/dos/host_path.h"
#include "services/dos/print_command.h"
#include "services/dos/print_jobs.h"
#include "services/dos/printer.h"
#include "services/dos/whole_file.h"

namespace desk::tools {
namespace {

// Lists print jobs, shows their text, turns them into PDF files or passes them to a print command.
// run_print_command has parse fill one Options, then hands it to the function for the chosen
// subcommand. The three that work on a single job turn its name into a path through job_path,
// while list takes its jobs from the folder. Reported failures go to err with a return of 1, and
// results go to out with a return of 0.
constexpr const char* kUsage =
    "usage: desk print list | show JOB | pdf JOB [--out FILE] | send JOB"
    " [--data DIR] [--printer DIR]";

// The printer folder defaults to one derived from data, but send reads its print settings from
// data even when --printer is given.
struct Options {
  std::string sub;
  std::string job;
  std::string out;
  std::string data = "./data";
  std::string printer;
};

// The first plain word is the subcommand and the second the job; a third, an empty argument or an
// unknown option is refused. Options may stand anywhere among them, and a repeated one keeps its
// last value.
bool parse(const std::vector<std::string>& args, Options* o, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string* target = nullptr;
    if (a == "--data") target = &o->data;
    else if (a == "--printer") target = &o->printer;
    else if (a == "--out") target = &o->out;
    if (target != nullptr) {
      // The word after an option is taken as its value even if it starts with a dash; only a
      // missing or empty one is refused.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "desk print: option " << a << " needs a value\n" << kUsage << '\n';
        return false;
      }
      *target = args[++i];
    } else if (!a.empty() && a[0] != '-' && o->sub.empty()) {
      o->sub = a;
    } else if (!a.empty() && a[0] != '-' && o->job.empty()) {
      o->job = a;
    } else {
      err << "desk print: unexpected " << a << '\n' << kUsage << '\n';
      return false;
    }
  }
  const bool needs_job = o->sub == "show" || o->sub == "pdf" || o->sub == "send";
  if (o->sub != "list" && !needs_job) {
    err << (o->sub.empty() ? std::string("desk print: no subcommand")
                           : "desk print: unknown subcommand " + o->sub)
        << '\n' << kUsage << '\n';
    return false;
  }
  if (needs_job && o->job.empty()) {
    err << "desk print " << o->sub << ": no job named\n" << kUsage << '\n';
    return false;
  }
  if (!needs_job && !o->job.empty()) {
    err << "desk print list: unexpected " << o->job << '\n' << kUsage << '\n';
    return false;
  }
  if (!o->out.empty() && o->sub != "pdf") {
    err << "desk print " << o->sub << ": --out is for pdf only\n";
    return false;
  }
  // This waits until the loop is done because --data may come last, and the default folder depends
  // on its final value.
  if (o->printer.empty()) o->printer = dos::default_printer_folder(o->data);
  return true;
}

// The host path of the job a name stands for, or "" with a message. Only
// job names are taken, so a name never reaches outside the printer folder.
std::string job_path(dos::Env& env, const Options& o, std::ostream& err) {
  if (!dos::parse_job_name(o.job)) {
    err << "desk print " << o.sub << ": " << o.job
        << " is not a job name (desk print list shows them)\n";
    return "";
  }
  std::string name = o.job;
  // The size test must come first: for a shorter name, size() - 4 would wrap around and substr
  // would throw.
  if (name.size() < 4 || name.substr(name.size() - 4) != ".txt") name += ".txt";
  const std::string path = dos::join_path(dos::normalize_host_path(o.printer), name);
  if (!env.exists(path)) {
    err << "desk print " << o.sub << ": no print job " << o.job << " in " << o.printer << '\n';
    return "";
  }
  return path;
}

bool read_job(dos::Env& env, const std::string& path, format::PrintedJob* job, std::ostream& err,
              const std::string& sub) {
  std::string bytes;
  const dos::IoStatus st = dos::read_whole_file(env, path, &bytes);
  if (!st.ok()) {
    err << "desk print " << sub << ": cannot read " << path << ": " << st.message << '\n';
    return false;
  }
  *job = format::read_printed_job(bytes);
  return true;
}

int list(dos::Env& env, const Options& o, std::ostream& out, std::ostream& err) {
  std::vector<dos::JobFile> jobs;
  const dos::IoStatus st = dos::list_print_jobs(env, dos::normalize_host_path(o.printer), &jobs);
  if (!st.ok()) {
    err << "desk print list: " << o.printer << ": " << st.message << '\n';
    return 1;
  }
  if (jobs.empty()) {
    out << "no print jobs in " << o.printer << '\n';
    return 0;
  }
  // The starting widths 3 and 7 are the lengths of the headings JOB and PROGRAM, so a column never
  // gets narrower than its title.
  size_t name_width = 3;
  for (const dos::JobFile& j : jobs) name_width = std::max(name_width, j.id.name.size());
  size_t code_width = 7;
  for (const dos::JobFile& j : jobs) code_width = std::max(code_width, j.id.program.size());
  // The max keeps resize from cutting a string that is longer than n.
  auto pad = [](std::string s, size_t n) {
    s.resize(std::max(n, s.size()), ' ');
    return s;
  };
  char line[64];
  out << pad("JOB", name_width) << "  " << pad("PROGRAM", code_width)
      << "  DATE        TIME      PAGES       BYTES  PDF\n";
  for (const dos::JobFile& j : jobs) {
    format::PrintedJob job;
    // Each job is read in full to count its pages. One unreadable job ends the listing with 1,
    // after the rows before it have been printed.
    if (!read_job(env, j.path, &job, err, "list")) return 1;
    // The PDF column tests the default path only, so a PDF written elsewhere with --out does not
    // count.
    std::snprintf(line, sizeof line, "  %s  %s  %5zu  %10llu  %s", dos::job_date_text(j.id.started).c_str(),
                  dos::job_time_text(j.id.started).c_str(), job.pages.size(),
                  static_cast<unsigned long long>(j.size),
                  env.exists(dos::job_pdf_path(j.path)) ? "Y" : "N");
    out << pad(j.id.name, name_width) << "  " << pad(j.id.program, code_width) << line << '\n';
  }
  return 0;
}

int show(dos::Env& env, const Options& o, std::ostream& out, std::ostream& err) {
  const std::string path = job_path(env, o, err);
  format::PrintedJob job;
  if (path.empty() || !read_job(env, path, &job, err, o.sub)) return 1;
  for (size_t p = 0; p < job.pages.size(); ++p) {
    // Form feeds go between pages only: three pages give two.
    if (p > 0) out << "\f\n";
    out << format::page_text(job.pages[p]);
  }
  return 0;
}

int pdf(dos::Env& env, const Options& o, std::ostream& out, std::ostream& err) {
  const std::string path = job_path(env, o, err);
  if (path.empty()) return 1;
  const std::string target = o.out.empty() ? dos::job_pdf_path(path) : o.out;
  try {
    // Only PdfError is turned into a message here; other exceptions pass on to the caller. The
    // target path is printed only once the write has succeeded.
    report::write_job_pdf(env, path, target);
  } catch (const report::PdfError& e) {
    err << "desk print pdf: " << e.what() << '\n';
    return 1;
  }
  out << target << '\n';
  return 0;
}

int send(dos::Env& env, const Options& o, std::ostream& out, std::ostream& err) {
  const std::string path = job_path(env, o, err);
  if (path.empty()) return 1;
  report::PrintSettings settings;
  std::string error;
  if (!report::read_print_settings(env, o.data, &settings, &error)) {
    err << "desk print send: " << error << '\n';
    return 1;
  }
  // An empty command has to stop here, because the success message below reads command[0].
  if (settings.command.empty()) {
    err << "desk print send: no print command: put a \"COMMAND\" line in "
        << report::kPrintSettingsFile << " in the data root\n";
    return 1;
  }
  // The command is given the path of the job's .txt file, not of a PDF.
  const dos::CommandResult r = dos::run_print_command(settings.command, path);
  if (!r.ok) {
    err << "desk print send: " << r.message << '\n';
    return 1;
  }
  out << o.job << " sent to " << settings.command[0] << '\n';
  return 0;
}

}  // namespace

int run_print_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  if (!parse(args, &o, err)) return 1;
  dos::Env& env = *dos::posix_env();
  if (o.sub == "list") return list(env, o, out, err);
  if (o.sub == "show") return show(env, o, out, err);
  if (o.sub == "pdf") return pdf(env, o, out, err);
  // parse lets only four subcommands through, so what is left here is send. A new subcommand needs
  // a test in parse as well as one above this line.
  return send(env, o, out, err);
}

}  // namespace desk::tools
