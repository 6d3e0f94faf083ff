// The demo command: a fresh chain context for company "01" and every
// module's demo step over one record-file service.
#include "tools/demo/demo_command.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include "lib/format/calendar.h"
#include "tools/data/data_root.h"
#include "tools/data/field_text.h"
#include "tools/demo/company_demo.h"
#include "tools/demo/demo_context.h"
#include "tools/demo/large_demo.h"

namespace desk::tools {
namespace {

// Parses the words after "demo", refuses to replace an existing company unless told to, then runs
// the demo steps in order over one record-file service and one record layer. The steps share a
// DemoContext, whose chain context carries the company code, the run day and the state of the open
// file slots. A step reports failure by throwing; the command then names the module, removes the
// company file and returns 1. Help and success return 0.
constexpr const char* kUsage =
    "usage: desk demo [--data DIR] [--company CC] [--date MM/DD/YY] [--force] [--records N]";

// The most records --records makes per file: six-digit invoice numbers
// hold a quarter of them as invoices.
constexpr long kMostRecords = 3000000;

// The length is tested first, so both characters exist when they are read. The casts matter
// because isalnum is undefined for negative char values.
bool company_code_ok(const std::string& code) {
  return code.size() == 2 && std::isalnum(static_cast<unsigned char>(code[0])) &&
         std::isalnum(static_cast<unsigned char>(code[1]));
}

// Today as a day number, kept inside the two-digit year window.
int today_day() {
  using namespace std::chrono;
  // system_clock counts in UTC, so around midnight this date can differ from the local one.
  year_month_day ymd{floor<days>(system_clock::now())};
  int y = static_cast<int>(ymd.year());
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%02d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), y % 100);
  int day = 0;
  // The text keeps only the last two digits of the year, so 2050 would look the same as 1950. A
  // year outside 1950 to 2049, or text that does not convert, gives day 0.
  if (y < 1950 || y > 2049 || !date_text_to_day(text, &day)) day = 0;
  return day;
}

}  // namespace

int run_demo_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string data_dir = "./data";
  bool force = false;
  int run_day = today_day();
  std::string company = demo::kDemoCompany;
  long records = 0;  // --records: 0 = the demo's own few
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << kUsage << '\n'
          << "Creates the demo company 01 in the data root (default ./data); --force\n"
             "replaces one that is there. Its invoices are dated on the day it is made\n"
             "(or the --date given): run the suite with that date to see current work.\n"
             "--records N makes its customer, service invoice and automatic transaction\n"
             "files afresh with N records each (a large company to time the programs on).\n";
      return 0;
    } else if ((a == "--date" && i + 1 < args.size()) || a.rfind("--date=", 0) == 0) {
      // The two-word form consumes the next argument; the other skips the seven characters of
      // "--date=". A final "--date" with no value matches neither form and ends as an unexpected
      // word.
      const std::string text = a == "--date" ? args[++i] : a.substr(7);
      std::optional<int32_t> day = format::parse_date_text(text);
      if (!day) {
        err << "desk demo: invalid date " << text << " (MM/DD/YY)\n";
        return 1;
      }
      run_day = *day;
    } else if (a == "--records" && i + 1 < args.size()) {
      const std::string& text = args[++i];
      // Seven digits are enough for kMostRecords and keep std::stol from overflowing. Bad text
      // becomes 0, which the range test below refuses along with numbers that are too large.
      const bool digits = !text.empty() && text.size() <= 7 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
      records = digits ? std::stol(text) : 0;
      if (records < 1 || records > kMostRecords) {
        err << "desk demo: --records needs a number from 1 to " << kMostRecords << ", not \"" << text
            << "\"\n";
        return 1;
      }
    } else if (a == "--force") {
      force = true;
    } else if (a == "--data" && i + 1 < args.size()) {
      data_dir = args[++i];
    } else if (a.rfind("--data=", 0) == 0) {
      data_dir = a.substr(7);
    } else if (a == "--company" && i + 1 < args.size()) {
      company = args[++i];
      // Folding to capitals comes before the check and before the file name is built, so "a1"
      // makes COMPANY.DA1.
      for (char& ch : company) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (!company_code_ok(company)) {
        err << "desk demo: a company code is two letters or digits\n" << kUsage << '\n';
        return 1;
      }
    } else {
      err << "desk demo: unexpected " << a << '\n' << kUsage << '\n';
      return 1;
    }
  }
  std::string error;
  dos::Env& env = *dos::posix_env();
  std::unique_ptr<DataRoot> root = open_data_root(env, data_dir, &error);
  if (!root) {
    err << "desk demo: " << error << '\n';
    return 1;
  }
  const std::string company_file = std::string("COMPANY.D") + company;
  std::string company_host = root->host_path(company_file);
  if (company_host.empty()) {
    err << "desk demo: cannot use data root " << data_dir << '\n';
    return 1;
  }
  // Tested before a step creates anything, so a refusal leaves the existing company as it was.
  if (env.exists(company_host) && !force) {
    err << "desk demo: company " << company << " exists in " << data_dir
        << "; use --force to replace it\n";
    return 1;
  }

  chain::ChainContext ctx;
  ctx.company_code = company;
  // Another company gets its header only: its modules are installed from
  // the menu.
  const bool header_only = company != demo::kDemoCompany;
  if (header_only && records > 0) {
    err << "desk demo: --records makes the demo company " << demo::kDemoCompany << " only\n";
    return 1;
  }
  records::set_standard_money_form(ctx);
  // The date text is made from the stored day number, so the two forms agree.
  ctx.run_day = static_cast<uint16_t>(run_day);
  ctx.run_date = day_to_date_text(ctx.run_day);

  bool ok = true;
  {
    // These objects live only in this block, so they are gone before the company file is removed
    // after a failure.
    recfile::RecordFileService rf(env, root->resolver());
    records::RecordLayer layer(ctx, rf);
    demo::DemoContext demo{env, data_dir, rf, ctx, layer, out};
    // Tracks what is running for the error message; "start" covers a failure in initialise().
    const char* module = "start";
    try {
      layer.initialise();
      for (const demo::DemoStep& step : demo::all_demo_steps()) {
        if (header_only && std::string(step.module) != "company") continue;
        module = step.module;
        step.run(demo);
      }
      // Comes after the normal steps because it makes some of their files afresh with the larger
      // number of records.
      if (records > 0) {
        module = "large company";
        demo::large_company(demo, records);
      }
      layer.close_all_files();
    } catch (const std::exception& e) {
      err << "desk demo: " << module << ": " << e.what() << '\n';
      ok = false;
    }
  }
  if (!ok) {
    // Without its company file the half-made company counts as missing, so
    // the next `desk demo` (or `make run`) makes it again.
    env.remove(company_host);
    return 1;
  }
  out << (header_only ? "company " : "demo company ") << company << " created in " << data_dir << '\n';
  return 0;
}

}  // namespace desk::tools
