// CSV rows of one layout's records, formed straight from the records'
// characters through a table of the layout's fields prepared once (the
// dump writes every record of a file this way).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/records/layout.h"

namespace desk::tools {

class RecordRows {
 public:
  // numbered: each row starts with the record number.
  RecordRows(const records::Layout& layout, const records::MoneyForm& form, bool numbered);

  // The most characters one row can take (CRLF included).
  size_t max_row() const { return max_row_; }
  // Writes the row of rec (at least the layout's length) at w, which has
  // room for max_row() characters, and returns the end of what it wrote.
  // The texts are field_to_text's, quoted as append_csv_field quotes them.
  char* write(char* w, std::string_view rec, int32_t rn) const;

 private:
  enum class Op : uint8_t { kText, kByte, kInteger, kDate, kMoney, kPacked, kOther };
  struct Step {
    Op op;
    uint16_t offset;
    uint16_t length;
    int8_t decimals;
    const records::FieldDef* field;
  };
  std::vector<Step> steps_;
  records::MoneyForm form_;
  bool standard_money_ = true;
  bool numbered_ = false;
  size_t max_row_ = 0;
  std::string dates_;  // MM/DD/YY of days 0 .. 36524, 8 characters each
};

}  // namespace desk::tools
