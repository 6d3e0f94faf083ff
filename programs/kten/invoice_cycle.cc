// The invoice cycle of KTEN: customer, invoice number, description, terms
// and tax code, the header record, the line screen, totals and completion.
#include <cstdio>

#include "lib/format/date_text.h"
#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/screen/record_pick_list.h"
#include "lib/screen/ui.h"
#include "programs/kten/kten.h"
#include "services/screen/language.h"
#include "services/screen/screen_service.h"

namespace desk::programs::kten {

namespace rl = desk::records;

namespace {

// An empty string is refused here, because the loop alone would accept it. Signs, points and inner
// blanks fail too, so only plain digits reach number_of() in step_invoice_number().
bool all_digits(const std::string& s) {
  if (s.empty()) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

}  // namespace

// Runs the invoice as a state machine: each step returns the step to run next, and a step that
// returns itself is asked again. Going back is therefore just returning an earlier step, with the
// members keeping what was entered so far. line_loop() returning true abandons the invoice to a
// fresh start; false goes on to the totals. Only kLeave ends the loop.
void Kten::dialogue() {
  Step step = Step::kReset;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kReset: step = step_reset(); break;
      case Step::kCustomer: step = step_customer(); break;
      case Step::kClientBlock: step = step_client_block(); break;
      case Step::kInvoiceNumber: step = step_invoice_number(); break;
      case Step::kDescription: step = step_description(); break;
      case Step::kTermsAndTax: step = step_terms_and_tax(); break;
      case Step::kAccept: step = step_accept(); break;
      case Step::kWriteHeader: step = step_write_header(); break;
      case Step::kLineScreen: step = step_line_screen(); break;
      case Step::kLines: step = line_loop() ? Step::kReset : Step::kTotals; break;
      case Step::kTotals: step = step_totals(); break;
      case Step::kComplete: step = step_complete(); break;
      case Step::kLeave: break;
    }
  }
}

// 1. A fresh invoice.
Kten::Step Kten::step_reset() {
  totals_ = InvoiceTotals{};
  service_updates_.clear();
  header_record_.clear();
  line_records_.clear();
  invoice_day_ = processing_day_;
  customer_id_ = std::string(6, ' ');
  customer_record_.clear();
  customer_name_ = address_1_ = address_2_ = city_line_ = "";
  credit_limit_ = balance_ = second_balance_ = 0;
  description_ = std::string(140, ' ');
  // The ID compared with this in step_customer() is padded to six characters, so an empty value
  // never matches and the first customer taken starts with a blank description.
  description_customer_.clear();
  row_ = 7;
  return Step::kCustomer;
}

// 2. Customer ID; blank or the selection key opens the customer list.
Kten::Step Kten::step_customer() {
  customer_id_ = format::pad_right(customer_id_, 6);
  screen().screen_entry(message(1), ui().key, customer_id_);
  const ui::KeyResult key = ui().key_result();
  // Special keys other than the selection key offer a change of program; if none is chosen, the
  // customer is asked for again.
  if (key.special() && !key.selection()) {
    if (select_next_program()) return Step::kLeave;
    return Step::kCustomer;
  }
  // Upper case comes before the search, so that "c00010" finds customer C00010.
  customer_id_ = format::to_upper(customer_id_);
  if (key.selection() || format::trim_right(customer_id_).empty()) {
    if (!choose_customer()) return Step::kCustomer;
  }
  // An ID picked from the list is looked up here as well, so typed and picked customers both leave
  // the file at the record that the next lines read.
  if (customers_.find_exact(customer_id_) != rl::Found::kFound) {
    error_message(message(2));
    return Step::kCustomer;
  }
  customer_record_number_ = customers_.record_number();
  customer_record_ = customers_.read();
  last_customer_ = customer_id_;
  // A new customer starts with a blank description; the same customer
  // taken again (ESC back from the number or the description) keeps what
  // was typed for this invoice.
  if (customer_id_ != description_customer_) {
    description_ = std::string(140, ' ');
    description_customer_ = customer_id_;
  }
  return Step::kClientBlock;
}

// The list works on a copy of the ID, so backing out of it returns false and leaves customer_id_
// as it was. After a choice the screen line and the ID field are drawn again with the new ID.
bool Kten::choose_customer() {
  std::string chosen = customer_id_;
  if (!pick_record(customers_, "SELECT CUSTOMER", "03141552", 1, 6, 7, 25,
                   std::string(ui::kNoKeyRestriction), &chosen))
    return false;
  customer_id_ = format::pad_right(chosen, 6);
  show("[M0301]<>");
  screen().screen_entry("[H]<A001406!", ui().key, customer_id_);
  return true;
}

