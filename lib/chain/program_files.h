// A program's files as a table. The program declares its files once (stem,
// how the name is built, title, layout, what must hold); open() opens the
// company file, reads its "CO" header and the module's set-up record (a
// ModuleSetup: data path, generation, infix), then opens every file with
// the standard messages, and binds each declared handle to its slot. The
// skeleton closes every file at end of program.
//
//   class Rcfc : public chain::Program {
//     chain::ProgramFiles files_{"AR"};
//     records::FileHandle& customers_ = files_.declare({
//         .stem = "ARMST", .naming = chain::Naming::kGeneration,
//         .title = "ACCOUNTS RECEIVABLE MASTER FILE FOR {CO}",
//         .layout = &records::customer_layout(), .must_hold_records = true});
//     void open_files() override { files_.open(session(), ui()); }
//   };
//
// Messages (each shown with show message and wait, then end of program):
//   company file missing              the chain context's msg_files_missing
//   company file cannot be opened     "ERROR IN COMPANY FILE FOR 01"
//   no "CO" record                    "COMPANY FILE HEADER FOR 01 NOT FOUND"
//   no set-up record                  e.g. "A/R SYSTEM RECORD FOR 01 NOT FOUND"
//   a file that must hold records     title + " NOT FOUND OR EMPTY"
//     is missing or empty
//   another file missing              msg_files_missing
//   a file cannot be opened           "ERROR IN " + title
//   a file that needs room is full    the file-open failure exit (three lines)
// A file may ask for the file-open failure exit instead (if_missing /
// if_failed = OpenFailure::kFailureExit).
//
// Nine slots: the company file takes slot 1 and the declared files slots
// 2, 3, ... in declaration order (an optional file that does not exist
// takes none). A scratch file opened later takes the next free slot and
// gives it back when closed (open_more / close). The payables period end,
// the largest user, needs eight: the company file, the current and next
// generations of the master and transaction files, APAUTO.D, APGLT.D and
// its work file.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/chain/session.h"
#include "lib/records/file_handle.h"
#include "lib/records/module_setup.h"

namespace desk::ui { class Ui; }
namespace desk::records { struct Layout; }

namespace desk::chain {

// How a declared file's name is built from its stem.
enum class Naming {
  kModule,      // data path + stem + ".D" + company ("SITAX.D01")
  kGeneration,  // data path + stem + generation + ".D" + company ("ARMST001.D01")
  kCompany,     // stem + ".D" + company, without the data path
  kByName,      // the stem is the whole name ("KTEN8.$$$", "SCR.$$$")
};

enum class Access { kKeyed, kDirect };

// What an open failure of the file leads to.
enum class OpenFailure {
  kStandardMessage,  // the standard message of the table above
  kFailureExit,      // the file-open failure exit: file name + msg_file_suffix,
                     // msg_file_line2, msg_prompt_line
};

struct FileSpec {
  std::string stem;
  Naming naming = Naming::kModule;
  // Title in messages; "{CO}" stands for the company code and "{GEN}" for
  // the generation ("TAX FILE FOR {CO}").
  std::string title;
  const records::Layout* layout = nullptr;  // record length and keys
  bool must_hold_records = false;  // missing or empty: title + " NOT FOUND OR EMPTY"
  bool optional = false;           // a file that does not exist is left unopened
  bool needs_room = false;         // full at open: the file-open failure exit
  Access access = Access::kKeyed;
  int record_length = 0;      // 0: the layout's
  int index = 1;              // the index the handle starts on
  int key_length = 0;         // 0: the layout's key length of that index
  int generation_offset = 0;  // kGeneration: +1 names the next generation
  OpenFailure if_missing = OpenFailure::kStandardMessage;
  OpenFailure if_failed = OpenFailure::kStandardMessage;
};

class ProgramFiles {
 public:
  // module_code: the set-up record that names the files ("AR", "AP", "PR",
  // ...); "" reads none (only the company header).
  explicit ProgramFiles(std::string module_code);
  ProgramFiles(const ProgramFiles&) = delete;
  ProgramFiles& operator=(const ProgramFiles&) = delete;

  // Declares the next file; the handle is bound when open() opens it.
  records::FileHandle& declare(FileSpec spec);
  // The company file's own entry (slot 1), for a program that wants other
  // failure handling or another record length for it.
  FileSpec& company_spec() { return company_spec_; }

  // Opens everything as described above; on a failure shows its message and
  // leaves for end of program (throws EndOfProgram).
  void open(Session& session, ui::Ui& ui);

  // After open(): the company file (slot 1), the "CO" header record, the
  // module's set-up record and its fields.
  records::FileHandle& company() { return company_; }
  const std::string& company_header() const { return company_header_; }
  const records::ModuleSetup& setup() const { return setup_; }
  // Another set-up record of the company file ("P2"); nullopt when missing.
  std::optional<records::ModuleSetup> read_setup(std::string_view module_code);
  // The file's name and title as opened (also for an optional file left
  // unopened).
  std::string name_of(const records::FileHandle& file) const;
  std::string title_of(const records::FileHandle& file) const;
  // A keyed file that had no keys when it was opened.
  bool was_empty(const records::FileHandle& file) const;

  // Opens one more file (a scratch or work file) into the slot after the
  // last open one and returns its handle; failures as in open().
  records::FileHandle& open_more(FileSpec spec);
  // Closes one file and frees its slot for open_more(). Slots are a stack:
  // close the file opened last first (another order throws), and never
  // inside a posting group (closing drops the group).
  void close(records::FileHandle& file);

 private:
  struct Entry {
    FileSpec spec;
    records::FileHandle handle;
    std::string name, title;
    bool empty = false;
  };
  Entry* entry_of(const records::FileHandle& file);
  const Entry* entry_of(const records::FileHandle& file) const;
  void name_entry(Entry& e) const;
  [[noreturn]] void fail(const std::string& message);
  [[noreturn]] void fail_exit(int slot);
  void open_company_alone();
  void read_company_records();
  void open_keyed(Entry& e, int slot);
  void handle_open_failure(Entry* e, int slot, bool missing);

  std::string module_;
  FileSpec company_spec_;
  records::FileHandle company_;
  std::deque<Entry> entries_;
  std::string company_header_;
  records::ModuleSetup setup_;
  Session* session_ = nullptr;
  ui::Ui* ui_ = nullptr;
};

// The file-open failure exit for slot F: the three-line message (the slot's
// file name + msg_file_suffix, msg_file_line2, msg_prompt_line), then end of
// program (throws EndOfProgram).
[[noreturn]] void file_open_failure_exit(ChainContext& context, ui::Ui& ui, int slot);

}  // namespace desk::chain
