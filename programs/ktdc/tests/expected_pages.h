// Invoice pages laid out by hand from the form description (columns,
// masks, line numbers), shared by the format tests and the print-run tests.
#pragma once

#include <string>
#include <string_view>

namespace desk::ktdc::expected {

// The expected pages start after the raw string's first newline.
inline std::string page(std::string_view text) { return std::string(text.substr(1)); }

// The plain service form with titles and company lines on, and the six-row totals block. The
// payment prints among the lines but stays out of the net: 125.00 + 12.50 is 137.50, plus 7.50 tax
// gives the subtotal 145.00, and less 50.00 leaves 95.00 due. The customer's blank second address
// line keeps its row, so the city stays on row 17. The due date is 03/15/86 plus 30 days.
inline constexpr std::string_view kServiceWithPayment = R"(





       HILLSIDE REPAIR SERVICES
       120 MAIN STREET
       SUITE 4                            INVOICE NO.: 000123
       SPRINGFIELD, ST 12345
                                         INVOICE DATE: 03/15/86

                                                 PAGE: 1

       BAKER SUPPLY                        QUARTERLY MAINTENANCE
       14 ELM ROAD                         ON-SITE VISIT

       RIVERTON, ST 54321



CUST. ID..: C00010
TERMS.....: NET 30
DUE DATE..: 04/14/86




REPAIR OF PUMP                                                          125.00 *
FREIGHT       UPS GROUND                                                 12.50
PAYMENT       CHECK 1001                                                 50.00-

                                                     NET AMOUNT:        137.50
                                                            TAX:          7.50 *
                                                       SUBTOTAL:        145.00
                                                  LESS PAYMENTS:         50.00-
                                                      TOTAL DUE:         95.00
)";

// Titles and company lines are both off, yet the values keep their columns and rows, the number
// still at column 56 of row 8. "CUST. ID..:" and the titles of the totals remain, as they do not
// depend on the setting. "SERVICE CHARGELATE PAYMENT" is right: the name fills columns 1-14 and
// the text starts at 15. Without payments the block has no SUBTOTAL or LESS PAYMENTS: 1,200.00 +
// 15.00 is 1,215.00, plus 72.00 gives 1,287.00.
inline constexpr std::string_view kServiceNoPaymentsNoTitles = R"(







                                                       000124

                                                       03/15/86

                                                       1

       BAKER SUPPLY                        WINDOW CLEANING
       14 ELM ROAD

       RIVERTON, ST 54321



CUST. ID..: C00010
            NET 30
            04/14/86




CLEAN ALL WINDOWS                                                     1,200.00 *
PLEASE CALL BEFORE THE VISIT
SERVICE CHARGELATE PAYMENT                                               15.00

                                                     NET AMOUNT:      1,215.00
                                                            TAX:         72.00 *
                                                      TOTAL DUE:      1,287.00
)";

// A negative invoice, with "CREDIT MEMO" at column 64 of row 7 beside the first address line. The
// trailing minus falls in column 79 and the tax mark in column 80, so the two touch as "-*". The
// signs carry through the totals: -40.00 and -2.40 make -42.40. A negative total brings no
// SUBTOTAL row, since only payments do that. The due date is again 30 days after the invoice date,
// 03/20/86.
inline constexpr std::string_view kCreditMemo = R"(





       HILLSIDE REPAIR SERVICES
       120 MAIN STREET                                         CREDIT MEMO
       SUITE 4                            INVOICE NO.: 000125
       SPRINGFIELD, ST 12345
                                         INVOICE DATE: 03/20/86

                                                 PAGE: 1

       BAKER SUPPLY                        RETURN OF FILTERS
       14 ELM ROAD

       RIVERTON, ST 54321



CUST. ID..: C00010
TERMS.....: NET 30
DUE DATE..: 04/19/86




AIR FILTERS RETURNED                                                     40.00-*

                                                     NET AMOUNT:         40.00-
                                                            TAX:          2.40-*
                                                      TOTAL DUE:         42.40-
)";

// First page of an invoice with 40 one-row items. The 27 header rows and 31 items reach row 58; a
// blank row and the carry line end the text at row 60 of the 66-row form. The carry line has the
// net so far, 31 x 10.00 = 310.00, without tax or total, which belong to the last page. Changing
// the header's height or the rows an item takes would move this break.
inline constexpr std::string_view kFortyLinesPage1 = R"(





       HILLSIDE REPAIR SERVICES
       120 MAIN STREET
       SUITE 4                            INVOICE NO.: 000126
       SPRINGFIELD, ST 12345
                                         INVOICE DATE: 03/15/86

                                                 PAGE: 1

       BAKER SUPPLY                        MONTHLY PARTS
       14 ELM ROAD

       RIVERTON, ST 54321



CUST. ID..: C00010
TERMS.....: NET 30
DUE DATE..: 04/14/86




