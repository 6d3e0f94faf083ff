// Record layouts of the payables files: the A/P system record "AP", the
// vendor master and transaction files, the auto-invoice file APAUTO.D, the
// period-end work file SCR.$$$ and the G/L transfer file APGLT.D.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lib/records/layout.h"

namespace desk::records {

inline constexpr int kApMasterRecordLength = 195;
// The transaction record is 250 characters of fields; the stored record is
// the 252-character buffer, whose position 251 marks carried-forward copies.
inline constexpr int kApTransactionRecordLength = 252;
inline constexpr int kApWorkRecordLength = 15;
inline constexpr int kApTransferRecordLength = 46;

inline constexpr int kApMasterKeyLength = 6;
inline constexpr int kApTransactionKeyLength = 13;  // either index
inline constexpr int kApWorkKeyLength = 6;
inline constexpr int kApAutoKeyLength = 22;

// Eight distribution lines and eight payment lines per transaction; nine
// payables and nine cash accounts in the system record.
inline constexpr int kApDistributionLines = 8;
inline constexpr int kApPaymentLines = 8;
inline constexpr int kApAccounts = 9;

const Layout& ap_system_layout();        // "AP" record of COMPANY.D
const Layout& ap_master_layout();        // APMST + generation
const Layout& ap_transaction_layout();   // APTRN + generation
const Layout& ap_auto_layout();          // APAUTO.D
const Layout& ap_work_layout();          // SCR.$$$ of the period end
const Layout& ap_transfer_header_layout();  // APGLT.D record 1
const Layout& ap_transfer_entry_layout();   // APGLT.D records 2 ...

const std::vector<const Layout*>& ap_layouts();

// Field names of the numbered lines and accounts (1-based).
std::string ap_distribution_account_field(int line);  // "distribution_account_3"
std::string ap_distribution_amount_field(int line);
std::string ap_payment_reference_field(int line);
std::string ap_payment_amount_field(int line);
std::string ap_payables_account_field(int k);          // "payables_account_1"
std::string ap_cash_account_field(int k);

// File names: data path + stem + generation + ".D" + company
// (APMST, APTRN); data path + stem + ".D" + company (APAUTO, APGLT).
std::string ap_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view generation, std::string_view company_code);
std::string ap_file_name(std::string_view data_path, std::string_view stem,
                         std::string_view company_code);
// The work file's name, without a company code.
inline constexpr std::string_view kApWorkFileName = "SCR.$$$";

}  // namespace desk::records
