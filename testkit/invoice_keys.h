// Key-script pieces for service invoice entry (KTEN): the invoice header,
// each kind of line, the end of the invoice and of the run.
#pragma once

#include <string>
#include <vector>

namespace desk::testkit::invoicing {

inline std::vector<std::string> kten_args() {
  return {"--start", "KTEN", "--date", "03/15/87"};
}

// Customer, description, terms and tax code (as typed, "" keeps the
// default), ACCEPT.
inline std::string header(const std::string& customer, const std::string& terms = "",
                          const std::string& tax = "", const std::string& description = "") {
  return customer + "{ENTER}" + description + "{ENTER}" + terms + "{ENTER}" + tax +
         "{ENTER}{ENTER}";
}
// A stocked line with every default of its service item.
inline std::string stocked(const std::string& type, const std::string& service,
                           const std::string& quantity) {
  return type + "{ENTER}" + service + "{ENTER}{ENTER}{ENTER}{ENTER}" + quantity +
         "{ENTER}{ENTER}{ENTER}{ENTER}";
}
// An item line with every field typed.
inline std::string item(const std::string& type, const std::string& service,
                        const std::string& description, const std::string& product,
                        const std::string& unit, const std::string& quantity,
                        const std::string& price, const std::string& te) {
  return type + "{ENTER}" + service + "{ENTER}" + description + "{ENTER}" + product + "{ENTER}" +
         unit + "{ENTER}" + quantity + "{ENTER}" + price + "{ENTER}" + te + "{ENTER}{ENTER}";
}
// A charge line whose product code is asked (PA CR AD MD MC); PA and CR
// ask no T/E flag.
inline std::string charge(const std::string& type, const std::string& product,
                          const std::string& comment, const std::string& amount,
                          const std::string& te = "") {
  const bool exempt = type == "PA" || type == "CR" || type == "AD";
  return type + "{ENTER}" + product + "{ENTER}" + comment + "{ENTER}" + amount + "{ENTER}" +
         (exempt ? "" : te + "{ENTER}") + "{ENTER}";
}
// FR, ST, CO, CI: no product code; FR asks the T/E flag.
inline std::string charge_no_product(const std::string& type, const std::string& comment,
                                     const std::string& amount, const std::string& te = "") {
  return type + "{ENTER}" + comment + "{ENTER}" + amount + "{ENTER}" +
         (type == "FR" ? te + "{ENTER}" : "") + "{ENTER}";
}
inline std::string comment_line(const std::string& text) {
  return "CM{ENTER}" + text + "{ENTER}{ENTER}";
}
// ESC at the type code, INVOICE COMPLETE Y.
inline std::string finish_invoice() { return "{ESC}{ENTER}"; }
// ESC at the customer prompt (to the menu), ESC at the menu.
inline std::string leave() { return "{ESC}{ESC}"; }

}  // namespace desk::testkit::invoicing
