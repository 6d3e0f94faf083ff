// The company header layout ("CO" in the company file).
#include "lib/records/layouts/company_layouts.h"

namespace desk::records {

// Every position of the record is covered (reserved areas included), so a
// dump and load of the header gives back the same bytes.
const Layout company_header{
    .name = "company_header",
    .file_stem = "COMPANY",
    .record_length = kCompanyRecordLength,
    .kind_position = 1,
    .kind_value = "CO",
    .keys = {{"record_key"}},
    .fields =
        {
            {"record_key", 1, 2, Encoding::kText},
            {"company_name", 3, 25, Encoding::kText},
            {"address_line_1", 28, 25, Encoding::kText},
            {"address_line_2", 53, 25, Encoding::kText},
            {"address_line_3", 78, 25, Encoding::kText},
            {"reserved_103", 103, 3, Encoding::kText},
            {"gl_installed", 106, 1, Encoding::kText},
            {"ap_installed", 107, 1, Encoding::kText},
            {"ar_installed", 108, 1, Encoding::kText},
            {"invoicing_installed", 109, 1, Encoding::kText},
            {"in_installed", 110, 1, Encoding::kText},
            {"pr_installed", 111, 1, Encoding::kText},
            {"fa_installed", 112, 1, Encoding::kText},
            {"jc_installed", 113, 1, Encoding::kText},
            // "H": the G/L transfer file goes to the fixed disk; "F" diskette in A:
            {"transfer_storage", 114, 1, Encoding::kText},
            // "6": G/L account numbers have six digits, otherwise five
            {"account_length", 115, 1, Encoding::kText},
            {"reserved_116", 116, 137, Encoding::kText},
        },
};

}  // namespace desk::records
