// PRINTER.DAT read through the quoted-text reader.
#include "lib/format/report/print_settings.h"

#include "lib/format/quoted_text.h"
#include "lib/format/text.h"
#include "services/dos/host_path.h"
#include "services/dos/whole_file.h"

namespace desk::report {
namespace {

// The value after the name decides: "y " counts as yes, while "YES", or a name with no value, is
// no.
bool yes(const std::vector<format::QuotedValue>& v) {
  return v.size() > 1 && format::to_upper(format::trim_right(v[1].text)) == "Y";
}

}  // namespace

bool read_print_settings(dos::Env& env, const std::string& data_root, PrintSettings* settings,
                         std::string* error) {
  *settings = PrintSettings{};
  std::string text;
  const dos::IoStatus st =
      dos::read_whole_file(env, dos::join_path(data_root, kPrintSettingsFile), &text);
  // A missing file is not an error: the defaults set above stand.
  if (st.code == dos::IoStatus::kNotFound) return true;
  if (!st.ok()) {
    *error = std::string(kPrintSettingsFile) + ": " + st.message;
    return false;
  }
  format::QuotedTextReader reader(std::move(text));
  std::vector<format::QuotedValue> values;
  auto fail = [&](const std::string& why) {
    *error = std::string(kPrintSettingsFile) + " LINE " + std::to_string(reader.line()) + ": " + why;
    return false;
  };
  while (reader.next(&values)) {
    // A blank line may come back as no values or as one empty value; both are skipped.
    if (values.empty() || (values.size() == 1 && values[0].text.empty())) continue;
    const std::string name = format::to_upper(format::trim_right(values[0].text));
    if (name == "PDF") {
      settings->pdf = yes(values);
    } else if (name == "SEND") {
      settings->send = yes(values);
    } else if (name == "COMMAND") {
      // A later COMMAND line replaces an earlier one. "COMMAND","a","b" gives two entries,
      // untrimmed; COMMAND alone leaves the command empty without an error.
      settings->command.clear();
      for (size_t i = 1; i < values.size(); ++i) settings->command.push_back(values[i].text);
      if (!settings->command.empty() && settings->command[0].empty()) {
        settings->command.clear();
        return fail("THE COMMAND IS BLANK");
      }
    } else {
      // Settings taken from earlier lines stay in *settings when this fails.
      return fail("UNKNOWN SETTING " + name);
    }
  }
  // next() also returns false on a bad line, so error() is what tells that from the end of the
  // text.
  if (!reader.error().empty()) return fail(reader.error());
  return true;
}

}  // namespace desk::report
