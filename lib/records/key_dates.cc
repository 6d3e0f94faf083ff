// YYMMDD key forms of dates.
#include "lib/records/key_dates.h"

#include "lib/format/calendar.h"

namespace desk::records {

std::string yymmdd_of_day(int day) { return format::yymmdd(day).value_or("000000"); }

}  // namespace desk::records
