// Fixed-asset record layouts: the "FA" system record of the company file,
// the asset record of FAAST.D, and records 1 and 4 of the tax table FATAX.D.
#include "lib/records/layouts/fa_layouts.h"

namespace desk::records {

// Describes the fixed-asset records as tables of named fields, with positions counted from 1. The
// system record holds the settings and the path, the asset record holds one asset with its figures
// repeated per book, and two further tables describe numbered records of the tax file. Each
// function builds its table on the first call and returns that same object from then on. The
// system record is recognised by "FA" at position 1, while the two tax tables carry no kind or
// key, so the caller must know which record number it has read before choosing between them.
const Layout& fa_system_layout() {
  // The fields cover positions 1-128 without a gap, with the other_ names keeping bytes of no
  // stated meaning addressable so that they can be carried over. Numbers in this record are text
  // padded to a fixed width, with zeros in some fields and blanks in others: month "012" but year
  // " 86". Code that writes or compares them must keep the padding of the field concerned. The
  // transfer ending date is likewise a day number in six characters, unlike the two-byte kDate
  // fields of the asset record, so the two need converting before they are compared.
  static const Layout layout{
      .name = "fa_system",
      .file_stem = "COMPANY",
      .record_length = kFaSystemRecordLength,
      .kind_position = 1,
      .kind_value = "FA",
      .keys = {{"record_key"}},
      .fields =
          {
              {"record_key", 1, 2, Encoding::kText},
              // drive and directory ending with a backslash, blank-padded
              {"data_path", 3, 30, Encoding::kText},
              {"other_33", 33, 30, Encoding::kText},
              // blank = no password; kPasswordMarker while one is kept in
              // the password store (never the password itself)
              {"controller_password", 63, 8, Encoding::kText},
              {"operator_password", 71, 8, Encoding::kText},
              {"force_control_report", 79, 1, Encoding::kText},
              {"allow_changes", 80, 1, Encoding::kText},
              {"fiscal_year_last_month", 81, 3, Encoding::kText},  // "012"
              {"tax_financial_same", 84, 1, Encoding::kText},
              {"section_179_financial", 85, 1, Encoding::kText},
              {"use_optional_tax", 86, 1, Encoding::kText},
              {"depreciation_convention", 87, 2, Encoding::kText},  // " 1"
              {"department_in_gl", 89, 1, Encoding::kText},
              {"first_business_month", 90, 3, Encoding::kText},    // "001"
              {"first_accounting_year", 93, 3, Encoding::kText},   // " 86"
              {"last_depreciation_year", 96, 3, Encoding::kText},  // " 86"
              {"report_to_gl", 99, 1, Encoding::kText},
              {"incorporated", 100, 1, Encoding::kText},
              {"gl_transfer_ending_date", 101, 6, Encoding::kText},  // day number, " 13330"
              {"other_107", 107, 22, Encoding::kText},
          },
  };
  // Safe to hold by reference: the object is built once and is const, so all callers see the same
  // table.
  return layout;
}

// The figures of the three books are blocks with the same order of fields, each starting 41 bytes
// after the one before: tax at 98, fin at 139, opt at 180. A field's place in one book gives its
// place in the next, so the cost is at 106, 147 and 188, and the life at 122, 163 and 204. A
// change to the width or order of one block has to be made in all three, and the prefixes must
// stay alike for code that forms a name from book and field.
const Layout& asset_layout() {
  // Index 1 is the asset code. Indexes 2 (financial and optional-tax books),
  // 3 (tax book) and 5 (work index of the schedules) are group letter +
  // asset code (asset_book_key), composed by the program that files them.
  static const Layout layout{
      .name = "asset",
      .file_stem = "FAAST",
      .record_length = kAssetRecordLength,
      .keys = {{"asset_code"}},
      .fields =
          {
              {"asset_code", 1, 6, Encoding::kText},
              {"class_code", 7, 6, Encoding::kText},
              {"description", 13, 25, Encoding::kText},
              {"other_38", 38, 10, Encoding::kText},
              {"acquisition_date", 48, 2, Encoding::kDate},
              {"new_or_used", 50, 1, Encoding::kText},  // "N" new, anything else used
              {"other_51", 51, 25, Encoding::kText},
              {"disposal_date", 76, 2, Encoding::kDate},
              {"recapture_amount", 78, 5, Encoding::kPacked},
              {"other_83", 83, 5, Encoding::kPacked},
              {"other_88", 88, 5, Encoding::kPacked},
              {"other_93", 93, 5, Encoding::kPacked},
              {"tax_itc_rate", 98, 2, Encoding::kInteger},
              {"tax_tefra_code", 100, 1, Encoding::kByte},
              {"tax_expensed", 101, 5, Encoding::kPacked},
              {"tax_cost", 106, 5, Encoding::kPacked},
              {"tax_other_4", 111, 5, Encoding::kPacked},
              {"tax_tefra_adjustment", 116, 5, Encoding::kPacked},
              {"tax_method", 121, 1, Encoding::kByte},
              {"tax_life", 122, 2, Encoding::kInteger},
              {"tax_other_8", 124, 5, Encoding::kPacked},
              {"tax_other_9", 129, 2, Encoding::kInteger},
              {"tax_flag_10", 131, 1, Encoding::kText},
              {"tax_other_11", 132, 2, Encoding::kInteger},
              {"tax_other_12", 134, 5, Encoding::kPacked},
              {"fin_itc_rate", 139, 2, Encoding::kInteger},
              {"fin_tefra_code", 141, 1, Encoding::kByte},
              {"fin_expensed", 142, 5, Encoding::kPacked},
              {"fin_cost", 147, 5, Encoding::kPacked},
              {"fin_other_4", 152, 5, Encoding::kPacked},
              {"fin_tefra_adjustment", 157, 5, Encoding::kPacked},
              {"fin_method", 162, 1, Encoding::kByte},
              {"fin_life", 163, 2, Encoding::kInteger},
              {"fin_other_8", 165, 5, Encoding::kPacked},
              {"fin_other_9", 170, 2, Encoding::kInteger},
              {"fin_flag_10", 172, 1, Encoding::kText},
              {"fin_other_11", 173, 2, Encoding::kInteger},
              {"fin_other_12", 175, 5, Encoding::kPacked},
              {"opt_itc_rate", 180, 2, Encoding::kInteger},
              {"opt_tefra_code", 182, 1, Encoding::kByte},
              {"opt_expensed", 183, 5, Encoding::kPacked},
              {"opt_cost", 188, 5, Encoding::kPacked},
              {"opt_other_4", 193, 5, Encoding::kPacked},
              {"opt_tefra_adjustment", 198, 5, Encoding::kPacked},
              {"opt_method", 203, 1, Encoding::kByte},
              {"opt_life", 204, 2, Encoding::kInteger},
              {"opt_other_8", 206, 5, Encoding::kPacked},
              {"opt_other_9", 211, 2, Encoding::kInteger},
              {"opt_flag_10", 213, 1, Encoding::kText},
              {"opt_other_11", 214, 2, Encoding::kInteger},
          },
  };
  // The opt block ends with opt_other_11 at 214-215 and is 36 bytes long, against 41 for the other
  // two. Code that loops over the books by prefix must therefore not ask for an opt_other_12,
  // because no such field is in the table.
  return layout;
}

// The table is regular enough to check by sum. The declining-balance percent for suffix n, 5 to
// 13, is at n - 4, one byte each. Used-property limit n, 1 to 4, starts at 30 + 5(n - 1) with four
// bytes of amount and one of year; the final amount at 50 has no year. The five recapture groups
// start at 80, 96, 112, 128 and 144 and hold eight two-byte integers numbered from 0, so
// recapture_5_or_6_3 is at 128 + 2 * 3 = 134.
const Layout& fa_tax_rates_layout() {
  // Record 1. The used-property limits lie at 30-53 so that they do not
  // overlap the declining-balance percentages at 1-9.
  static const Layout layout{
      .name = "fa_tax_rates",
      .file_stem = "FATAX",
      .record_length = kFaTaxRecordLength,
      .fields =
          {
              {"db_percent_5", 1, 1, Encoding::kByte},
              {"db_percent_6", 2, 1, Encoding::kByte},
              {"db_percent_7", 3, 1, Encoding::kByte},
              {"db_percent_8", 4, 1, Encoding::kByte},
              {"db_percent_9", 5, 1, Encoding::kByte},
              {"db_percent_10", 6, 1, Encoding::kByte},
              {"db_percent_11", 7, 1, Encoding::kByte},
              {"db_percent_12", 8, 1, Encoding::kByte},
              {"db_percent_13", 9, 1, Encoding::kByte},
              {"reserved_10", 10, 20, Encoding::kText},
              {"used_limit_1_amount", 30, 4, Encoding::kPacked},
              {"used_limit_1_year", 34, 1, Encoding::kByte},
              {"used_limit_2_amount", 35, 4, Encoding::kPacked},
              {"used_limit_2_year", 39, 1, Encoding::kByte},
              {"used_limit_3_amount", 40, 4, Encoding::kPacked},
              {"used_limit_3_year", 44, 1, Encoding::kByte},
              {"used_limit_4_amount", 45, 4, Encoding::kPacked},
              {"used_limit_4_year", 49, 1, Encoding::kByte},
              {"used_limit_final_amount", 50, 4, Encoding::kPacked},
              {"reserved_54", 54, 16, Encoding::kText},
              {"qi_percent_under_5", 70, 2, Encoding::kInteger},
              {"qi_percent_5_or_6", 72, 2, Encoding::kInteger},
              {"qi_percent_7_or_more", 74, 2, Encoding::kInteger},
              {"qi_percent_acrs", 76, 2, Encoding::kInteger},
              {"qi_percent_acrs_3", 78, 2, Encoding::kInteger},
              {"recapture_acrs_0", 80, 2, Encoding::kInteger},
              {"recapture_acrs_1", 82, 2, Encoding::kInteger},
              {"recapture_acrs_2", 84, 2, Encoding::kInteger},
              {"recapture_acrs_3", 86, 2, Encoding::kInteger},
              {"recapture_acrs_4", 88, 2, Encoding::kInteger},
              {"recapture_acrs_5", 90, 2, Encoding::kInteger},
              {"recapture_acrs_6", 92, 2, Encoding::kInteger},
              {"recapture_acrs_7", 94, 2, Encoding::kInteger},
              {"recapture_acrs_3_0", 96, 2, Encoding::kInteger},
              {"recapture_acrs_3_1", 98, 2, Encoding::kInteger},
              {"recapture_acrs_3_2", 100, 2, Encoding::kInteger},
              {"recapture_acrs_3_3", 102, 2, Encoding::kInteger},
              {"recapture_acrs_3_4", 104, 2, Encoding::kInteger},
              {"recapture_acrs_3_5", 106, 2, Encoding::kInteger},
              {"recapture_acrs_3_6", 108, 2, Encoding::kInteger},
              {"recapture_acrs_3_7", 110, 2, Encoding::kInteger},
              {"recapture_under_5_0", 112, 2, Encoding::kInteger},
              {"recapture_under_5_1", 114, 2, Encoding::kInteger},
              {"recapture_under_5_2", 116, 2, Encoding::kInteger},
              {"recapture_under_5_3", 118, 2, Encoding::kInteger},
              {"recapture_under_5_4", 120, 2, Encoding::kInteger},
              {"recapture_under_5_5", 122, 2, Encoding::kInteger},
              {"recapture_under_5_6", 124, 2, Encoding::kInteger},
              {"recapture_under_5_7", 126, 2, Encoding::kInteger},
              {"recapture_5_or_6_0", 128, 2, Encoding::kInteger},
              {"recapture_5_or_6_1", 130, 2, Encoding::kInteger},
              {"recapture_5_or_6_2", 132, 2, Encoding::kInteger},
              {"recapture_5_or_6_3", 134, 2, Encoding::kInteger},
              {"recapture_5_or_6_4", 136, 2, Encoding::kInteger},
              {"recapture_5_or_6_5", 138, 2, Encoding::kInteger},
              {"recapture_5_or_6_6", 140, 2, Encoding::kInteger},
              {"recapture_5_or_6_7", 142, 2, Encoding::kInteger},
              {"recapture_7_or_more_0", 144, 2, Encoding::kInteger},
              {"recapture_7_or_more_1", 146, 2, Encoding::kInteger},
              {"recapture_7_or_more_2", 148, 2, Encoding::kInteger},
              {"recapture_7_or_more_3", 150, 2, Encoding::kInteger},
              {"recapture_7_or_more_4", 152, 2, Encoding::kInteger},
              {"recapture_7_or_more_5", 154, 2, Encoding::kInteger},
              {"recapture_7_or_more_6", 156, 2, Encoding::kInteger},
              {"recapture_7_or_more_7", 158, 2, Encoding::kInteger},
              {"reserved_160", 160, 33, Encoding::kText},
          },
  };
  // The reserved fields at 10, 54 and 160 close the gaps, so positions 1-192 are all named and a
  // record rebuilt from its fields loses nothing in that range. When a reserved area is put to
  // use, its remaining width has to shrink by the same number of bytes.
  return layout;
}

// Row n starts at 1 + 14(n - 1), with the date at offset 0, first-year limit at 2, remaining-years
// limit at 6 and credit limit at 10. Row 3 thus starts at 29 and has its amounts at 31, 35 and 39.
// The five rows take 70 bytes and the reserved area fills 71-192, the same end as in record 1. An
// unused row still holds a valid date, so a reader cannot find the end of the table by looking for
// a zero or blank date.
const Layout& fa_auto_limits_layout() {
  // Record 4: five rows of 14 bytes; 18261 (12/31/99) with zero amounts is
  // an unused row.
  static const Layout layout{
      .name = "fa_auto_limits",
      .file_stem = "FATAX",
      .record_length = kFaTaxRecordLength,
      .fields =
          {
              {"limit_1_date", 1, 2, Encoding::kDate},
              {"limit_1_first_year", 3, 4, Encoding::kPacked},
              {"limit_1_remaining_years", 7, 4, Encoding::kPacked},
              {"limit_1_itc", 11, 4, Encoding::kPacked},
              {"limit_2_date", 15, 2, Encoding::kDate},
              {"limit_2_first_year", 17, 4, Encoding::kPacked},
              {"limit_2_remaining_years", 21, 4, Encoding::kPacked},
              {"limit_2_itc", 25, 4, Encoding::kPacked},
              {"limit_3_date", 29, 2, Encoding::kDate},
              {"limit_3_first_year", 31, 4, Encoding::kPacked},
              {"limit_3_remaining_years", 35, 4, Encoding::kPacked},
              {"limit_3_itc", 39, 4, Encoding::kPacked},
              {"limit_4_date", 43, 2, Encoding::kDate},
              {"limit_4_first_year", 45, 4, Encoding::kPacked},
              {"limit_4_remaining_years", 49, 4, Encoding::kPacked},
              {"limit_4_itc", 53, 4, Encoding::kPacked},
              {"limit_5_date", 57, 2, Encoding::kDate},
              {"limit_5_first_year", 59, 4, Encoding::kPacked},
              {"limit_5_remaining_years", 63, 4, Encoding::kPacked},
              {"limit_5_itc", 67, 4, Encoding::kPacked},
              {"reserved_71", 71, 122, Encoding::kText},
          },
  };
  // Shares its stem and record length with fa_tax_rates_layout, so neither tells the two apart.
  // Reading record 1 through this table would give no error, only the percentages taken as dates
  // and amounts.
  return layout;
}

}  // namespace desk::records
