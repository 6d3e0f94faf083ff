// The line loop of KTEN: one invoice line per screen row (rows 7 to 16),
// by kind of line: items, charges and comments.
#include <cmath>
#include <cstdio>

#include "lib/format/date_text.h"
#include "lib/format/text.h"
#include "lib/records/layout.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "lib/screen/record_pick_list.h"
#include "lib/screen/status_line.h"
#include "lib/screen/ui.h"
#include "programs/kten/kten.h"
#include "services/screen/screen_service.h"

namespace desk::programs::kten {

namespace rl = desk::records;

namespace {

bool is_code_of(char code, std::string_view codes) {
  return codes.find(code) != std::string_view::npos;
}

}  // namespace

char line_code_of(std::string_view type_code) {
  if (type_code.size() != 2) return 0;
  for (size_t i = 0, n = 0; i + 1 < kTypeCodes.size(); i += 3, ++n) {
    if (kTypeCodes.substr(i, 2) == type_code) return kLineCodes[n];
  }
  return 0;
}

char gl_letter(char line_code) {
  if (line_code == 'N') return 'S';
  if (line_code == 'Q') return 'R';
  return line_code;
}

std::vector<std::string> transaction_type_list() {
  return {
      "01Y01021031612710214< SELECT TRANSACTION TYPE >",
      " SA - SALE (STOCKED) <000>",
      " SN - SALE (NON-STOCKED) <000>",
      " RE - RETURN (STOCKED) <000>",
      " RN - RETURN (NON-STOCKED) <000>",
      " FR - FREIGHT <000>",
      " CR - CREDIT <000>",
      " AD - ADJUSTMENT <000>",
      " PA - PAYMENT <000>",
      " MD - MISC. DEBIT <000>",
      " MC - MISC. CREDIT <000>",
      " CM - COMMENT <000>",
      " ST - STATE SALES TAX <000>",
      " CO - COUNTY SALES TAX <000>",
      " CI - CITY SALES TAX <000>",
  };
}

std::string Kten::row_text() const { return format::two_digits(row_); }

bool Kten::line_loop() {
  LineStep step = LineStep::kStart;
  while (step != LineStep::kDone && step != LineStep::kCancelled) {
    const char code = line_.code;
    const bool stocked = is_stocked_code(code);
    switch (step) {
      case LineStep::kStart:  // 1
        if (row_ > 16) {
          row_ = 7;
          show("[M0701K]<>");
        }
        show("[M" + format::two_digits(row_ + 1) + "01Z]<>");
        step = LineStep::kType;
        break;
      case LineStep::kType:  // 2
        step = line_type();
        break;
      case LineStep::kNoService:  // 3
        if (stocked && !service_items_on_file_) {
          error_message("NO SERVICE ITEMS ON FILE");
          step = LineStep::kType;
        } else {
          step = LineStep::kDispatch;
        }
        break;
      case LineStep::kDispatch:  // 4
        step = is_item_code(code) ? LineStep::kServiceCode
               : code == 'M'      ? LineStep::kCommentLine
                                  : LineStep::kChargeProduct;
        break;
      case LineStep::kServiceCode:  // 5
        step = line_service_code();
        break;
      case LineStep::kItemDescription: {  // 6
        const std::string window = "070211181659< ITEM DESCRIPTION >";
        ui().window = window;
        ui().open_window();
        line_.description = format::pad_right(line_.description, 160);
        screen().screen_entry("[W07]<A010100062>", ui().key, line_.description);
        const bool end = ui().end_key();
        ui().window = window;
        ui().close_window();
        step = end ? LineStep::kServiceCode : LineStep::kItemProduct;
        break;
      }
      case LineStep::kItemProduct:  // 7
        step = line_product(LineStep::kItemDescription,
                            stocked ? LineStep::kServiceCode : LineStep::kItemProduct);
        if (step == LineStep::kDone) step = LineStep::kUnit;
        break;
      case LineStep::kUnit:  // 8
        line_.unit = format::pad_right(line_.unit, 2);
        screen().screen_entry("[M" + row_text() + "25ZH]<C002902039>", ui().key, line_.unit);
        if (ui().end_key())
          step = stocked ? LineStep::kServiceCode : LineStep::kItemProduct;
        else if (ui().key_result().special())
          step = LineStep::kUnit;
        else
          step = LineStep::kQuantity;
        break;
      case LineStep::kQuantity:  // 9
        step = line_quantity();
        break;
      case LineStep::kUnitPrice:
        step = line_unit_price();
        break;
      case LineStep::kItemTe:  // 12 for items
        step = line_te(LineStep::kUnitPrice);
        break;
      case LineStep::kChargeProduct:  // 10
        if (is_code_of(code, "FXYZ")) {
          line_.product_code = " ";
          if (glad_.find_exact(std::string(1, code) + " ") != rl::Found::kFound) {
            error_message(message(15));
            step = LineStep::kType;
            break;
          }
          const std::string g = glad_.read();
          line_.account_1 = rl::get_text(g, rl::gl_distribution_layout(), "first_gl_account");
          line_.account_2 = rl::get_text(g, rl::gl_distribution_layout(), "second_gl_account");
          step = LineStep::kComment;
        } else {
          step = line_product(LineStep::kType, LineStep::kChargeProduct);
          if (step == LineStep::kDone) step = LineStep::kComment;
        }
        break;
      case LineStep::kComment:  // 11
        line_.description = format::pad_right(line_.description, 40);
        screen().screen_entry("[M" + row_text() + "27ZL]COMMENT:[H]<A003640026>", ui().key,
                              line_.description);
        if (ui().end_key())
          step = LineStep::kType;
        else if (ui().key_result().special())
          step = LineStep::kComment;
        else
          step = LineStep::kAmount;
        break;
      case LineStep::kAmount:
        step = line_amount();
        break;
      case LineStep::kChargeTe:  // 12 for charges
        step = line_te(LineStep::kAmount);
        if (step == LineStep::kCheck) {
          line_.amount = line_.typed_amount;
          if (is_code_of(code, "PCE") && std::fabs(line_.amount) > 0.005) line_.amount = -line_.amount;
        }
        break;
      case LineStep::kCommentLine:  // 13
        line_.description = format::pad_right(line_.description, 78);
        screen().screen_entry("[M" + row_text() + "05ZLM0025]COMMENT:[RH]<A000178026>", ui().key,
                              line_.description);
        if (ui().end_key()) {
          step = LineStep::kType;
        } else if (ui().key_result().special()) {
          step = LineStep::kCommentLine;
        } else {
          line_.amount = 0;
          step = LineStep::kCheck;
        }
        break;
      case LineStep::kCheck:  // 14
        step = line_check();
        break;
      case LineStep::kAccept:  // 15
        step = line_accept();
        break;
      case LineStep::kDone:
      case LineStep::kCancelled:
        break;
    }
  }
  return step == LineStep::kCancelled;
}

// 2. The transaction type; ESC ends the lines, the cancel key abandons
// the invoice (after a Y/N question, default N).
Kten::LineStep Kten::line_type() {
  line_ = Line{};
  line_.type_code = "  ";
  {
    ui::StatusLineKey hint(screen(), kCancelKeyHint);
    screen().screen_entry("[M" + row_text() + "01ZM0006H]" + std::string(kTypeEndHint) + "<C000202041>", ui().key,
                          line_.type_code);
  }
  const ui::KeyResult key = ui().key_result();
  if (key.end()) return LineStep::kDone;
  if (key.function(kCancelFunctionKey)) {
    ui().entry_yes = 0;
    ui().enter_yes_no_field(std::string(kCancelQuestion));
    const bool cancel = ui().key_result().normal() && ui().entry_yes;
    show("[M2001K]<>");
    if (!cancel) return LineStep::kType;
    cancel_invoice();
    return LineStep::kCancelled;
  }
  std::string typed = format::to_upper(line_.type_code);
  if (key.selection() || format::trim_right(typed).empty()) {
    std::vector<std::string> list = transaction_type_list();
    const int row = ui().pick_from_list(list);
    ui().pick_from_list_close(list);
    if (!ui().key_result().normal() || row < 1 || row >= static_cast<int>(list.size()))
      return LineStep::kType;
    typed = list[row].substr(1, 2);
    // The chosen code is shown in the field, as if typed.
    screen().screen_entry("[M" + row_text() + "01H]<C000202!", ui().key, typed);
  } else if (key.special()) {
    return LineStep::kType;
  }
  const char code = line_code_of(typed);
  if (code == 0) {
    screen().refuse("INVALID TRANSACTION TYPE - " + std::string(kTypeCodes));
    return LineStep::kType;
  }
  line_.type_code = typed;
  line_.code = code;
  return LineStep::kNoService;
}

// 5. Service code; stocked items take their defaults from the service file.
Kten::LineStep Kten::line_service_code() {
  const bool stocked = is_stocked_code(line_.code);
  line_.service_code = format::pad_right(line_.service_code, 13);
  screen().screen_entry("[M" + row_text() + "06ZH]<A000613156>", ui().key, line_.service_code);
  const ui::KeyResult key = ui().key_result();
  if (key.end()) return LineStep::kType;
  if (key.special() && !key.selection()) return LineStep::kServiceCode;
  if (!stocked) return LineStep::kItemDescription;
  line_.service_code = format::to_upper(line_.service_code);
  if (key.selection() || format::trim_right(line_.service_code).empty()) {
    std::string chosen = line_.service_code;
    if (!pick_record(services_, "SELECT SERVICE", "07061946", 1, 13, 48, 20,
                     std::string(ui::kNoKeyRestriction), &chosen))
      return LineStep::kServiceCode;
    line_.service_code = format::pad_right(chosen, 13);
    screen().screen_entry("[M" + row_text() + "06H]<A000613!", ui().key, line_.service_code);
  }
  if (services_.find_exact(line_.service_code) != rl::Found::kFound) {
    error_message(message(10));
    return LineStep::kServiceCode;
  }
  line_.service_record = services_.record_number();
  const std::string s = services_.read();
  const rl::Layout& v = rl::service_layout();
  line_.product_code = rl::get_text(s, v, "product_code");
  line_.unit = rl::get_text(s, v, "unit");
  line_.unit_cost = rl::get_packed(s, v, "unit_cost") / 100.0;
  line_.unit_price = rl::get_packed(s, v, "unit_price") / 100.0;
  line_.te_flag = rl::get_text(s, v, "te_flag")[0];
  // The same service taken again (ESC back from its description, unit or
  // product code) keeps the description as the operator edited it.
  if (line_.description_service != line_.service_code) {
    line_.description = rl::get_text(s, v, "description");
    line_.description_service = line_.service_code;
  }
  return LineStep::kItemDescription;
}

// 7 and 10. Product code with its G/L distribution record; kDone when found.
Kten::LineStep Kten::line_product(LineStep back, LineStep on_missing) {
  const char letter = gl_letter(line_.code);
  const LineStep here = is_item_code(line_.code) ? LineStep::kItemProduct : LineStep::kChargeProduct;
  line_.product_code = format::pad_right(line_.product_code, 1);
  screen().screen_entry("[M" + row_text() + "21ZH]<A002401150>", ui().key, line_.product_code);
  const ui::KeyResult key = ui().key_result();
  if (key.end()) return back;
  if (key.selection()) {
    std::string chosen = line_.product_code;
    if (!pick_record(glad_, "SELECT PRODUCT CODE", "07211955", 2, 1, 11, 20,
                     std::string(1, letter), &chosen))
      return here;
    line_.product_code = format::pad_right(chosen, 1);
    screen().screen_entry("[M" + row_text() + "21H]<A002401!", ui().key, line_.product_code);
  } else if (key.special()) {
    return here;
  }
  line_.product_code = format::to_upper(line_.product_code);
  if (glad_.find_exact(std::string(1, letter) + line_.product_code) != rl::Found::kFound) {
    error_message(message(15));
    return on_missing;
  }
  const std::string g = glad_.read();
  line_.account_1 = rl::get_text(g, rl::gl_distribution_layout(), "first_gl_account");
  line_.account_2 = rl::get_text(g, rl::gl_distribution_layout(), "second_gl_account");
  return LineStep::kDone;
}

// 9. Quantity, above zero; returns are stored negative.
Kten::LineStep Kten::line_quantity() {
  double quantity = std::fabs(line_.quantity);
  screen().screen_entry("[M" + row_text() + "40ZH]<Q003610059>", ui().key, quantity);
  if (ui().end_key()) return LineStep::kUnit;
  if (ui().key_result().special()) return LineStep::kQuantity;
  if (!(quantity > 0)) {
    // The bell, and why on the status row.
    screen().refuse(std::string(kQuantityNotAboveZero));
    line_.quantity = 0;
    return LineStep::kQuantity;
  }
  // Quantities are stored in hundredths.
  if (!rl::fits_packed(quantity * 100.0)) {
    error_message(std::string(kQuantityTooLarge));
    return LineStep::kQuantity;
  }
  line_.quantity = quantity;
  if (line_.code == 'R' || line_.code == 'Q') {
    line_.quantity = -quantity;
    screen().screen_entry("<Q003610!", ui().key, line_.quantity);
  }
  return LineStep::kUnitPrice;
}

// 9. Unit price, not negative; the amount is quantity x price, line rounded.
Kten::LineStep Kten::line_unit_price() {
  double price = line_.unit_price;
  screen().screen_entry("[M" + row_text() + "69ZH]<Q004811060>", ui().key, price);
  if (ui().end_key()) return LineStep::kQuantity;
  if (ui().key_result().special()) return LineStep::kUnitPrice;
  if (price < 0) {
    screen().refuse(std::string(kPriceNegative));
    return LineStep::kUnitPrice;
  }
  if (!rl::fits_packed(price * 100.0)) {
    error_message(std::string(kPriceTooLarge));
    return LineStep::kUnitPrice;
  }
  // The amount (and for stocked items the cost) in cents must fit too.
  if (!amount_storable(line_.quantity * price) ||
      (is_stocked_code(line_.code) && !amount_storable(line_.quantity * line_.unit_cost))) {
    error_message(std::string(kAmountTooLarge));
    return LineStep::kUnitPrice;
  }
  line_.unit_price = price;
  line_.amount = line_round(line_.quantity * line_.unit_price);
  screen().screen_entry("[M" + row_text() + "62H]<Q006212!", ui().key, line_.amount);
  if (!is_stocked_code(line_.code)) line_.unit_cost = 0;
  return LineStep::kItemTe;
}

// 11. Amount of a charge line; payments, credits and misc. credits show negated.
Kten::LineStep Kten::line_amount() {
  double amount = line_.typed_amount;
  screen().screen_entry("[M0027ZM0056L]AMOUNT:[H]<Q006511060>", ui().key, amount);
  if (ui().end_key()) return LineStep::kComment;
  if (ui().key_result().special()) return LineStep::kAmount;
  if (!amount_storable(amount)) {
    error_message(std::string(kAmountTooLarge));
    return LineStep::kAmount;
  }
  line_.typed_amount = amount;
  if (is_code_of(line_.code, "PCE")) {
    double shown = -amount;
    screen().screen_entry("<Q006511!", ui().key, shown);
  }
  return LineStep::kChargeTe;
}

// 12. T/E flag; payments, credits, adjustments and manual taxes are exempt.
Kten::LineStep Kten::line_te(LineStep back) {
  if (is_code_of(line_.code, "PCAXYZ")) {
    line_.te_flag = 'E';
    return LineStep::kCheck;
  }
  char preset = line_.code == 'F' ? tax_.freight_te : line_.te_flag;
  std::string choices = "TE";
  if (preset == 'T' || preset == 'E') choices = std::string(1, preset) + choices;
  ui().choices = choices;
  ui().choice_width = 1;
  ui().enter_choice_field("[H]<C" + row_text() + "7701050>");
  ui().choices.clear();
  if (ui().end_key()) return back;
  if (ui().key_result().special())
    return back == LineStep::kUnitPrice ? LineStep::kItemTe : LineStep::kChargeTe;
  line_.te_flag = ui().entry_text.empty() ? 'E' : ui().entry_text[0];
  // The answer must not stay in the shared entry text: the next message
  // window's key prompt would show it as its default.
  ui().entry_text.clear();
  return LineStep::kCheck;
}

// 14. Credit check and the line's amount. A line that would make the
// invoice too large to store is refused here, before it is accepted.
Kten::LineStep Kten::line_check() {
  InvoiceTotals with_line = totals_;
  accumulate_line(with_line, line_.code, line_.amount, line_.te_flag);
  if (!invoice_storable(with_line)) {
    error_message(std::string(kInvoiceTooLarge));
    show("[M1801K]<>");
    return LineStep::kStart;
  }
  double excess = line_credit_excess(totals_, line_.amount, balance_, credit_limit_);
  if (credit_warning(credit_limit_, excess)) {
    double limit = money(credit_limit_);
    screen().screen_entry(message(8), ui().key, limit, excess);
  }
  double amount = line_.amount;
  screen().screen_entry("[M1850L]NET AMOUNT:[H]<Q006112!", ui().key, amount);
  return LineStep::kAccept;
}

// An accepted line drawn in full on its own row as it was typed, so that
// the next line's prompt (which clears the rows below) leaves it standing.
// A comment line: its text from column 4 (it was typed on the row below
// its label). A charge line: the comment from column 26 (the labels and
// the amount prompt that covered it are gone), the amount in the amount
// column of the item lines, the T/E flag in its column. Item lines already
// stand so.
void Kten::draw_accepted_line() {
  if (is_item_code(line_.code)) return;
  // Texts are drawn as display-only field values, so that what was typed
  // shows as typed ("[" and "<" included).
  if (line_.code == 'M') {
    std::string comment = format::pad_right(line_.description, 77).substr(0, 77);
    screen().screen_entry("[M" + row_text() + "04K]<A000477!", ui().key, comment);
    return;
  }
  // The type code's "('ESC' TO END)" still stands where an item's service
  // code goes; a charge line has none.
  show("[M" + row_text() + "06]" + std::string(std::string_view(kTypeEndHint).size(), ' ') + "<>");
  std::string comment = format::pad_right(line_.description, 35).substr(0, 35);
  screen().screen_entry("[M" + row_text() + "26K]<A002635!", ui().key, comment);
  double amount = line_.amount;
  screen().screen_entry("[M" + row_text() + "62H]<Q006212!", ui().key, amount);
  show("[M" + row_text() + "77H]" + std::string(1, line_.te_flag) + "<>");
}

// 15. Accept or discard the line.
Kten::LineStep Kten::line_accept() {
  ui().entry_yes = -1;
  ui().enter_yes_no_field("[M2001L]ACCEPT (Y/N):[H]<Y001501157>");
  if (ui().key_result().special() || !ui().entry_yes) {
    show("[M1801K]<>");
    return LineStep::kStart;
  }
  accept_line();
  draw_accepted_line();
  ++row_;
  show("[M1801K]<>");
  return LineStep::kStart;
}

}  // namespace desk::programs::kten