PART 01                                                                  10.00
PART 02                                                                  10.00
PART 03                                                                  10.00
PART 04                                                                  10.00
PART 05                                                                  10.00
PART 06                                                                  10.00
PART 07                                                                  10.00
PART 08                                                                  10.00
PART 09                                                                  10.00
PART 10                                                                  10.00
PART 11                                                                  10.00
PART 12                                                                  10.00
PART 13                                                                  10.00
PART 14                                                                  10.00
PART 15                                                                  10.00
PART 16                                                                  10.00
PART 17                                                                  10.00
PART 18                                                                  10.00
PART 19                                                                  10.00
PART 20                                                                  10.00
PART 21                                                                  10.00
PART 22                                                                  10.00
PART 23                                                                  10.00
PART 24                                                                  10.00
PART 25                                                                  10.00
PART 26                                                                  10.00
PART 27                                                                  10.00
PART 28                                                                  10.00
PART 29                                                                  10.00
PART 30                                                                  10.00
PART 31                                                                  10.00

                                                     NET AMOUNT:        310.00
)";

// The rest of the same invoice: the header repeats in full with only the page number changed, and
// items 32-40 follow. The net goes on from the first page instead of starting again, 310.00 +
// 90.00 = 400.00, so it covers the whole invoice. The tax row prints with its star although the
// tax is zero and no item is marked taxable.
inline constexpr std::string_view kFortyLinesPage2 = R"(





       HILLSIDE REPAIR SERVICES
       120 MAIN STREET
       SUITE 4                            INVOICE NO.: 000126
       SPRINGFIELD, ST 12345
                                         INVOICE DATE: 03/15/86

                                                 PAGE: 2

       BAKER SUPPLY                        MONTHLY PARTS
       14 ELM ROAD

       RIVERTON, ST 54321



CUST. ID..: C00010
TERMS.....: NET 30
DUE DATE..: 04/14/86




PART 32                                                                  10.00
PART 33                                                                  10.00
PART 34                                                                  10.00
PART 35                                                                  10.00
PART 36                                                                  10.00
PART 37                                                                  10.00
PART 38                                                                  10.00
PART 39                                                                  10.00
PART 40                                                                  10.00

                                                     NET AMOUNT:        400.00
                                                            TAX:          0.00 *
                                                      TOTAL DUE:        400.00
)";

// Covers how a 160-character description splits into parts of 40. The first item's text is exactly
// 40 characters long and must not bring a second row. The second fills its four parts, the last
// one up to character 160. The third has text in its first and third parts only, and the empty
// part between them keeps its row. Amount and tax mark stand on the first row alone. The net is
// 60.00 + 850.00 + 25.00 = 935.00. The blank invoice description leaves the right side of rows
// 14-17 empty.
inline constexpr std::string_view kDescriptionParts = R"(





       HILLSIDE REPAIR SERVICES
       120 MAIN STREET
       SUITE 4                            INVOICE NO.: 000127
       SPRINGFIELD, ST 12345
                                         INVOICE DATE: 03/15/86

                                                 PAGE: 1

       BAKER SUPPLY
       14 ELM ROAD

       RIVERTON, ST 54321



CUST. ID..: C00010
TERMS.....: NET 30
DUE DATE..: 04/14/86




INSPECT HEATING SYSTEM AND CHECK BURNERS                                 60.00 *
OVERHAUL OF THE MAIN BOILER                                             850.00 *
REPLACED GASKETS AND SEALS
FLUSHED THE CIRCULATION LINES
TESTED PRESSURE RELIEF VALVE AT 30 PSIG.
SITE VISIT                                                               25.00

TRAVEL TIME BILLED SEPARATELY

                                                     NET AMOUNT:        935.00
                                                            TAX:         54.60 *
                                                      TOTAL DUE:        989.60
)";

// The widget row shows 125.00 before discount, 10 x 12.50, with the 12.50 taken off on its own
// row. The returned gadget shows 2.00- ordered, 0.00 shipped and 16.00- as its amount. The net
// uses the discounted amount: 112.50 - 16.00 + 20.00 = 116.50, and 7.72 tax makes 124.22. Freight
// has its name at column 1, while the comment starts at column 15 under the descriptions. With
// terms 4 and day value 25, an invoice of the 15th is due on the 25th of the same month.
inline constexpr std::string_view kProductDiscountReturn = R"(





       HILLSIDE REPAIR SERVICES
       120 MAIN STREET
       SUITE 4                            INVOICE NO.: 000301
       SPRINGFIELD, ST 12345
                                         INVOICE DATE: 03/15/86

                                                 PAGE: 1

       BAKER SUPPLY                                BAKER SUPPLY WAREHOUSE
SOLD   14 ELM ROAD                            SHIP 200 DOCK STREET
 TO                                            TO  GATE 3
       RIVERTON, ST 54321                          RIVERTON, ST 54322



                                          CUST. ID......: C00010
