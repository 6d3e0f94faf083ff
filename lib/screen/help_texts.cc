// Help texts by help number. Lines are at most 66 characters; texts use no
// "[" or "<" (they are shown through screen strings).
#include "lib/screen/help_texts.h"

#include <map>

namespace desk::ui {
namespace {

// Closing block of the general texts (number 0 and those from 901 up), so a change here shows in
// all of them. It is a pointer, not a literal, so the compiler cannot join it to neighbouring
// literals; that is why those entries wrap their first part in std::string and add this with +. It
// has no newline at its end because it comes last.
constexpr const char* kKeys =
    "ENTER     ACCEPT THE FIELD AS SHOWN AND GO ON\n"
    "ESC       BACK ONE STEP; AT A PROGRAM'S FIRST PROMPT, TO THE MENU\n"
    "F11 / ^P  SELECTION KEY: A LIST TO CHOOSE FROM (BLANK FIELD TOO)\n"
    "F12 / ^N  SELECT NEXT PROGRAM (AT A PROGRAM'S FIRST PROMPT)\n"
    "F2-F10    START THE PROGRAM OF MENU LINE A-I (AT THE FIRST PROMPT)\n"
    "F1        THIS HELP\n"
    "PGUP/PGDN PAGE THROUGH A LIST; LEFT/RIGHT, HOME/END, BS, DEL EDIT";

// The shared table. The headings group entries by program for the reader only: a number found here
// answers for any program that has no text of its own for it. Before changing an entry, check the
// other programs that may show the same number. The map holds one text per number, so entering a
// number twice would silently lose one of the two texts.
const std::map<int, std::string>& table() {
  // Built once, on the first call, and kept until the program ends. This makes the table usable
  // whatever the order in which static objects of other source files are initialised.
  static const std::map<int, std::string> kTexts = {
      {0, std::string("KEYS\n\n") + kKeys},

      // --- service invoice entry (KTEN) ---
      {901, std::string("SERVICE INVOICE ENTRY: ONE INVOICE OR CREDIT MEMO AT A TIME.\n"
                        "CUSTOMER, DESCRIPTION, TERMS AND TAX CODE, THEN ONE LINE PER ROW.\n"
                        "TERMS CODES (FROM THE A/R SET-UP): 0-3 NET DAYS, 4 DAY OF MONTH\n"
                        "  (E.G. 10TH PROX: DISCOUNT BY THE 10TH, DUE BY THE 25TH).\n"
                        "TAX CODE: THE SALES TAX FILE'S CODE (STATE, COUNTY, CITY).\n"
                        "DOCUMENTS: INVOICE (LETTER I), CREDIT MEMO (LETTER C).\n"
                        "F8 AT THE TYPE CODE CANCELS THE INVOICE BEING KEYED.\n\n") + kKeys},
      {26, "COMMENT: FREE TEXT PRINTED WITH THE LINE (CM: A WHOLE ROW)."},
      {39, "UNIT OF MEASURE, TWO CHARACTERS (EA, HR, FT ...)."},
      {41, "TRANSACTION TYPE, TWO LETTERS (F11 OR BLANK LISTS THEM):\n"
           "SA SALE (STOCKED)        SN SALE (NON-STOCKED)\n"
           "RE RETURN (STOCKED)      RN RETURN (NON-STOCKED)\n"
           "FR FREIGHT               CR CREDIT\n"
           "AD ADJUSTMENT            PA PAYMENT\n"
           "MD MISC. DEBIT           MC MISC. CREDIT\n"
           "CM COMMENT               ST/CO/CI STATE/COUNTY/CITY SALES TAX\n"
           "ESC: BACK (IN INVOICE ENTRY: THE END OF THE LINES)."},
      {50, "T/E: T = TAXABLE, E = EXEMPT FROM SALES TAX.\n"
           "PAYMENTS, CREDITS, ADJUSTMENTS AND TAX LINES ARE ALWAYS EXEMPT."},
      {59, "QUANTITY, ABOVE ZERO, TWO DECIMALS AT MOST.\n"
           "RETURNS (RE, RN) ARE STORED NEGATIVE."},
      {60, "AMOUNT IN DOLLARS AND CENTS, TWO DECIMALS AT MOST (UNIT PRICE:\n"
           "NOT NEGATIVE). PAYMENTS, CREDITS AND MISC. CREDITS SHOW NEGATED."},
      {62, "ITEM DESCRIPTION: UP TO 160 CHARACTERS, PRINTED 40 A LINE.\n"
           "STOCKED ITEMS START WITH THE SERVICE FILE'S DESCRIPTION."},
      {150, "PRODUCT CODE, ONE CHARACTER: WITH THE LINE TYPE IT NAMES THE\n"
            "G/L DISTRIBUTION RECORD (F11 LISTS THE CODES OF THE TYPE)."},
      {156, "SERVICE CODE: THE SERVICE ITEM (F11 OR BLANK LISTS THEM).\n"
            "STOCKED LINES TAKE PRICE, COST, UNIT AND T/E FROM IT."},
      {157, "ACCEPT (Y/N): Y KEEPS WHAT IS SHOWN, N GOES BACK TO CHANGE IT.\n"
            "ESC LEAVES WITHOUT KEEPING IT."},
      {158, "INVOICE DESCRIPTION: UP TO 140 CHARACTERS PRINTED ON THE INVOICE."},
      {171, "INVOICE COMPLETE (Y/N): Y POSTS THE INVOICE (CUSTOMER, A/R,\n"
            "TAX AND SERVICE FILES, ALL AT ONCE); N GOES BACK TO THE LINES."},
      {172, "THE INVOICE HAS NO LINES. Y CANCELS IT (NOTHING IS POSTED);\n"
            "N KEEPS IT AS AN EMPTY INVOICE, WHICH USES UP ITS NUMBER."},

      // --- invoice printing (KTDC) ---
      {902, std::string("INVOICE PRINTING: PRODUCT OR SERVICE INVOICES, ALL OR A RANGE,\n"
                        "ON 66-LINE FORMS, WITH AN OPTIONAL ALIGNMENT GUIDE FIRST.\n\n") + kKeys},
      {16, "Y PRINTS THE COMPANY NAME AND ADDRESS AT THE TOP OF EACH FORM;\n"
           "N FOR FORMS THAT HAVE THEM PRINTED ALREADY."},
      {17, "Y PRINTS THE FIELD TITLES (INVOICE NO., DATE ...); N FOR\n"
           "PRE-PRINTED FORMS."},
      {18, "A PRINTS EVERY INVOICE OF THE FILE; R ASKS FOR THE FIRST AND\n"
           "LAST INVOICE NUMBER."},
      {69, "P PRINTS THE PRODUCT INVOICES, S THE SERVICE INVOICES."},
      {169, "THE FIRST INVOICE NUMBER TO PRINT (F11 OR BLANK LISTS THEM)."},
      {170, "THE LAST INVOICE NUMBER TO PRINT, NOT BELOW THE FIRST."},

      // --- automatic receivables transactions (RCFC) ---
      {903, std::string("AUTOMATIC RECEIVABLES TRANSACTIONS: ADD, CHANGE, DELETE AND LIST\n"
                        "THE STANDING TRANSACTIONS OF EACH CUSTOMER.\n\n") + kKeys},
      {29, "THE TRANSACTION IS NOT ON FILE: Y ADDS IT, N ASKS AGAIN."},
      {34, "Y PRINTS A CONTROL REPORT OF EVERY CHANGE MADE IN THIS RUN."},
      {44, "PRODUCT CODE: WITH THE LINE TYPE IT NAMES THE G/L DISTRIBUTION\n"
           "RECORD (F11 LISTS THE CODES)."},
      {45, "TERMS CODE 0-4 OF THE A/R SET-UP (F11 OR BLANK LISTS THEM)."},
      {49, "AMOUNT OF THE TRANSACTION, NOT NEGATIVE."},
      {51, "COMMENT, UP TO 10 CHARACTERS."},
      {61, "Y PRINTS THE LISTING OF ALL AUTOMATIC TRANSACTIONS."},
      {90, "Y DELETES THE TRANSACTION; N KEEPS IT."},
      {97, "STATUS: A = ACTIVE (BILLED), I = INACTIVE (KEPT, NOT BILLED)."},
      {98, "BILLING FREQUENCY: M MONTHLY, B BI-MONTHLY, Q QUARTERLY,\n"
           "S SEMI-ANNUALLY, A ANNUALLY."},
      {99, "NUMBER OF PERIODS TO BILL, AT LEAST 1."},
      {100, "THE DATE OF THE FIRST BILLING."},
      {126, "CUSTOMER ID (F11 OR BLANK LISTS THE CUSTOMERS)."},
      {127, "TRANSACTION NUMBER OF THE CUSTOMER, TWO CHARACTERS (F11 OR\n"
            "BLANK LISTS THE CUSTOMER'S TRANSACTIONS)."},
      {129, "STATE TAX: PROPOSED FROM THE CUSTOMER'S TAX CODE; MAY BE CHANGED."},
      {130, "COUNTY TAX: PROPOSED FROM THE CUSTOMER'S TAX CODE; MAY BE CHANGED."},
      {131, "CITY TAX: PROPOSED FROM THE CUSTOMER'S TAX CODE; MAY BE CHANGED."},

      // --- employee master maintenance (WGMR) ---
      {905, std::string("EMPLOYEE MASTER MAINTENANCE: DEPARTMENT (00-99), EMPLOYEE CODE.\n"
                        "A BLANK CODE OR F11 LISTS THE DEPARTMENT'S EMPLOYEES; A CODE\n"
                        "NOT ON FILE ADDS ONE (SCREENS 1-3, THEN 4-6 IF ASKED).\n"
                        "SCREEN 1 OF AN EMPLOYEE ON FILE: Y ACCEPT, N RE-ENTER,\n"
                        "T TERMINATE (STATUS PC OR LATER), R RE-ACTIVATE, D OR E MOVE.\n"
                        "ESC: ACCEPTED CHANGES ARE KEPT; A NEW EMPLOYEE IS DROPPED.\n\n") +
                kKeys},
      // --- payables end of period (BVCL) and aging (BVOD) ---
      {921, std::string("PAYABLES END OF PERIOD: SUMMARISES THE PERIOD'S PAYABLES INTO G/L\n"
                        "ENTRIES, PRINTS THE G/L TRANSACTION REGISTER, WRITES THE G/L\n"
                        "TRANSFER FILE (WHEN POSTING), STARTS THE NEXT GENERATION OF THE\n"
                        "VENDOR AND TRANSACTION FILES AND CLOSES THE PERIOD. UNTIL THE\n"
                        "LAST STEP NOTHING CHANGES: ESC LEAVES THE PERIOD OPEN.\n\n") + kKeys},
      {922, std::string("PAYABLES AGING REPORT: EACH VENDOR'S OPEN PAYABLES BY DAYS PAST\n"
                        "DUE AT THE AGEING DATE (CURRENT, 1-30, 31-60, 61-90, OVER 90),\n"
                        "CREDITS AND TOTAL NET DUE; ALL A/P ACCOUNT CODES OR ONE, ALL\n"
                        "VENDORS OR A RANGE.\n\n") + kKeys},

      // --- the menu (DESK) ---
      {904, std::string("THE MENU: COMPANY CODE (TWO LETTERS OR DIGITS), RUN DATE\n"
                        "(MM/DD/YY), THEN A PROGRAM BY ITS LETTER OR WITH THE ARROWS.\n\n") +
                kKeys},
  };
  // Callers get a reference to the one table, not a copy. As it is const, they look numbers up
  // with find; operator[] would need to insert missing ones.
  return kTexts;
}

// The credit schedules' selection screens (HXTC, HXRP).
std::map<int, std::string> schedule_texts(const char* what) {
  // Builds a separate map for each schedule; only 906 differs, where the argument becomes the
  // heading line in front of the colon. Number 906 is not in the shared table, so it can be found
  // only through a program's own table. Number 51 does exist there, as a comment field, and is
  // replaced here by the first class of the range.
  return {
      {51, "THE FIRST CLASS OF THE RANGE: A CODE OF THE CLASS FILE\n(F11 LISTS THE CLASSES)."},
      {52, "THE LAST CLASS OF THE RANGE: A CODE OF THE CLASS FILE, NOT\n"
           "BEFORE THE FIRST IN THE CLASS FILE'S ORDER (F11 LISTS THEM)."},
      {54, "THE FIRST ASSET OF THE RANGE: AN ASSET CODE ON FILE\n(F11 LISTS THE ASSETS)."},
      {55, "THE LAST ASSET OF THE RANGE: AN ASSET CODE ON FILE, NOT BELOW\n"
           "THE FIRST (F11 LISTS THE ASSETS)."},
      {906, std::string(what) +
                ":\nONE BOOK (TAX, FINANCIAL OR OPTIONAL TAX) FOR THE CURRENT OR THE\n"
                "PREVIOUS FISCAL YEAR, ALL OR A RANGE OF CLASSES AND ASSETS,\n"
                "PRINTED ON 132-COLUMN, 66-LINE PAGES.\n\n" +
                kKeys},
  };
}

// Numbers that mean something of their own on one program's screens.
const std::map<std::string_view, std::map<int, std::string>>& program_tables() {
  // Only numbers whose meaning differs, or that belong to one program alone, need an entry; the
  // rest fall through to the shared table. For example, 52 is the last vendor in BVOD but the last
  // class in HXTC. The keys are string views and own no characters: literals are fine because they
  // last as long as the program, while a key taken from a temporary string would dangle.
  static const std::map<std::string_view, std::map<int, std::string>> kTables = {
      {"BVCL",
       {{64, "WHERE THE NEXT GENERATION OF THE PAYABLES FILES GOES: BLANK KEEPS\n"
             "THE CURRENT PATH; A MISSING DIRECTORY IS MADE ON REQUEST. AT MOST\n"
             "29 CHARACTERS (A CLOSING BACKSLASH IS ADDED)."}}},
      {"BVOD",
       {{46, "A AGES EVERY VENDOR; R ASKS FOR THE FIRST AND LAST VENDOR ID."},
        {47, "FIRST VENDOR ID OF THE RANGE (F11 OR BLANK LISTS THE VENDORS)."},
        {48, "Y AGES THE TRANSACTIONS OF ONE A/P ACCOUNT CODE ONLY; N AGES ALL."},
        {49, "A/P ACCOUNT CODE 1-9 OF THE A/P SET-UP (F11 OR BLANK LISTS THE\n"
             "CODES SET UP, WITH THEIR G/L ACCOUNTS)."},
        {52, "LAST VENDOR ID OF THE RANGE, NOT BELOW THE FIRST (F11 OR BLANK\n"
             "LISTS THE VENDORS)."}}},
      {"HXTC", schedule_texts("INVESTMENT TAX CREDIT SCHEDULE")},
      {"HXRP", schedule_texts("ITC RECAPTURE SCHEDULE")},
  };
  return kTables;
}

}  // namespace

// Looks in the program's own table, then in the shared one. For number 49, BVOD gets its A/P
// account code text, while RCFC, which has no own table, gets the amount text.
std::string help_text(std::string_view program_code, int number) {
  const auto& tables = program_tables();
  // Two misses end the same way: a program without a table, and a program whose table lacks the
  // number. BVOD with 41 is the second kind and goes on to the shared list of transaction types.
  if (auto t = tables.find(program_code); t != tables.end())
    if (auto it = t->second.find(number); it != t->second.end()) return it->second;
  // Calls the one-argument overload, which reads the shared table only, so this does not recurse.
  return help_text(number);
}

// Returns a copy, so the caller may change the text without touching the table.
std::string help_text(int number) {
  const auto& t = table();
  auto it = t.find(number);
  // An empty string means that there is no text, and help_text_or_general relies on that. An entry
  // with an empty text would therefore be treated as missing.
  return it == t.end() ? std::string() : it->second;
}

// Takes the number first and the program second, the reverse of help_text. Number 0 has a text of
// its own, the keys, so asking for 0 gives that text and not the program's general help.
std::string help_text_or_general(int number, std::string_view program_code) {
  std::string t = help_text(program_code, number);
  // The fallback must pass the program code again, because 906 exists only in the tables of HXTC
  // and HXRP; a shared lookup would come back empty. For example, KTEN with 52 has no text in
  // either table, so it shows 901.
  return t.empty() ? help_text(program_code, general_help_number(program_code)) : t;
}

// Each number returned here needs a text, in the shared table or in that program's own, or the
// fallback in help_text_or_general yields an empty string. When adding a program, add its line
// here and its text together. The comparison is exact: a code in lower case or with trailing
// blanks counts as unknown.
int general_help_number(std::string_view code) {
  if (code == "KTEN") return 901;
  if (code == "KTDC") return 902;
  if (code == "RCFC") return 903;
  if (code == "DESK") return 904;
  if (code == "WGMR") return 905;
  if (code == "BVCL") return 921;
  if (code == "BVOD") return 922;
  // Both schedules share one number, yet each shows its own heading, since the text is looked up
  // in the table of the program asked for.
  if (code == "HXTC" || code == "HXRP") return 906;
  // Number 0 is in the shared table, so an unknown program still gets the list of keys.
  return 0;
}

}  // namespace desk::ui