// 3. The customer's defaults and the client block.
Kten::Step Kten::step_client_block() {
  const rl::Layout& c = rl::customer_layout();
  const std::string& r = customer_record_;
  std::string terms = rl::get_text(r, c, "default_terms_code");
  // Only the first character counts: "3" gives 3, while a blank, a letter or an empty text gives
  // 0. A default of 5 to 9 passes here but is refused in step_terms_and_tax(). Each pass through
  // this step sets the terms and tax code back to the customer's defaults, even where the
  // description is kept.
  terms_code_ = static_cast<int16_t>(terms[0] >= '0' && terms[0] <= '9' ? terms[0] - '0' : 0);
  tax_code_ = static_cast<int16_t>(number_of(rl::get_text(r, c, "default_tax_code")));
  // The packed amounts are held in hundredths: 150000 becomes 1500.00.
  credit_limit_ = rl::get_packed(r, c, "credit_limit") / 100.0;
  balance_ = rl::get_packed(r, c, "balance") / 100.0;
  second_balance_ = rl::get_packed(r, c, "second_balance") / 100.0;
  customer_name_ = rl::get_text(r, c, "name");
  address_1_ = rl::get_text(r, c, "address_line_1");
  address_2_ = rl::get_text(r, c, "address_line_2");
  city_line_ = rl::get_text(r, c, "city_line");
  show("[M0321ZM0051L]" + label_ + ":<>");
  return Step::kInvoiceNumber;
}

// 4. Invoice number: shown (automatic numbering, reserved as it is shown)
// or typed.
Kten::Step Kten::step_invoice_number() {
  // A number still reserved from an earlier pass is used again, so going back to the customer does
  // not take another one. The call returns a value only when the number is already in use.
  if (automatic_ && !number_reserved_) {
    if (std::optional<std::string> used = reserve_invoice_number()) {
      error_message(label_ + " NUMBER " + *used + " ALREADY IN SERVICE INVOICE FILE");
      return Step::kCustomer;
    }
  }
  // The customer's text is placed inside a screen string, where [ and < introduce positions and
  // fields, so it goes through screen_safe() first.
  const std::string block = "[M0501]CLIENT:[H][M0510]" + format::screen_safe(customer_name_) + "[M0610]" +
                            format::screen_safe(address_1_) + "[M0710]" + format::screen_safe(address_2_) + "[M0810]" +
                            format::screen_safe(city_line_) + "[H]<A036400" + (automatic_ ? "!" : ">");
  invoice_number_ = format::pad_right(invoice_number_, 6);
  screen().screen_entry(block, ui().key, invoice_number_);
  // An automatic number is only shown, so the key is cleared and no step back is taken from it.
  // With typed numbers the end key returns to the customer and other special keys repeat the
  // entry.
  if (automatic_) {
    ui().key = 0;
  } else if (ui().end_key()) {
    return Step::kCustomer;
  } else if (ui().key_result().special()) {
    return Step::kInvoiceNumber;
  }
  std::string number = format::trim_right(format::trim_left(invoice_number_));
  if (number.empty()) {
    if (automatic_) {
      error_message("INVALID INVOICE NUMBER");
      return Step::kCustomer;
    }
    return Step::kInvoiceNumber;
  }
  if (!all_digits(number) || number.size() > 6) {
    error_message("INVALID INVOICE NUMBER");
    return automatic_ ? Step::kCustomer : Step::kInvoiceNumber;
  }
  // The number is brought to six digits before the duplicate check, so that 123 and 000123 count
  // as the same invoice.
  invoice_number_ = six_digits(number_of(number));
  if (!automatic_) screen().screen_entry("[H]<A036400!", ui().key, invoice_number_);
  if (invoice_on_file(invoice_number_)) {
    error_message(label_ + " NUMBER " + invoice_number_ + " ALREADY IN SERVICE INVOICE FILE");
    // A typed duplicate goes back through the client block, which keeps the customer and leads
    // straight to the number again.
    if (!automatic_) return Step::kClientBlock;
    // Automatic numbering moves on past every number already used, so
    // that the sequence never stalls on a number taken.
    skip_used_invoice_numbers();
    return Step::kCustomer;
  }
  return Step::kDescription;
}

