// The company header and the fixed-asset system record at start-up.
#include "lib/fixed_assets/system_record.h"

#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/company_layouts.h"
#include "lib/records/layouts/fa_layouts.h"

namespace desk::fixed_assets {
namespace {

namespace rl = desk::records;

// Positions the company file on `key` and fetches it; false when the key
// is not on file.
bool fetch(KeyedAccess& a, const std::string& key, std::string* record, size_t length) {
  // The key has to be in the channel before position, which looks up whatever the channel holds.
  Channel& c = a.channel(kCompanyChannel);
  c.key = key;
  a.position(kCompanyChannel, SearchMode::kLookUp);
  if (a.error != 0) {
    // A key that is not on file passes this check and becomes false; other errors go to the error
    // trap and do not reach the return.
    a.require_ordinary("POSITION " + key);
    return false;
  }
  a.fetch(kCompanyChannel);
  a.require_ordinary("FETCH " + key);
  *record = c.record;
  // Padding or cutting to the layout's length lets the callers read fields by position even when
  // the stored record is short.
  record->resize(length, ' ');
  return true;
}

}  // namespace

std::string start_up_message(StartUp outcome, const std::string& company) {
  switch (outcome) {
    case StartUp::kRead: return "";
    case StartUp::kNoCompanyFile: return "COMPANY FILE FOR " + company + " NOT FOUND";
    case StartUp::kNoHeader: return "COMPANY FILE HEADER FOR " + company;
    case StartUp::kNoSystemRecord: return "FIXED ASSETS SYSTEM RECORD NOT FOUND ";
    case StartUp::kNoDataDirectory: return "UNABLE TO FIND DATA FILES ";
  }
  return "";
}

// Digits are gathered from left to right and blanks skipped: " 86" gives 86 and "012" gives 12. A
// minus sign anywhere in the field negates the result, and a field without digits gives 0.
int fa_number(const std::string& fa_record, const char* field) {
  const std::string t = rl::get_text(fa_record, rl::fa_system_layout(), field);
  int v = 0;
  bool negative = false;
  for (char c : t) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

// *out is assigned only on kRead, so after any other outcome the caller's structure is unchanged.
// The system is built in a local value until the directory check has passed.
StartUp read_fa_system(KeyedAccess& a, dos::Drives& drives, const std::string& company,
                       FaSystem* out) {
  const std::string company_file = "COMPANY.D" + company;
  a.open(kCompanyChannel, company_file);
  // These two errors are tested before require_ordinary so that a missing company file returns an
  // outcome with its own message.
  if (a.error == kFileNotFound || a.error == kNoSignature) return StartUp::kNoCompanyFile;
  a.require_ordinary("OPEN " + company_file);

  FaSystem s;
  std::string co;
  if (!fetch(a, "CO", &co, rl::kCompanyRecordLength)) {
    a.close(kCompanyChannel);
    return StartUp::kNoHeader;
  }
  s.company_name = format::trim_right(rl::get_text(co, rl::company_header, "company_name"));
  s.six_digit_accounts = rl::get_text(co, rl::company_header, "account_length") == "6";
  if (!fetch(a, "FA", &s.record, rl::kFaSystemRecordLength)) {
    a.close(kCompanyChannel);
    return StartUp::kNoSystemRecord;
  }
  // Both records are now copied into strings, so the channel can be released before the directory
  // check, whose early return then leaves nothing open.
  a.close(kCompanyChannel);

  const rl::Layout& l = rl::fa_system_layout();
  s.data_path = format::up_to_blank(rl::get_text(s.record, l, "data_path"));
  s.last_month = fa_number(s.record, "fiscal_year_last_month");
  s.last_depreciation_year = fa_number(s.record, "last_depreciation_year");
  s.use_optional_tax = rl::get_text(s.record, l, "use_optional_tax") == "Y";

  std::string dir = s.data_path;
  // Only the local copy loses its backslash: "C:\FA\" is checked as "C:\FA", while data_path keeps
  // the form to which file names are appended. The size test leaves the root "C:\" whole.
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  // A path of two characters or fewer, a bare drive or a blank field, is accepted without a
  // directory check.
  if (dir.size() > 2 && !drives.is_directory(dir)) return StartUp::kNoDataDirectory;
  *out = std::move(s);
  return StartUp::kRead;
}

}  // namespace desk::fixed_assets
