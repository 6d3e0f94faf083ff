// The five terms of the A/R system record ("AR" in the company file):
// description, discount percent and the two day values of each terms code.
#pragma once

#include <array>
#include <string>

#include "lib/format/terms_dates.h"
#include "lib/records/number_fields.h"

namespace desk::records {

// Day values are read as their digits (blanks and other characters are
// passed over: "5 " and " 5" are 5), as they always have been for posting.
std::array<format::Terms, 5> read_ar_terms(const std::string& ar_record, const MoneyForm& form = {});

}  // namespace desk::records