// 5. Invoice description, 140 characters in its window.
Kten::Step Kten::step_description() {
  ui().window = "070208361372< INVOICE DESCRIPTION >";
  ui().open_window();
  description_ = format::pad_right(description_, 140);
  screen().screen_entry("[W07]<A010100158>", ui().key, description_);
  // The key is read while it is still the one that ended the entry; the window is then closed on
  // both ways out.
  const bool end = ui().end_key();
  ui().window = "070208361372< INVOICE DESCRIPTION >";
  ui().close_window();
  if (end) return Step::kCustomer;
  return Step::kTermsAndTax;
}

// The head gives the screen position and the field, so two steps can share this. The range test
// keeps terms_ from being indexed outside 0 to 4, since the customer's default may be higher; such
// a code shows 11 blanks, which also cover an earlier description.
void Kten::show_terms_description(const std::string& head) {
  std::string description = format::pad_right(
      terms_code_ >= 0 && terms_code_ <= 4 ? terms_[terms_code_].description : "", 11);
  screen().screen_entry(head, ui().key, description);
}

// 6. Terms code and tax code.
Kten::Step Kten::step_terms_and_tax() {
  show(message(4));
  show("[M1134L]SALES TAX:<>");
  show_terms_description("<A111811!");
  // Kept so that a refused code can be put back: with 3 in the field, typing 8 gives the error and
  // shows 3 again. A refused tax code is not put back.
  const int16_t previous_terms = terms_code_;
  screen().screen_entry(message(5), ui().key, terms_code_, tax_code_);
  if (ui().end_key()) return Step::kDescription;
  if (ui().key_result().special()) return Step::kTermsAndTax;
  if (terms_code_ < 0 || terms_code_ > 4) {
    error_message("INVALID TERMS CODE");
    terms_code_ = previous_terms;
    return Step::kTermsAndTax;
  }
  if (!load_tax_code()) {
    error_message(message(16));
    return Step::kTermsAndTax;
  }
  show_tax_code_digits();
  for (int j = 0; j < kJurisdictions; ++j) {
    // The jurisdictions take successive rows from 11 on, and the rate is shown from a local copy.
    double rate = tax_.rate[j];
    screen().screen_entry("[M" + format::two_digits(11 + j) + "49]" + format::screen_safe(tax_.description[j]) + "<R007006!",
                          ui().key, rate);
  }
  return Step::kAccept;
}

// The tax code is shown as its three digits ("002"), over the number the
// operator typed, in the place message 5 gives its field.
void Kten::show_tax_code_digits() {
  // The position is read out of message 5 itself, so the digits follow the field if the message is
  // changed. The tax code is the second field there, after the terms code; with fewer than two
  // fields nothing is drawn.
  const screen::ScreenString entry = screen::parse_screen_string(message(5));
  if (entry.fields.size() < 2) return;
  const screen::FieldSpec& f = entry.fields[1];
  std::string digits = tax_key_;
  screen().screen_entry("[H]<A" + format::two_digits(f.row) + format::two_digits(f.column) + format::two_digits(f.width) + "!", ui().key,
                        digits);
}

// The tax record of tax_code_ ("007" for 7); false when missing or marked "D".
bool Kten::load_tax_code() {
  // The range keeps the key at three digits. tax_key_ and tax_ are changed only once a usable
  // record is found, so a failed load leaves the previous tax data in place.
  if (tax_code_ < 0 || tax_code_ > 999) return false;
  char key[8];
  std::snprintf(key, sizeof key, "%03d", static_cast<int>(tax_code_));
  if (taxes_.find_exact(key) != rl::Found::kFound) return false;
  const std::string r = taxes_.read();
  const rl::Layout& t = rl::tax_layout();
  if (rl::get_text(r, t, "delete_flag") == "D") return false;
  tax_key_ = key;
  // The order fixes the index used throughout tax_: 0 state, 1 county, 2 city. There must be a
  // name for each of the kJurisdictions.
  static const char* const kNames[] = {"state", "county", "city"};
  for (int j = 0; j < kJurisdictions; ++j) {
    const std::string n = kNames[j];
    tax_.description[j] = rl::get_text(r, t, n + "_description");
    // Rates are held in thousandths, so 4125 becomes 4.125, while the limits are in hundredths. No
    // limit is read for the state; its entry is set to 0.
    tax_.rate[j] = rl::get_packed(r, t, n + "_rate") / 1000.0;
    tax_.limit[j] = j == 0 ? 0 : rl::get_packed(r, t, n + "_taxable_limit") / 100.0;
    tax_.bracket[j] = rl::get_text(r, t, n + "_bracket_flag") == "Y";
    for (int e = 0; e < kBracketEntries; ++e)
      tax_.brackets[j][e] = rl::get_int(r, t, n + "_bracket_" + std::to_string(e + 1));
  }
  tax_.freight_te = rl::get_text(r, t, "freight_te_default")[0];
  return true;
}

