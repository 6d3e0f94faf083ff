// The suite's command line.
#include <cctype>

#include "lib/chain/suite.h"
#include "services/screen/dates.h"

namespace desk::chain {

// Turns the argument list into run options: one pass sorts the arguments into switches and options
// that take the next argument, then company, date and start code are checked unless empty.
// Everything is gathered in a local copy that is moved to the caller at the very end, so a false
// return leaves *options untouched and one line in *error.
bool parse_run_options(const std::vector<std::string>& args, RunOptions* options,
                       std::string* error) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--pdf") {
      o.pdf = true;
      continue;
    }
    if (a == "--year-end") {
      o.year_end_chain = true;
      continue;
    }
    // Still null after the comparisons means an unknown name. A repeated option overwrites the
    // earlier value.
    std::string* target = nullptr;
    if (a == "--data") target = &o.data_root;
    else if (a == "--company") target = &o.company;
    else if (a == "--date") target = &o.date;
    else if (a == "--start") target = &o.start_code;
    else if (a == "--keys") target = &o.keys_file;
    else if (a == "--snap") target = &o.snap_file;
    else if (a == "--printer") target = &o.printer_dir;
    if (target == nullptr) {
      *error = "unknown option " + a;
      return false;
    }
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      *error = "option " + a + " needs a value";
      return false;
    }
    *target = args[++i];
  }
  // Done before the checks, so "ap01" is taken as "AP01". The cast matters because toupper is
  // undefined for negative char values.
  for (char& c : o.company) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : o.start_code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!o.company.empty()) {
    bool ok = o.company.size() == 2;
    for (char c : o.company) ok = ok && std::isalnum(static_cast<unsigned char>(c));
    if (!ok) {
      *error = "--company takes two letters or digits, not " + o.company;
      return false;
    }
  }
  if (!o.date.empty()) {
    // The length is tested first, so only eight-character texts reach the date conversion.
    if (o.date.size() != 8 || !screen::date_text_to_days(o.date)) {
      *error = "--date takes a date MM/DD/YY, not " + o.date;
      return false;
    }
  }
  if (!o.start_code.empty()) {
    bool ok = o.start_code.size() == 4;
    for (char c : o.start_code) ok = ok && std::isalnum(static_cast<unsigned char>(c));
    if (!ok) {
      *error = "--start takes a four-letter program code, not " + o.start_code;
      return false;
    }
  }
  *options = std::move(o);
  return true;
}

}  // namespace desk::chain
