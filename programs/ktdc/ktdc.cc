// KTDC: start-up with its files, the dialogue (company and titles options,
// invoice kind, printed-before warning, all or a range, alignment guide)
// and the print runs.
#include "programs/ktdc/ktdc.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/chain/program.h"
#include "lib/chain/program_files.h"
#include "lib/chain/registry.h"
#include "lib/records/file_handle.h"
#include "lib/format/text.h"
#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/layouts/sitif_layouts.h"
#include "lib/records/record_layer.h"
#include "lib/screen/record_pick_list.h"
#include "programs/ktdc/alignment_guide.h"
#include "programs/ktdc/invoice_records.h"
#include "programs/ktdc/print_job.h"
#include "programs/ktdc/print_run.h"
#include "services/recfile/recfile.h"
#include "services/screen/screen_service.h"

namespace desk::ktdc {
namespace {

constexpr std::string_view kCompanyPrompt =
    "[M0301LK]PRINT COMPANY NAME/ADDRESS (Y/N):[HS06]('ESC' TO END)<Y003501016>";
constexpr std::string_view kTitlesPrompt = "[M0501LK]PRINT FIELD TITLES (Y/N):[H]<Y002701017>";
constexpr std::string_view kKindList = "01Y01021072710530102PS<< SELECT >";
// The order of the rows matters: the dialogue takes row 1 as product invoices and row 2 as service
// invoices.
constexpr std::string_view kKindRows[] = {"P - PRODUCT INVOICES <069>", "S - SERVICE INVOICES <069>"};
constexpr std::string_view kRangeList = "01Y01021092513550102AR<< SELECT >";
// Row 1 means all invoices and row 2 a range; the dialogue tests the row number, not the letter.
constexpr std::string_view kRangeRows[] = {"A - ALL INVOICES <018>", "R - RANGE OF INVOICES <018>"};
constexpr std::string_view kPrintedWarning =
    "[M0701HKB]SOME, OR ALL INVOICES HAVE BEEN PRINTED - PRESS 'ENTER'[H]<I005901>";
// The two heads carry no entry field. ask_invoice_number adds one for the question and another to
// show the accepted number.
constexpr std::string_view kBeginHead = "[M1101LK]BEGINNING INVOICE NUMBER:";
constexpr std::string_view kEndHead = "[M1301LK]ENDING INVOICE NUMBER...:";
constexpr std::string_view kGuidePrompt = "[M1501LK]PRINT ALIGNMENT GUIDE (Y/N):[H]<Y003001>";
constexpr std::string_view kPrinting = "[M1501KM1820]INVOICES PRINTING...<>";
constexpr std::string_view kNoneInRange =
    "[M1501HKB]NO INVOICES FOUND WITHIN SPECIFIED RANGE - PRESS 'ENTER'[H]<I006001>";

// A pick-list row's text without its help number: what the choice shows.
std::string row_text(std::string_view row) {
  // Cuts at the last "<" and drops the blanks before it: "R - RANGE OF INVOICES <018>" becomes "R
  // - RANGE OF INVOICES". A row without "<" is kept whole.
  return format::trim_right(row.substr(0, row.rfind('<')));
}

// The choices made in the dialogue collect in form_ and range_, which the print steps then read.
// open_files has to run before the dialogue, because it fills the company lines and the terms
// table and makes sure there is something to print.
class Ktdc : public chain::Program {
 public:
  Ktdc() : Program("KTDC", "M4.22") {}

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;
  std::string closing_line_head() const override { return "[M2001LZ]*)END OF - "; }

 private:
  // One value per question or action of the dialogue; going back means setting an earlier step.
  enum class Step {
    kCompany,
    kTitles,
    kKind,
    kPrintedWarning,
    kRange,
    kBeginNumber,
    kEndNumber,
    kGuide,
    kPrint,
  };

  bool is_end_key() { return ui().end_key(); }
  bool is_selection_key() { return ui().key_result().selection(); }
  // Shows a value through a screen string whose one field ends in "!".
  void show_value(const std::string& text, std::string value);