// 7. The terms and the acceptance of the header.
Kten::Step Kten::step_accept() {
  show_terms_description("[M1801ZH]<A111800!");
  // The answer starts as -1, which counts as yes below. No returns to the terms and tax code; the
  // end key drops the whole invoice.
  ui().entry_yes = -1;
  ui().enter_yes_no_field("[M2001L]ACCEPT (Y/N):[H]<Y001501157>");
  if (ui().end_key()) return Step::kReset;
  if (ui().key_result().special()) return Step::kAccept;
  return ui().entry_yes ? Step::kWriteHeader : Step::kTermsAndTax;
}

// 8. The invoice header record (kind "A"), kept until the invoice is
// completed. A full invoice file refuses the invoice now.
Kten::Step Kten::step_write_header() {
  const rl::Layout& h = rl::invoice_header_layout();
  std::string r = rl::blank_record(h);
  rl::set_text(r, h, "document_letter", std::string(1, letter_));
  rl::set_text(r, h, "invoice_number", invoice_number_);
  rl::set_date(r, h, "invoice_date", invoice_day_);
  rl::set_text(r, h, "customer_id", customer_id_);
  // Terms were limited to 0 to 4 before this step, so the text is a single digit.
  rl::set_text(r, h, "terms", std::to_string(terms_code_));
  rl::set_text(r, h, "invoice_description", description_);
  // Tested before the line screen, so that no lines are typed for an invoice the file cannot take.
  if (invoices_.full() || invoices_.header().full()) invoice_file_full();
  header_record_ = r;
  return Step::kLineScreen;
}

// 9. The line screen.
Kten::Step Kten::step_line_screen() {
  show("[M0351KL]" + label_ + ":<>");
  show("[M0301]CUSTOMER ID:[H] " + customer_id_ + "  " + format::screen_safe(customer_name_) + "<>");
  show("[M0367]" + invoice_number_ + "<>");
  show(message(7));
  // Lines start at row 7. Going back from the completion question enters kLines directly, so the
  // row is not reset and the screen is not redrawn.
  row_ = 7;
  return Step::kLines;
}

// 11. Tax, totals and the credit check at the end of the lines.
Kten::Step Kten::step_totals() {
  show("[M1801K]<>");
  // The tax must be computed before the credit excess and the total due are taken. This step runs
  // again each time the operator returns to the lines, so the figures follow the added lines. The
  // credit warning only informs; the invoice goes on to completion either way.
  compute_tax(totals_, tax_);
  double excess = invoice_credit_excess(totals_, balance_, credit_limit_);
  if (credit_warning(credit_limit_, excess)) {
    double limit = money(credit_limit_);
    screen().screen_entry(message(8), ui().key, limit, excess);
  }
  double net = money(totals_.line_total);
  screen().screen_entry("[M1850L]NET AMOUNT:[H]<Q006112!", ui().key, net);
  double tax = money(totals_.total_tax), due = money(totals_.total_due());
  screen().screen_entry(message(9), ui().key, tax, due);
  return Step::kComplete;
}

// 12. Completion: post, or cancel an invoice without lines.
Kten::Step Kten::step_complete() {
  ui().entry_yes = -1;
  ui().enter_yes_no_field("[M2001S50M2001L]INVOICE COMPLETE (Y/N):[H]<Y002501171>");
  // Anything but a yes returns to the lines, with the invoice kept as entered.
  if (ui().key_result().special() || !ui().entry_yes) return Step::kLines;
  if (!invoice_has_lines()) {
    // This answer starts as 0, so cancelling needs an explicit yes. With no, the invoice is kept
    // without lines and its number is used up.
    ui().entry_yes = 0;
    ui().enter_yes_no_field("[M2001ZL]INVOICE HAS NO DETAIL LINES - CANCEL (Y/N):<Y004601172>");
    if (ui().key_result().special()) return Step::kComplete;
    if (ui().entry_yes) {
      cancel_invoice();
    } else {
      keep_invoice_without_lines();
      advance_invoice_number();
    }
    return Step::kReset;
  }
  post_invoice();
  // A typed number is blanked after posting, so the next invoice does not offer the number just
  // used.
  if (!automatic_) invoice_number_ = std::string(6, ' ');
  return Step::kReset;
}

}  // namespace desk::programs::kten
