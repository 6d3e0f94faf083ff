// The two files the payroll front end hands to employee maintenance:
// SCR.$$$ (labels, the employee position table, the tax-code list and
// deduction kinds, a copy of the "PR" record) in the suite's quoted
// comma-separated text form, and SCR1.$$$, the screen texts, 252-byte
// records each holding its text up to "***".
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace desk::payroll {

inline constexpr std::string_view kHandoffFile = "SCR.$$$";
inline constexpr std::string_view kScreenTextFile = "SCR1.$$$";
inline constexpr int kScreenTextRecordLength = 252;
inline constexpr int kScreenTextCount = 49;
inline constexpr std::string_view kScreenTextEnd = "***";
inline constexpr int kLabels = 9;
// Boundaries per employee record part: 57, 59 and 67 numbers.
inline constexpr std::array<size_t, 3> kBoundaryCounts = {57, 59, 67};

struct Handoff {
  // 1-3: the rows after the built-in ones on screens 4-6; 4-9: deductions 1-6.
  std::array<std::string, kLabels> labels;
  std::array<std::vector<int>, 3> boundaries;  // B(k, 0..n) per part k
  std::string tax_code_list;    // 2-character codes, concatenated
  std::string deduction_kinds;  // one character per deduction; "P" = percentage
  std::string pr_record;        // the payroll system record
};

// The text of SCR.$$$: six lines (labels, three boundary lists, the list
// and kinds, the record), values separated by commas, texts quoted.
std::string handoff_text(const Handoff& h);
// Reads SCR.$$$; false with *error set when a line or a count is wrong.
bool parse_handoff(const std::string& text, Handoff* h, std::string* error);

// SCR1.$$$ from texts 1..49 (texts[0] is text 1): each record the text,
// "***" and blanks up to 252 characters (a longer text is an error).
std::string screen_text_file(const std::vector<std::string>& texts);
// Text n (1-based) of the file's bytes: record n up to its first "***"
// ("" when the file is shorter).
std::string screen_text(const std::string& file, int n);

}  // namespace desk::payroll
