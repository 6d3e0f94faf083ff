// RCFC's dialogue: the listing question, the control report, and the
// maintenance form (customer, transaction number, accept/delete, field
// entry a-k), with the writing and deleting of records and both reports.
#include <cmath>

#include "lib/format/report/paper_prompt.h"
#include "lib/format/rounding.h"
#include "lib/format/text.h"
#include "lib/records/cursor.h"
#include "lib/records/layout.h"
#include "lib/records/posting_group.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/screen/record_pick_list.h"
#include "lib/screen/ui.h"
#include "programs/rcfc/listing_run.h"
#include "programs/rcfc/rcfc.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"

namespace desk::programs::rcfc {

namespace rl = desk::records;

namespace {

// Screen strings of the dialogue.
constexpr const char* kListingQuestion =
    "[M0101KL]PRINT A LISTING OF AUTOMATIC TRANSACTIONS (Y/N):[S05]('ESC' TO END)[H]<Y005201061>";
constexpr const char* kPaperHead = "[M0501KH]";
constexpr const char* kPaperField = "<I004401>";
constexpr const char* kControlQuestion = "[M0301KH]PRINT CONTROL REPORT (Y/N):[H]<Y002901034>";
constexpr const char* kLabels1 =
    "[CM0301L]CUSTOMER ID.......:[R]AUTO TRANS. #.....:[RR]TRANSACTION TYPE..:[R]PRODUCT CODE......:"
    "[R]STATUS (A/I)......:[R]AMOUNT............:[R]TAX/EXEMPT (T/E)..:<>";
constexpr const char* kLabels2 =
    "[R]STATE TAX.........:[R]COUNTY TAX........:[R]CITY TAX..........:[R]TERMS CODE (0-4)..:"
    "[R]COMMENT...........:[R]FREQUENCY.........:[R]PERIODS TO BILL...:[R]BEGINNING DATE....:<>";
constexpr const char* kCustomerField = "<A032206126>";
constexpr const char* kNumberField = "<A042202127>";
// The type field clears the rest of row 3 (the "not on file" question)
// first. Only that row: clearing to the end of the window would take the
// form's labels with it.
constexpr const char* kTypeField = "[M0340K]<A062202041>";
constexpr const char* kProductField = "<A072201044>";
constexpr const char* kStatusField = "<A082201097>";
constexpr const char* kAmountField = "<Q092212049>";
constexpr const char* kTeField = "<A102201050>";
// Indexed by the same j as tax_cents, tax_entry_ and the steps in step_tax: 0 state, 1 county, 2
// city. A change of order here has to be made in all of them.
constexpr const char* kTaxFields[kTaxes] = {"<Q112212129>", "<Q122212130>", "<Q132212131>"};
constexpr const char* kTermsField = "<A142201045>";
constexpr const char* kCommentField = "<A152210051>";
constexpr const char* kFrequencyField = "<A162201098>";
constexpr const char* kPeriodsField = "<N172204099>";
constexpr const char* kDateField = "<D182208100>";
constexpr const char* kRecordDisplay =
    "[H]<A062202A072201A082201Q092212A102201Q112212Q122212Q132212A142201A152210A162201N172204D182208!";
// The three tax rows cleared for an exempt transaction (values only, from
// column 22; the labels stay).
constexpr const char* kClearTaxRows = "[M1122KM1222KM1322K]<>";
constexpr const char* kNotOnFile = "[M0340HB]TRANSACTION NOT ON FILE  ADD (Y/N):<Y007701029>";
constexpr const char* kClearNotOnFile = "[M0340K]<>";
constexpr const char* kAcceptNew = "[M2001KL]ACCEPT (Y/N):[H]<Y001701157>";
constexpr const char* kAcceptExisting = "[M2001KL]ACCEPT (Y/N):    (D=DELETE)[H]<C001601157>";
constexpr const char* kDeleteQuestion = "[M2001KHB]DELETE (Y/N):[H]<Y001501090>";
constexpr const char* kClearRow20 = "[M2001K]<>";
constexpr const char* kClearWorkArea = "[M0101CL]<>";

constexpr const char* kEmptyFile = "AUTO TRANSACTION FILE IS EMPTY";
constexpr const char* kCustomerNotFound = "CUSTOMER NOT FOUND";
constexpr const char* kTaxNotFound = "TAX RECORD FOR THIS CUSTOMER NOT FOUND!";
constexpr const char* kChangesNotAllowed = "CHANGES AND DELETIONS NOT ALLOWED";
constexpr const char* kInvalidProduct = "INVALID PRODUCT CODE!";
constexpr const char* kPeriodsZero = "PERIODS TO BILL MUST BE GREATER THAN ZERO";
// SC, EP and BD have no line code among the eleven this file stores.
constexpr const char* kTypeNotStored = "INVALID TYPE FOR AN AUTOMATIC TRANSACTION";
constexpr const char* kNotAddedFileFull = "*** NOT ADDED - FILE IS FULL ***";
// Another terminal changed the file since the record was looked up.
constexpr const char* kAddedElsewhere = "THIS TRANSACTION WAS ADDED MEANWHILE AT ANOTHER TERMINAL";
constexpr const char* kDeletedElsewhere = "THIS TRANSACTION WAS DELETED MEANWHILE AT ANOTHER TERMINAL";
// Refusals shown on the status row (with the bell) until the next key.
constexpr const char* kStatusAnswers = "ANSWER ONE OF: A I";
constexpr const char* kAmountNegative = "AMOUNT MAY NOT BE NEGATIVE";
constexpr const char* kTeAnswers = "ANSWER ONE OF: T E";
constexpr const char* kTermsAnswers = "ANSWER ONE OF: 0 1 2 3 4";
constexpr const char* kFrequencyAnswers = "ANSWER ONE OF: M B Q S A";

// An empty entry comes back as blanks of the full width, so callers can compare it with stored
// codes, append it to a key, or read its first character without testing the length.
std::string upper_padded(const std::string& text, size_t width) {
  return format::pad_right(format::to_upper(text), width);
}

bool blank(const std::string& text) { return format::trim_right(text).empty(); }

// A tax code as stored in the customer record, looked up with three
// digits: "7" is "007".
std::string tax_key(const std::string& code) {
  // Only an all-digit code of one or two characters gets leading zeros: "12" becomes "012". Other
  // codes are filled on the right, "A" to "A" and two blanks, and an empty code becomes three
  // blanks, which is then looked up like any other.
  std::string t = format::trim_left(format::trim_right(code));
  if (!t.empty() && t.size() < 3 && t.find_first_not_of("0123456789") == std::string::npos)
    return format::pad_left(t, 3, '0');
  return format::pad_right(t, 3);
}

}  // namespace

// Each step asks one thing and returns the step to run next, so going back with ESC is just
// another return value. Nothing is passed between steps: customer, number, record and type code
// stay in members, and a step may rely only on what the steps before it have set.
void Rcfc::dialogue() {
  Step step = Step::kListing;
  while (step != Step::kLeave) {
    switch (step) {
      case Step::kListing: step = step_listing(); break;
      case Step::kControlReport: step = step_control_report(); break;
      case Step::kControlPaper: step = step_control_paper(); break;
      case Step::kForm: step = step_form(); break;
      case Step::kCustomer: step = step_customer(); break;
      case Step::kNumber: step = step_number(); break;
      case Step::kLookup: step = step_lookup(); break;
      case Step::kAccept: step = step_accept(); break;
      case Step::kType: step = step_type(); break;
      case Step::kProduct: step = step_product(); break;
      case Step::kStatus: step = step_status(); break;
      case Step::kAmount: step = step_amount(); break;
      case Step::kTaxFlag: step = step_tax_flag(); break;
      case Step::kStateTax: step = step_tax(0); break;
      case Step::kCountyTax: step = step_tax(1); break;
      case Step::kCityTax: step = step_tax(2); break;
      case Step::kTerms: step = step_terms(); break;
      case Step::kComment: step = step_comment(); break;
      case Step::kFrequency: step = step_frequency(); break;
      case Step::kPeriods: step = step_periods(); break;
      case Step::kBeginningDate: step = step_beginning_date(); break;
      case Step::kWrite: step = step_write(); break;
      case Step::kDelete: step = step_delete(); break;
      case Step::kLeave: break;
    }
  }
}

// --- main dialog ------------------------------------------------------------------

// Step 1: the listing, or on to the control report; ESC and the program
// keys go through the next-program selection.
Rcfc::Step Rcfc::step_listing() {
  ui::Ui& u = ui();
  // Zero reads as No in the test below, so an entry that leaves it alone goes on to the control
  // report question. The questions that start with -1 would read an untouched value as Yes, since
  // any nonzero value counts.
  u.entry_yes = 0;
  u.enter_yes_no_field(kListingQuestion);
  // Tested before the answer, because after a special key entry_yes says nothing about the
  // operator's wish. When no next program is chosen the listing question is asked again.
  if (u.key_result().special()) return select_next_program() ? Step::kLeave : Step::kListing;
  if (!u.entry_yes) return Step::kControlReport;
  // Nothing to list: say so before the operator sets the paper.
  if (file_is_empty()) {
    u.show_message_and_wait(kEmptyFile);
    return Step::kListing;
  }
  report::PaperOutcome paper = report::paper_prompt(u, kPaperHead, kPaperField);
  // Clears the paper prompt's row for both outcomes, before the escape is looked at.
  show(std::string("[M0501K]<>"));
  if (paper == report::PaperOutcome::kEscape) return Step::kListing;
  print_listing();
  return Step::kListing;
}

// Step 2: the control report, compulsory when the A/R option says so.
Rcfc::Step Rcfc::step_control_report() {
  // With the compulsory report the question is passed over. That is why an escape from the paper
  // prompt must then go back to the listing: returning here would lead straight into the same
  // prompt again.
  if (report_always_) return Step::kControlPaper;
  ui::Ui& u = ui();
  u.entry_yes = -1;
  u.enter_yes_no_field(kControlQuestion);
  if (is_end_key()) return Step::kListing;
  if (u.key_result().special()) return Step::kControlReport;
  return u.entry_yes ? Step::kControlPaper : Step::kForm;
}

Rcfc::Step Rcfc::step_control_paper() {
  if (report::paper_prompt(ui(), kPaperHead, kPaperField) == report::PaperOutcome::kEscape) {
    show(std::string("[M0501K]<>"));
    return report_always_ ? Step::kListing : Step::kControlReport;
  }
  // The job is made first because the report keeps a reference to the job's report. Both are
  // members, since the control report stays open over many records until end_control_report closes
  // it. While control_report_ is null, writing and deleting print nothing.
  control_job_ = std::make_unique<report::PrintJob>(
      session().printer, ui(), auto_report_setup(context(), company_name_, control_report_title(title)));
  control_report_ = std::make_unique<AutoReport>(*control_job_, context().normal_print);
  return Step::kForm;
}

// Step 3: the form's labels (the work area is cleared with them).
Rcfc::Step Rcfc::step_form() {
  // The first label string also clears the area, so both must be shown in this order. Refused,
  // abandoned and finished records come back here, which removes their values from the screen
  // before the next customer is asked for.
  show(kLabels1);
  show(kLabels2);
  return Step::kCustomer;
}

// Step 4: the customer, with the customer pick list.
Rcfc::Step Rcfc::step_customer() {
  ui::Ui& u = ui();
  u.entry_text = std::string(6, ' ');
  u.enter_free_text(kCustomerField, 6);
  // ESC at the customer is the regular way out of the form, and so the point where the control
  // report gets its end lines. Each record written or deleted since the paper prompt is on that
  // one report.
  if (is_end_key()) {
    end_control_report();
    show(kClearWorkArea);
    return Step::kListing;
  }
  if (u.key_result().special() && !is_selection_key()) return Step::kCustomer;
  std::string id = upper_padded(u.entry_text, 6);
  if (is_selection_key() || blank(id)) {
    ui::RecordPickSpec spec =
        ui::RecordPickSpec::standard("SELECT CUSTOMER", "03221462", {1, 6}, {7, 25});
    // Whatever was typed before the selection key is handed to the list as its start key, without
    // trailing blanks. A blank entry opens the list too, with an empty start key.
    spec.start_key = format::trim_right(id);
    std::optional<std::string> chosen = pick(customers_, spec);
    if (!chosen) return Step::kCustomer;
    id = format::pad_right(*chosen, 6);
  }
  show_value("[H]<A002206!", id);
  if (customers_.find_exact(id) != rl::Found::kFound) {
    u.show_message_and_wait(kCustomerNotFound);
    return Step::kCustomer;
  }
  customer_record_ = customers_.read();
  const rl::Layout& c = rl::customer_layout();
  const std::string code = tax_key(rl::get_text(customer_record_, c, "default_tax_code"));
  // The customer needs a tax record even if the transaction turns out to be exempt, because the
  // type is not known yet. The customer ID, tax code, terms code and rates are stored only after
  // both lookups have succeeded, so a refused customer does not replace the one set before.
  if (taxes_.find_exact(code) != rl::Found::kFound) {
    u.show_message_and_wait(kTaxNotFound);
    return Step::kCustomer;
  }
  rates_ = tax_rates_of(taxes_.read());
  customer_id_ = id;
  customer_tax_code_ = code;
  customer_terms_ = rl::get_text(customer_record_, c, "default_terms_code");
  return Step::kNumber;
}

// Step 5: the transaction number, with the customer's transactions listed.
Rcfc::Step Rcfc::step_number() {
  ui::Ui& u = ui();
  u.entry_text = std::string(2, ' ');
  u.enter_free_text(kNumberField, 2);
  if (is_end_key()) return Step::kCustomer;
  if (u.key_result().special() && !is_selection_key()) return Step::kNumber;
  std::string number = upper_padded(u.entry_text, 2);
  if (is_selection_key() || blank(number)) {
    ui::RecordPickSpec spec =
        ui::RecordPickSpec::standard("SELECT TRANS.", "04221544", {7, 2}, {34, 10});
    // Keys of this file are the six-character customer ID followed by the two-character number, so
    // the ID alone is the common beginning of all the customer's transactions. The list returns
    // characters 7 and 8, the number without the ID.
    spec.key_start = customer_id_;
    spec.start_key = customer_id_;
    std::optional<std::string> chosen = pick(autos_, spec);
    if (!chosen) return Step::kNumber;
    number = format::pad_right(*chosen, 2);
  }
  show_value("[H]<A002202!", number);
  number_ = number;
  return Step::kLookup;
}

// Step 6: an existing transaction, or a new one with its defaults.
Rcfc::Step Rcfc::step_lookup() {
  ui::Ui& u = ui();
  // Must be built exactly as AutoTransaction::key builds it, six characters plus two, since
  // step_write looks the record up again by that key. Both parts were padded to full width by the
  // steps before.
  const std::string key = customer_id_ + number_;
  if (autos_.find_exact(key) == rl::Found::kFound) {
    record_ = read_transaction(autos_.read());
    is_new_ = false;
    type_code_ = record_.type_code();
    return Step::kAccept;
  }
  u.entry_yes = -1;
  u.enter_yes_no_field(kNotOnFile);
  // A No and any special key are treated alike: the question is cleared and the form starts over
  // with the customer, not with the number.
  if (u.key_result().special() || !u.entry_yes) {
    show(kClearNotOnFile);
    return Step::kForm;
  }
  AutoTransaction t;
  t.customer_id = customer_id_;
  t.number = number_;
  t.line_code = 'S';
  t.product_code = " ";
  t.status = "A";
  t.amount_cents = 0;
  t.te_flag = "T";
  t.tax_cents = {0, 0, 0};
  // The customer's own terms code is the default here. It is not checked against 0 to 4, which
  // step_terms allows for by accepting an unchanged value.
  t.terms_code = format::pad_right(customer_terms_, 1);
  t.comment = std::string(10, ' ');
  t.frequency = "M";
  t.periods = 0;
  t.beginning_day = context().run_day;
  t.tax_code = customer_tax_code_;
  record_ = t;
  is_new_ = true;
  // type_code_ is the two-letter form of record_.line_code, kept beside it for the screen. It has
  // to agree with the 'S' set above, and step_type changes the two together.
  type_code_ = "SA";
  return Step::kType;
}

// Step 7: the record shown, and the operator's answer.
Rcfc::Step Rcfc::step_accept() {
  ui::Ui& u = ui();
  show_record();
  // Stays 0 when the entry was ended by a key instead of an answer. Such a key repeats the step,
  // except for the end key, which falls to the default case below and leaves the record unwritten.
  char answer = 0;
  if (is_new_) {
    u.entry_yes = -1;
    u.enter_yes_no_field(kAcceptNew);
    if (u.key <= 1) answer = u.entry_yes ? 'Y' : 'N';
  } else {
    u.choices = "YND";
    u.choice_width = 1;
    u.enter_choice_field(kAcceptExisting);
    u.choices.clear();
    // choice_number counts from 1 in the order of u.choices, so 3 gives "YND"[2], the 'D'. The two
    // strings must stay the same.
    if (u.key <= 1) answer = "YND"[u.choice_number - 1];
  }
  if (answer == 0 && !is_end_key()) return Step::kAccept;
  show(kClearRow20);
  // Tested once for every outcome before the switch. As step_write and step_delete are entered
  // only from here, this one test keeps a locked file from being changed, for new and existing
  // records alike.
  if (changes_locked_) {
    u.show_message_and_wait(kChangesNotAllowed);
    return Step::kForm;
  }
  switch (answer) {
    case 'Y': return Step::kWrite;
    case 'N': return Step::kType;
    case 'D': return Step::kDelete;
    default: return Step::kForm;  // ESC
  }
}

// --- field entry, a to k ------------------------------------------------------------

// a. Transaction type.
Rcfc::Step Rcfc::step_type() {
  ui::Ui& u = ui();
  u.entry_text = format::pad_right(type_code_, 2);
  u.enter_free_text(kTypeField, 2);
  // A new record is given up at its first field. An existing one goes back to the accept question
  // with the values entered so far still in record_, so a Y there writes them.
  if (is_end_key()) return is_new_ ? Step::kForm : Step::kAccept;
  if (u.key_result().special() && !is_selection_key()) return Step::kType;
  std::string code = upper_padded(u.entry_text, 2);
  if (is_selection_key() || blank(code)) {
    std::vector<std::string> list = transaction_type_list();
    int row = u.pick_from_list(list);
    u.pick_from_list_close(list);
    // Row 0 is the list's descriptor, so valid rows run from 1 to size() - 1. Anything else counts
    // as no choice and asks for the type again.
    if (u.key_result().special() || row < 1 || row >= static_cast<int>(list.size())) return Step::kType;
    code = type_of_row(list[row]);
    show_value("[H]<A062202!", code);
  }
  // Tested before line_code_of, which gives 0 for these types as for any unknown code. They get a
  // message because the pick list offers them; other unknown codes just repeat the field.
  if (is_type_without_line_code(code)) {
    u.show_message_and_wait(kTypeNotStored);
    return Step::kType;
  }
  const char line_code = line_code_of(code);
  if (line_code == 0) return Step::kType;
  type_code_ = code;
  record_.line_code = line_code;
  return Step::kProduct;
}

// b. Product code: line code + product code must be a G/L distribution record.
Rcfc::Step Rcfc::step_product() {
  ui::Ui& u = ui();
  u.entry_text = format::pad_right(record_.product_code, 1);
  u.enter_free_text(kProductField, 1);
  if (is_end_key()) return Step::kType;
  std::string code = upper_padded(u.entry_text, 1);
  // Unlike the type, number and terms fields, a blank entry does not open the list here. A blank
  // product code is looked up like any other and is accepted when the distribution file has the
  // line code followed by a blank.
  if (is_selection_key()) {
    ui::RecordPickSpec spec =
        ui::RecordPickSpec::standard("SELECT PRODUCT CODE", "07221854", {2, 1}, {11, 20});
    spec.key_start = std::string(1, record_.line_code);
    spec.start_key = spec.key_start;
    std::optional<std::string> chosen = pick(glad_, spec);
    if (!chosen) return Step::kProduct;
    code = format::pad_right(*chosen, 1);
  } else if (u.key_result().special()) {
    return Step::kProduct;
  }
  show_value("[H]<A002201!", code);
  // The key is line code plus product code: line code 'S' with product "A" looks up "SA". The
  // check therefore depends on the type, and ESC from here returns to the type so that both can be
  // changed together.
  if (glad_.find_exact(std::string(1, record_.line_code) + code) != rl::Found::kFound) {
    u.show_message_and_wait(kInvalidProduct);
    return Step::kProduct;
  }
  record_.product_code = code;
  return Step::kStatus;
}

// c. Status, "A" or "I".
Rcfc::Step Rcfc::step_status() {
  ui::Ui& u = ui();
  u.entry_text = format::pad_right(record_.status, 1);
  u.enter_free_text(kStatusField, 1);
  if (is_end_key()) return Step::kProduct;
  if (u.key_result().special()) return Step::kStatus;
  const std::string status = upper_padded(u.entry_text, 1);
  if (status != "A" && status != "I") {
    screen().refuse(kStatusAnswers);
    return Step::kStatus;
  }
  record_.status = status;
  show_value("[H]<A082201!", status);
  return Step::kAmount;
}

// d. Amount, not negative.
Rcfc::Step Rcfc::step_amount() {
  ui::Ui& u = ui();
  // The entry field works in dollars and the record in whole cents: 1250 cents are offered as
  // 12.50, and round_cents turns the entry back into cents below.
  u.entry_amount = static_cast<double>(record_.amount_cents) / 100.0;
  u.enter_amount_field(kAmountField);
  if (is_end_key()) return Step::kStatus;
  if (u.key_result().special()) return Step::kAmount;
  if (u.entry_amount < 0) {
    screen().refuse(kAmountNegative);
    return Step::kAmount;
  }
  record_.amount_cents = format::round_cents(u.entry_amount);
  return Step::kTaxFlag;
}

// e. The T/E flag: always "E" for the exempt line codes; "T" proposes the
// taxes.
Rcfc::Step Rcfc::step_tax_flag() {
  ui::Ui& u = ui();
  // Passing this step always discards the taxes, including those read from the file or typed in
  // earlier. They depend on the amount and the flag, either of which may just have changed, so "T"
  // works them out anew and "E" leaves them at zero.
  record_.tax_cents = {0, 0, 0};
  tax_entry_ = {0, 0, 0};
  // Nothing is asked in this branch, so the step ends without waiting for a key. before_terms has
  // to know this: an ESC that came back here would land on the terms field again.
  if (is_exempt_code(record_.line_code)) {
    record_.te_flag = "E";
    show_value("[H]<A102201!", "E");
    show(kClearTaxRows);
    return Step::kTerms;
  }
  u.entry_text = format::pad_right(record_.te_flag, 1);
  u.enter_free_text(kTeField, 1);
  if (is_end_key()) return Step::kAmount;
  if (u.key_result().special()) return Step::kTaxFlag;
  const std::string te = upper_padded(u.entry_text, 1);
  if (te != "T" && te != "E") {
    screen().refuse(kTeAnswers);
    return Step::kTaxFlag;
  }
  record_.te_flag = te;
  show_value("[H]<A102201!", te);
  if (te == "E") {
    show(kClearTaxRows);
    return Step::kTerms;
  }
  const double amount = static_cast<double>(record_.amount_cents) / 100.0;
  // The proposals come from the amount in dollars and the rates of the customer's tax record. They
  // are kept twice: as whole cents in the record and as dollars for the entry fields, so 163 cents
  // are offered as 1.63.
  const std::array<double, kTaxes> proposed = proposed_tax_cents(amount, rates_);
  for (int j = 0; j < kTaxes; ++j) {
    record_.tax_cents[j] = stored_tax_cents(proposed[j]);
    tax_entry_[j] = static_cast<double>(record_.tax_cents[j]) / 100.0;
  }
  return Step::kStateTax;
}

// f. State, county and city tax, each offering the proposed value.
Rcfc::Step Rcfc::step_tax(int j) {
  static const Step kSteps[kTaxes] = {Step::kStateTax, Step::kCountyTax, Step::kCityTax};
  ui::Ui& u = ui();
  u.entry_amount = tax_entry_[j];
  u.enter_amount_field(kTaxFields[j]);
  // ESC goes back one tax, from city (2) to county (1), and from the first one to the T/E
  // question, where the taxes are reset. The entered amount is kept in tax_entry_, so moving back
  // among the three shows it again.
  if (is_end_key()) return j == 0 ? Step::kTaxFlag : kSteps[j - 1];
  if (u.key_result().special()) return kSteps[j];
  tax_entry_[j] = u.entry_amount;
  record_.tax_cents[j] = format::round_cents(u.entry_amount);
  return j + 1 < kTaxes ? kSteps[j + 1] : Step::kTerms;
}

// Finds the last step before the terms that really asked something: the amount for exempt line
// codes, the T/E question for an "E", the city tax for a "T". The line code is tested first
// because an exempt record also carries the flag "E" but never saw the question.
Rcfc::Step Rcfc::before_terms() const {
  if (is_exempt_code(record_.line_code)) return Step::kAmount;
  if (record_.te_flag == "E") return Step::kTaxFlag;
  return Step::kCityTax;
}

// g. Terms code, with the terms pick list; its description beside it.
Rcfc::Step Rcfc::step_terms() {
  ui::Ui& u = ui();
  const std::string current = format::pad_right(record_.terms_code, 1);
  u.entry_text = current;
  u.enter_free_text(kTermsField, 1);
  if (is_end_key()) return before_terms();
  std::string code = upper_padded(u.entry_text, 1);
  if (is_selection_key() || blank(code)) {
    std::vector<std::string> list = terms_list(terms_descriptions_);
    int row = u.pick_from_list(list);
    u.pick_from_list_close(list);
    // The list has five rows for the codes 0 to 4, below its descriptor, so the code is the row
    // less one: row 3 gives "2".
    if (u.key_result().special() || row < 1 || row > 5) return Step::kTerms;
    code = std::to_string(row - 1);
  } else if (u.key_result().special()) {
    return Step::kTerms;
  } else if (code != current && std::string_view("01234").find(code[0]) == std::string_view::npos) {
    screen().refuse(kTermsAnswers);
    return Step::kTerms;
  }
  record_.terms_code = code;
  show_value("[H]<A142201!", code);
  // Looked up again because a kept code may be outside 0 to 4. It has no description, and eleven
  // blanks then overwrite the one that may be showing from an earlier choice.
  const size_t digit = std::string_view("01234").find(code[0]);
  show_value("[H]<A002500!", digit == std::string_view::npos ? std::string(11, ' ')
                                                              : terms_descriptions_[digit]);
  return Step::kComment;
}

// h. Comment.
Rcfc::Step Rcfc::step_comment() {
  ui::Ui& u = ui();
  u.entry_text = format::pad_right(record_.comment, 10);
  u.enter_free_text(kCommentField, 10);
  if (is_end_key()) return Step::kTerms;
  if (u.key_result().special()) return Step::kComment;
  // The only text field stored as typed; the codes around it are put into capitals.
  record_.comment = format::pad_right(u.entry_text, 10);
  return Step::kFrequency;
}

// i. Billing frequency, with the frequency pick list.
Rcfc::Step Rcfc::step_frequency() {
  ui::Ui& u = ui();
  u.entry_text = format::pad_right(record_.frequency, 1);
  u.enter_free_text(kFrequencyField, 1);
  if (is_end_key()) return Step::kComment;
  std::string code = upper_padded(u.entry_text, 1);
  if (is_selection_key() || blank(code)) {
    std::vector<std::string> list = frequency_list();
    int row = u.pick_from_list(list);
    u.pick_from_list_close(list);
    if (u.key_result().special() || row < 1 || row >= static_cast<int>(list.size()))
      return Step::kFrequency;
    code = list[row].substr(1, 1);
  } else if (u.key_result().special()) {
    return Step::kFrequency;
  }
  // Here an unchanged value is tested like a new one, unlike the terms code: a record whose stored
  // frequency is not one of the five cannot pass until a listed one is entered.
  if (kFrequencies.find(code[0]) == std::string_view::npos) {
    screen().refuse(kFrequencyAnswers);
    return Step::kFrequency;
  }
  record_.frequency = code;
  show_value("[H]<A002201!", code);
  return Step::kPeriods;
}

// j. Periods to bill, at least 1.
Rcfc::Step Rcfc::step_periods() {
  ui::Ui& u = ui();
  u.entry_int = static_cast<int16_t>(record_.periods);
  u.enter_integer_field(kPeriodsField);
  if (is_end_key()) return Step::kFrequency;
  if (u.key_result().special()) return Step::kPeriods;
  // A new record starts with 0 periods, so the operator has to enter a number here before the
  // record can reach the accept question for the first time.
  if (u.entry_int < 1) {
    u.show_message_and_wait(kPeriodsZero);
    return Step::kPeriods;
  }
  record_.periods = u.entry_int;
  return Step::kBeginningDate;
}

// k. Beginning date; then the record is shown for acceptance again.
Rcfc::Step Rcfc::step_beginning_date() {
  ui::Ui& u = ui();
  // The day is unsigned in the record but goes through the entry field as a signed 16-bit number.
  // Day 40000 is passed as -25536, and the cast after the entry makes it 40000 again, so later
  // days keep their value.
  u.entry_int = static_cast<int16_t>(record_.beginning_day);
  u.enter_integer_field(kDateField);
  if (is_end_key()) return Step::kPeriods;
  if (u.key_result().special()) return Step::kBeginningDate;
  record_.beginning_day = static_cast<uint16_t>(u.entry_int);
  return Step::kAccept;
}

// --- writing and deleting ----------------------------------------------------------

// The record's line goes on the control report first; a new record is
// built from 60 zero bytes and added, an existing one rewritten in place.
// Other terminals share the file: it is re-read inside the posting group,
// and a record another terminal added (or deleted) since it was looked up
// is neither added twice nor rewritten; the operator is told why.
Rcfc::Step Rcfc::step_write() {
  // Works on a copy and sets customer, number and tax code from the members. An existing record
  // thereby takes the customer's present tax code, not the one it was stored with.
  AutoTransaction t = record_;
  t.customer_id = customer_id_;
  t.number = number_;
  t.tax_code = customer_tax_code_;
  const std::string key = t.key();
  // Called, when set, before the posting group begins, so whatever it does to the file is seen by
  // the lookup inside the group.
  if (before_write_) before_write_();
  {
    rl::PostingGroup group(records(), {&autos_});
    const bool on_file = autos_.find_exact(key) == rl::Found::kFound;
    // Equal values mean a conflict in either direction: a new record that is on file by now, or an
    // existing one that is gone. The test stands before the print call, so a refused record leaves
    // no line on the control report.
    if (on_file == is_new_) {
      group.rollback();
      ui().show_message_and_wait(is_new_ ? kAddedElsewhere : kDeletedElsewhere);
      return Step::kForm;
    }
    if (control_report_) control_report_->record(t);
    if (is_new_) {
      if (autos_.add(key, new_transaction_record(t)) == rl::Found::kFileFull) {
        // The posting group is undone first. The note then corrects the line already on paper, and
        // the report is closed before file_open_failure_exit is called, so that it ends with its
        // proper last lines.
        group.rollback();
        // The line printed above names a record that is not on file.
        if (control_report_) {
          control_report_->note(kNotAddedFileFull);
          end_control_report();
        }
        file_open_failure_exit(autos_.slot());
      }
    } else {
      // read and write name no key: they rely on the find_exact at the top of the group, so no
      // other lookup in this file may come between. Starting from the record as it is now on file
      // keeps the positions that place_transaction leaves alone.
      std::string rec = autos_.read();
      place_transaction(t, rec);
      autos_.write(rec);
    }
    group.commit();
  }
  return Step::kForm;
}

Rcfc::Step Rcfc::step_delete() {
  ui::Ui& u = ui();
  // Starts at No, so deleting needs a definite Yes. Any special key also returns to the form with
  // the record untouched.
  u.entry_yes = 0;
  u.enter_yes_no_field(kDeleteQuestion);
  show(kClearRow20);
  if (u.key_result().special() || !u.entry_yes) return Step::kForm;
  const std::string key = customer_id_ + number_;
  if (before_write_) before_write_();
  rl::PostingGroup group(records(), {&autos_});
  // The question may have stood on the screen for a while, so the record is looked up again inside
  // the group. The lookup also makes it the current record, which is the one delete_current
  // removes.
  if (autos_.find_exact(key) != rl::Found::kFound) {
    group.rollback();
    u.show_message_and_wait(kDeletedElsewhere);
    return Step::kForm;
  }
  // Both lines are printed only after the record was found again, so the report shows no deletion
  // that was refused. The note belongs directly under the record's line.
  if (control_report_) {
    control_report_->record(record_);
    control_report_->note(kDeletedLine);
  }
  autos_.delete_current();
  group.commit();
  return Step::kForm;
}

// --- reports ---------------------------------------------------------------------

bool Rcfc::file_is_empty() {
  // One step of the cursor answers the question; the records need not be counted.
  rl::Cursor walk(autos_, rl::KeyRange::all());
  return !walk.next();
}

// Every record in key order, a blank line between customers.
void Rcfc::print_listing() {
  // Declared before the listing, which refers to it, and so destroyed after it. At the end the
  // listing must write its closing lines before the job itself is finished.
  report::PrintJob job(session().printer, ui(),
                       auto_report_setup(context(), company_name_, std::string(kListingTitle)));
  AutoReport listing(job, context().normal_print);
  list_transactions(autos_, listing);
  listing.finish();
  job.finish();
}

void Rcfc::end_control_report() {
  if (!control_report_) return;
  // Moving both pointers out empties the members first: a second call returns at once, and later
  // writes and deletions find no report and print nothing. As in print_listing, the report is
  // finished before its job.
  std::unique_ptr<AutoReport> report = std::move(control_report_);
  std::unique_ptr<report::PrintJob> job = std::move(control_job_);
  report->finish();
  job->finish();
}

void Rcfc::show_record() {
  // The type comes from type_code_, the other values from record_. Text is padded to the full
  // width of its field, so a short value also wipes out what stood there before.
  std::string type = format::pad_right(type_code_, 2);
  std::string product = format::pad_right(record_.product_code, 1);
  std::string status = format::pad_right(record_.status, 1);
  double amount = static_cast<double>(record_.amount_cents) / 100.0;
  std::string te = format::pad_right(record_.te_flag, 1);
  double tax[kTaxes];
  for (int j = 0; j < kTaxes; ++j) tax[j] = static_cast<double>(record_.tax_cents[j]) / 100.0;
  std::string terms = format::pad_right(record_.terms_code, 1);
  std::string comment = format::pad_right(record_.comment, 10);
  std::string frequency = format::pad_right(record_.frequency, 1);
  int16_t periods = static_cast<int16_t>(record_.periods);
  int16_t day = static_cast<int16_t>(record_.beginning_day);
  // The thirteen values must follow the order and kinds of the fields in kRecordDisplay: text for
  // A, amounts as double for Q, and 16-bit numbers for the periods and the day.
  screen().screen_entry(kRecordDisplay, ui().key, type, product, status, amount, te, tax[0], tax[1],
                        tax[2], terms, comment, frequency, periods, day);
}

}  // namespace desk::programs::rcfc