  [[noreturn]] void fail_start(const std::string& message);
  // Follows form_.kind, so the kind must be set before anything asks for the file, its control
  // block or its invoices.
  records::FileHandle& chosen_file() {
    return form_.kind == InvoiceKind::kProduct ? products_ : services_;
  }
  // An invoice file that does not exist counts as empty.
  bool is_empty(records::FileHandle& file) const {
    // The open test comes first, so that was_empty is not asked about a file that was never
    // opened.
    return !file.is_open() || files_.was_empty(file);
  }
  bool printed_before();
  void mark_printed();
  // Asks for an invoice number; nullopt on ESC.
  std::optional<std::string> ask_invoice_number(std::string_view head, std::string_view help);
  bool invoice_exists(const std::string& number);
  void print_guide();
  void print_run();

  // The files, in the order of the table: company file, product invoices,
  // customers, service invoices. A company without product invoicing has
  // no SITIF.D; a missing customer file is reported like an empty one.
  chain::ProgramFiles files_{"AR"};
  // Members are initialised in the order they are declared, so files_ has to stay above these
  // references, which refer to handles declared through it.
  records::FileHandle& products_ = files_.declare(
      {.stem = "SITIF", .title = "TEMPORARY INVOICE FILE FOR {CO}", .optional = true,
       .record_length = records::kProductInvoiceRecordLength,
       .key_length = records::kInvoiceKeyLength, .if_failed = chain::OpenFailure::kFailureExit});
  records::FileHandle& customers_ = files_.declare(
      {.stem = "ARMST", .naming = chain::Naming::kGeneration, .title = "CUSTOMER FILE FOR {CO}",
       .layout = &records::customer_layout(), .must_hold_records = true,
       .key_length = records::kCustomerKeyLength, .if_failed = chain::OpenFailure::kFailureExit});
  records::FileHandle& services_ = files_.declare(
      {.stem = "SITSF", .title = "SERVICE INVOICE FILE FOR {CO}", .optional = true,
       .record_length = records::kInvoiceRecordLength, .key_length = records::kInvoiceKeyLength,
       .if_failed = chain::OpenFailure::kFailureExit});

