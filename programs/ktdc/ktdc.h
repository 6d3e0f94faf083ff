// KTDC, invoice printing: prints the product invoices of SITIF.D or the
// service invoices of SITSF.D, all or a range, with an optional alignment
// guide, and marks each file it printed from.
#pragma once

#include <string_view>

namespace desk::chain { class Registry; }

namespace desk::ktdc {

// The message for an ending invoice number below the beginning number.
inline constexpr std::string_view kEndBelowBeginMessage =
    "INVALID ENDING NUMBER - BELOW BEGINNING INVOICE NUMBER";

}  // namespace desk::ktdc

namespace desk::programs {
// Registers "KTDC8.OVL".
void register_ktdc(chain::Registry& registry);
}  // namespace desk::programs
