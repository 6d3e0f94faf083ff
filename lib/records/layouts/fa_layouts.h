// Fixed-asset record layouts: the "FA" system record of the company file,
// the asset record of FAAST.D, and records 1 (rates) and 4 (luxury-automobile
// limitations) of the tax table FATAX.D, a direct file of 192-byte records.
#pragma once

#include "lib/records/layout.h"

namespace desk::records {

inline constexpr int kFaSystemRecordLength = 128;
inline constexpr int kAssetRecordLength = 215;
inline constexpr int kFaTaxRecordLength = 192;
// Record numbers of FATAX.D.
inline constexpr int kFaTaxRatesRecord = 1;
inline constexpr int kFaAutoLimitsRecord = 4;
// Asset books: the tax, financial and optional-tax groups of the asset
// record, their fields named "tax_", "fin_", "opt_" + the field.
inline constexpr int kUsedLimitEntries = 4;
inline constexpr int kAutoLimitRows = 5;

const Layout& fa_system_layout();
const Layout& asset_layout();
const Layout& fa_tax_rates_layout();
const Layout& fa_auto_limits_layout();

}  // namespace desk::records