SHIP VIA..: OUR TRUCK                     P.O. NUMBER...: PO-7781
SHIP DATE.: 03/14/86                      P.O. DATE.....: 03/01/86
DUE DATE..: 03/25/86                      OUR ORDER NO..: 004410
TERMS.....: 25TH OF MO                    SALESMAN......: JONES


PRODUCT I.D.      DESCRIPTION       ORDERED   SHIPPED U/M UNIT PRICE   AMOUNT TX

WIDGET-100    STEEL WIDGET            10.00     10.00 EA     12.50      125.00 *
              DISC. ON ABOVE ITEM                                        12.50-
GADGET-7      BLUE GADGET              2.00-     0.00 EA      8.00       16.00-*
FREIGHT       TRUCK                                                      20.00
              THANK YOU

                                                     NET AMOUNT:        116.50
                                                            TAX:          7.72 *
                                                      TOTAL DUE:        124.22
)";

// Alignment guide for the service form. The runs of stars show the printed widths: 35 for a
// description piece, 40 for an item part. Four items of four parts take 16 rows. The net is a
// sample figure, not the sum of the items, which would be 39,999,999.96; only the total is worked
// out, as net plus tax, 19,999,999.98. Page number and field titles print as on a real invoice.
inline constexpr std::string_view kServiceGuide = R"(





       *************************
       *************************
       *************************          INVOICE NO.: ******
       *************************
                                         INVOICE DATE: 99/99/99

                                                 PAGE: 1

       *************************           ***********************************
       *************************           ***********************************
       *************************           ***********************************
       *************************           ***********************************



CUST. ID..: ******
TERMS.....: 999-999-999
DUE DATE..: 99/99/99




****************************************                          9,999,999.99 *
****************************************
****************************************
****************************************
****************************************                          9,999,999.99 *
****************************************
****************************************
****************************************
****************************************                          9,999,999.99 *
****************************************
****************************************
****************************************
****************************************                          9,999,999.99 *
****************************************
****************************************
****************************************

                                                     NET AMOUNT:  9,999,999.99
                                                            TAX:  9,999,999.99 *
                                                      TOTAL DUE: 19,999,999.98
)";

// Alignment guide for the product form, with four one-row items under the column heading. Item
// amounts have no thousands commas because kProductLineMask has none, while the totals use
// kAmountMask and show them. The ship-via stars run from column 13 to 40, which leaves two blanks
// before the title at column 43. As in the service guide, the net is a sample figure and not the
// sum of the items.
inline constexpr std::string_view kProductGuide = R"(





       *************************
       *************************
       *************************          INVOICE NO.: ******
       *************************
                                         INVOICE DATE: 99/99/99

                                                 PAGE: 1

       *************************                   *************************
SOLD   *************************              SHIP *************************
 TO    *************************               TO  *************************
       *************************                   *************************



                                          CUST. ID......: ******
SHIP VIA..: ****************************  P.O. NUMBER...: **************
SHIP DATE.: 99/99/99                      P.O. DATE.....: 99/99/99
DUE DATE..: 99/99/99                      OUR ORDER NO..: ******
TERMS.....: 999-999-999                   SALESMAN......: ********


PRODUCT I.D.      DESCRIPTION       ORDERED   SHIPPED U/M UNIT PRICE   AMOUNT TX

************* ******************** 99999.00  99999.00 EA 999999.99  9999999.99 *
************* ******************** 99999.00  99999.00 EA 999999.99  9999999.99 *
************* ******************** 99999.00  99999.00 EA 999999.99  9999999.99 *
************* ******************** 99999.00  99999.00 EA 999999.99  9999999.99 *

                                                     NET AMOUNT:  9,999,999.99
                                                            TAX:  9,999,999.99 *
                                                      TOTAL DUE: 19,999,999.98
)";

// The customer record is missing, so customer_lines gives "DELETED CUSTOMER" and three blank
// lines. Those rows still print, which keeps "CUST. ID..:" on row 21, and the ID shown is the one
// from the invoice header. The due date covers the other branch of terms 4: the 26th is not below
// day value 25, so the date moves to the next month, 04/25/86. An invoice of the 24th would be due
// on 03/25/86.
inline constexpr std::string_view kDeletedCustomerTerms4 = R"(





       HILLSIDE REPAIR SERVICES
       120 MAIN STREET
       SUITE 4                            INVOICE NO.: 000130
       SPRINGFIELD, ST 12345
                                         INVOICE DATE: 03/26/86

                                                 PAGE: 1

       DELETED CUSTOMER                    ANNUAL CONTRACT






CUST. ID..: C00099
TERMS.....: 25TH OF MO
DUE DATE..: 04/25/86




SERVICE CONTRACT 1986                                                   480.00

                                                     NET AMOUNT:        480.00
                                                            TAX:          0.00 *
                                                      TOTAL DUE:        480.00
)";

}  // namespace desk::ktdc::expected
