// Due date of a printed invoice from its date, terms code and the A/R
// system record's second day values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace desk::ktdc {

// Second day value per terms code 0-4: net days for codes 0-3, the day of
// the month for code 4.
using SecondDayValues = std::array<int, 5>;

// Terms 0-3: invoice date + the code's second day value.
// Terms 4: from the invoice date as month/day/year, the month advances by
// one (December to January of the next year) when the day is not below the
// day value; the day becomes the day value, 28 in February when the value
// is above 28. A day value past the end of a 30-day month takes that
// month's last day, and a value of 0 counts as 1, so the date always exists.
// nullopt for a terms code outside 0-4 or a date outside the date window.
std::optional<int32_t> due_date(int32_t invoice_day, int terms_code,
                                const SecondDayValues& second_days);

}  // namespace desk::ktdc