  FormSetup form_;
  TermsTable terms_;
  InvoiceRange range_;
  // Set once the range option is chosen and never reset. Together with the count below, which adds
  // up over all print runs, it decides on the closing message.
  bool range_asked_ = false;
  int invoices_printed_ = 0;
};

// The key and the value are local to this call, so whatever the entry leaves in them does not
// reach the dialogue.
void Ktdc::show_value(const std::string& text, std::string value) {
  int16_t key = 0;
  screen().screen_entry(text, key, value);
}

void Ktdc::fail_start(const std::string& message) {
  ui().show_message_and_wait(message);
  end_program();
}

void Ktdc::open_files() {
  // The failure rule has to be set before open, which works from the declared specifications.
  files_.company_spec().if_failed = chain::OpenFailure::kFailureExit;
  files_.open(session(), ui());
  read_company_lines(files_.company_header(), form_);
  terms_ = read_terms_table(files_.setup().record);
  // One file with records is enough to start. The kind question tests the chosen file again, since
  // the other one may still be empty.
  if (is_empty(products_) && is_empty(services_)) fail_start("NO PRODUCT OR SERVICE INVOICES TO PRINT");
}

// ---- control block --------------------------------------------------------------

bool Ktdc::printed_before() { return chosen_file().read_control()[0] == '1'; }

// The first character of the file's control block is the printed mark, so each invoice file has
// its own. The block is read, changed in that one place and written back, which keeps the rest of
// its contents; a mark already set saves the write.
void Ktdc::mark_printed() {
  records::FileHandle& file = chosen_file();
  std::string block = file.read_control();
  if (block[0] == '1') return;
  block[0] = '1';
  file.write_control(block);
}

// ---- range ------------------------------------------------------------------------

// The invoice number part of the key, its first six characters.
bool Ktdc::invoice_exists(const std::string& number) {
  return chosen_file().find_exact(number, 6) == records::Found::kFound;
}

// Repeats the question until ESC or until a number is found in the chosen file, so a returned
// number has six characters and was on file when asked for.
std::optional<std::string> Ktdc::ask_invoice_number(std::string_view head, std::string_view help) {
  ui::Ui& u = ui();
  for (;;) {
    u.entry_text = std::string(6, ' ');
    u.enter_free_text(std::string(head) + "[H]<A002706" + std::string(help) + ">", 6);
    if (is_end_key()) return std::nullopt;
    std::string typed = format::trim_right(format::trim_left(u.entry_text));
    std::string number;
    // An empty entry or the selection key opens the pick list, starting at whatever was typed.
    // This is tested before the other special keys, which would merely repeat the question.
    if (typed.empty() || is_selection_key()) {
      ui::RecordPickSpec spec = ui::invoice_pick_spec();
      spec.start_key = typed;
      ui::FilePickSource source(chosen_file());
      std::optional<std::string> chosen = ui::record_pick_list(u, source, spec);
      // Leaving the list without a choice returns to this question, not to the step before.
      if (!chosen) continue;
      number = format::pad_right(*chosen, 6);
    } else if (u.key_result().special()) {
      continue;  // other special keys: ask again
    } else {
      number = format::pad_right(typed, 6);
      // Numbers are six digits; "123" means 000123 unless stored as typed.
      bool digits = typed.find_first_not_of("0123456789") == std::string::npos;
      // The number as typed goes first: "123" is looked up as "123" with three blanks, and zeros
      // are put in front only if that is not found. A number really stored with trailing blanks
      // thus stays reachable.
      if (!invoice_exists(number) && digits && typed.size() < 6) {
        number = format::pad_left(typed, 6, '0');
      }
    }
    // Covers typed and picked numbers alike.
    if (!invoice_exists(number)) {
      u.show_message_and_wait("INVOICE NOT FOUND");
      continue;
    }
    // Shows the number as accepted, so an entry of "123" may now read "000123".
    show_value(std::string(head) + "[H]<A002706!", number);
    return number;
  }
}

// ---- printing ---------------------------------------------------------------------

void Ktdc::print_guide() {
  // The guide has a print job of its own. It neither sets the printed mark nor adds to the invoice
  // count.
  report::PrintJob job(session().printer, ui(), invoice_report_setup(context().form_feed));
  print_alignment_guide(form_, job);
  job.finish();
}

void Ktdc::print_run() {
  ui().display_screen_string(std::string(kPrinting));
  report::PrintJob job(session().printer, ui(), invoice_report_setup(context().form_feed));
  // Added to the count of earlier runs, because closing_steps looks at the total of the whole
  // session.
  invoices_printed_ += print_invoices({chosen_file(), customers_}, form_, terms_, range_, job);
  job.finish();
  // The file counts as printed from now on, also for this run's warning.
  mark_printed();
  ui().display_screen_string("[M1801K]<>");
}

// ---- dialogue ---------------------------------------------------------------------

void Ktdc::dialogue() {
  ui::Ui& u = ui();
  // A break below leaves the switch, not the loop, so a case that does not change the step asks
  // its question again. The dialogue returns from one place, the company question.
  Step step = Step::kCompany;
  for (;;) {
    switch (step) {
      case Step::kCompany:
        u.entry_yes = -1;
        u.enter_yes_no_field(std::string(kCompanyPrompt));
        if (u.key_result().special()) {
          // A true result ends the dialogue; otherwise the company question is asked again.
          if (select_next_program()) return;
          break;  // ask again
        }
        // Only 0 counts as no. An answer still at the -1 set before the entry counts as yes, here
        // and in the other yes/no questions.
        form_.company_lines = u.entry_yes != 0;
        step = Step::kTitles;
        break;

      case Step::kTitles:
        u.entry_yes = -1;
        u.enter_yes_no_field(std::string(kTitlesPrompt));
        if (is_end_key()) {
          step = Step::kCompany;
          break;
        }
        // ESC has been dealt with above, where it goes back one step; any other special key
        // repeats the question.
        if (u.key_result().special()) break;
        form_.titles = u.entry_yes != 0;
        step = Step::kKind;
        break;

      case Step::kKind: {
        std::vector<std::string> list = {std::string(kKindList), std::string(kKindRows[0]),
                                         std::string(kKindRows[1])};
        const int row = u.pick_from_list(list);
        u.pick_from_list_close(list);
        // The row is checked before it is used as an index. Element 0 of the list is the heading,
        // so rows 1 and 2 index their own texts directly.
        if (u.key_result().special() || row < 1 || row > 2) {
          form_.titles = true;  // back at the titles question
          u.display_screen_string("[M0701Z]<>");
          step = Step::kTitles;
          break;
        }
        // Must be set before the emptiness test below, which looks at the file of this kind.
        form_.kind = row == 1 ? InvoiceKind::kProduct : InvoiceKind::kService;
        show_value("[M0701KH]<A000100!", row_text(list[row]));
        if (is_empty(chosen_file())) {
          u.show_message_and_wait(form_.kind == InvoiceKind::kProduct
                                      ? "NO PRODUCT INVOICES TO PRINT"
                                      : "NO SERVICE INVOICES TO PRINT");
          break;  // choose again
        }
        step = Step::kPrintedWarning;
        break;
      }

      case Step::kPrintedWarning:
        // The mark belongs to the chosen file. Once a run has printed, choosing the same kind
        // again brings up the warning.
        if (printed_before()) {
          u.enter_any_key(std::string(kPrintedWarning));
          if (is_end_key()) {
            step = Step::kKind;
            break;
          }
        }
        step = Step::kRange;
        break;

      case Step::kRange: {
        std::vector<std::string> list = {std::string(kRangeList), std::string(kRangeRows[0]),
                                         std::string(kRangeRows[1])};
        const int row = u.pick_from_list(list);
        u.pick_from_list_close(list);
        if (u.key_result().special() || row < 1 || row > 2) {
          // The titles choice of step 2 stays as the operator made it; the
          // rows of the later steps go.
          u.display_screen_string("[M0901Z]<>");
          // Goes back past the warning, which is no choice of its own, to the kind question.
          step = Step::kKind;
          break;
        }
        show_value("[M0901KH]<A000100!", row_text(list[row]));
        range_.all = row == 1;
        if (range_.all) {
          step = Step::kGuide;
        } else {
          range_asked_ = true;
          step = Step::kBeginNumber;
        }
        break;
      }

      case Step::kBeginNumber: {
        std::optional<std::string> number = ask_invoice_number(kBeginHead, "169");
        if (!number) {
          u.display_screen_string("[M1101Z]<>");
          step = Step::kRange;
          break;
        }
        range_.begin = *number;
        step = Step::kEndNumber;
        break;
      }

      case Step::kEndNumber: {
        std::optional<std::string> number = ask_invoice_number(kEndHead, "170");
        if (!number) {
          u.display_screen_string("[M1301Z]<>");
          step = Step::kBeginNumber;
          break;
        }
        // Comparing texts gives number order because both are padded to six characters: "000099"
        // is below "000123". Equal numbers pass, which prints a single invoice.
        if (*number < range_.begin) {
          u.show_message_and_wait(std::string(kEndBelowBeginMessage));
          break;  // ask for the ending number again
        }
        range_.end = *number;
        step = Step::kGuide;
        break;
      }

      case Step::kGuide:
        u.entry_yes = -1;
        u.enter_yes_no_field(std::string(kGuidePrompt));
        if (is_end_key()) {
          u.display_screen_string("[M0901Z]<>");
          // Also for a range, ESC goes back to the choice between all and range, not to the ending
          // number.
          step = Step::kRange;
          break;
        }
        if (u.key_result().special()) break;
        // Yes prints a guide and asks again, so the operator can repeat it until the forms line
        // up; no moves on to the invoices.
        if (u.entry_yes != 0) {
          print_guide();
          break;  // ask again
        }
        step = Step::kPrint;
        break;

      case Step::kPrint:
        print_run();
        // The next choice starts clean: the range of the run just printed
        // goes (for all invoices its choice row, for a range its numbers).
        u.display_screen_string(range_.all ? "[M0901Z]<>" : "[M1101Z]<>");
        // A range run goes straight on to the next beginning number, with kind and form options
        // unchanged. To leave, the operator steps back with ESC to the company question.
        step = range_.all ? Step::kRange : Step::kBeginNumber;
        break;
    }
  }
}

void Ktdc::closing_steps() {
  // One successful run is enough to suppress the message: a range that printed nothing followed by
  // one that printed three invoices leaves the count at 3.
  if (range_asked_ && invoices_printed_ == 0) ui().enter_any_key(std::string(kNoneInRange));
}

}  // namespace
}  // namespace desk::ktdc

namespace desk::programs {

void register_ktdc(chain::Registry& registry) {
  // The registry gets a function that makes the program, not an object, so each one made starts
  // with default options and a zero count.
  registry.add({"KTDC8.OVL", {{"INVOICE PRINTING", ""}}},
               [] { return std::make_unique<ktdc::Ktdc>(); });
}

}  // namespace desk::programs
