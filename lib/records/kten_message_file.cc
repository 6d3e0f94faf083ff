// The message texts of service invoice entry and writing its message file.
#include "lib/records/kten_message_file.h"

#include <unistd.h>

#include "lib/records/layouts/ar_layouts.h"
#include "lib/records/terminal_files.h"
#include "services/dos/drives.h"
#include "services/dos/whole_file.h"
#include "services/recfile/recfile.h"

namespace desk::records {
namespace {

// The texts of KTEN's messages, by record number. Error messages (2, 10,
// 15, 16) are plain lines for the message window; the others are screen
// strings of the invoice screen. Messages 8 and 9 take two amounts each
// (8-byte values, shown with two decimals).
struct Message {
  int record;
  const char* text;
};
constexpr Message kKtenMessages[] = {
    // 1: customer ID prompt; the ID field is the one "[H]<A001406!" redisplays.
    {1, "[M0301ZL]CUSTOMER ID:[H]<A031406>"},
    {2, "CUSTOMER NOT ON FILE"},
    // 4: the labels of the terms and tax code step (the codes go at column 13).
    {4, "[M1101ZL]TERMS CODE:[M1201]TAX CODE:<>"},
    // 5: terms code (0-4) on row 11 and tax code on row 12.
    {5, "[H]<N111301N121303>"},
    // 7: clears the client block (rows 4 to the end) and puts headings over
    // the line fields (type 2-3, service 6-18, product 24, unit 29-30,
    // quantity 36-45, price 48-58, amount 62-73, T/E 77).
    {7, "[M0401ZLM0602]TY[M0606]SERVICE CODE[M0624]P[M0629]UM[M0638]QUANTITY[M0649]UNIT PRICE"
        "[M0668]AMOUNT[M0677]T<>"},
    // 8: credit limit and excess, on row 21 so that the totals (row 19) leave it visible.
    {8, "[M2101KB]CREDIT LIMIT:[M2130]EXCESS:[H]<Q211512Q213812!"},
    // 9: total tax and total due, the due amount under NET AMOUNT.
    {9, "[M1901KL]TOTAL TAX:[M1951]TOTAL DUE:[H]<Q191212Q196112!"},
    {10, "SERVICE ITEM NOT ON FILE"},
    {15, "PRODUCT CODE NOT ON FILE"},
    {16, "TAX CODE NOT ON FILE OR DELETED"},
    {21, "[M2201KL]CLOSING SERVICE INVOICE ENTRY - PLEASE WAIT<>"},
};
constexpr int kKtenMessageCount = 21;

}  // namespace

std::string kten_message_file_name() { return terminal_file_name(kKtenMessageFileName); }

std::vector<std::string> kten_messages() {
  std::vector<std::string> out(kKtenMessageCount, std::string(kKtenMessageRecordLength, ' '));
  for (const Message& m : kKtenMessages) {
    std::string text = m.text;
    text.resize(kKtenMessageRecordLength, ' ');
    out[m.record - 1] = text;
  }
  return out;
}

int write_kten_message_file(dos::Drives& drives, const std::string& name) {
  dos::DosPath path;
  dos::IoStatus io = drives.resolve(name, &path);
  // A direct file is its records one after another.
  std::string content;
  for (const std::string& m : kten_messages()) content += m;
  if (io.ok()) io = dos::write_scratch_file(drives.env(), path.host, content);
  if (io.ok()) return 0;
  return io.code == dos::IoStatus::kNoSpace ? recfile::kFull : recfile::kIoError;
}

}  // namespace desk::records
