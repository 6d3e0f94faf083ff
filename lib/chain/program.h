// The program skeleton: what every program does at start, its title banner,
// the next-program selection and list, end of program with the chain
// attempt, and the error trap around it all. A program derives from Program
// and supplies only its own set-up, dialogue and closing steps.
//
//   class Kten : public chain::Program {
//    public:
//     Kten() : Program("KTEN", "V4.22") {}
//    protected:
//     void open_files() override {
//       records().describe_company_file(); ...
//       if (records().open_files() != records::OpenOutcome::kOpened)
//         file_open_failure_exit(records().file_slot);
//     }
//     void dialogue() override { ... loop over steps; on a function key:
//                                    if (select_next_program()) return; ... }
//     void closing_steps() override { ... write the next invoice number ... }
//   };
//
// run() returns to the dispatcher what follows the program: chain to a
// program file, or stop the suite with an exit status. The dispatcher keeps
// the same ChainContext for the next program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/chain/session.h"
#include "lib/screen/ui.h"

namespace desk::chain {

// What follows a program.
struct Outcome {
  enum Kind { kChain, kStop };
  Kind kind = kChain;
  std::string next_file;  // kChain: the program file to run next (it exists)
  int exit_status = 0;    // kStop: the suite's exit status

  static Outcome chain(std::string file) { return {kChain, std::move(file), 0}; }
  static Outcome stop(int status) { return {kStop, "", status}; }
};

// Exit statuses of the suite.
inline constexpr int kExitNormal = 0;       // ESC at the menu
inline constexpr int kExitStartup = 1;      // start-up error; also a missing menu program
inline constexpr int kExitTrapStop = 2;     // ESC in the SYSTEM ERROR window
inline constexpr int kExitKeysExhausted = 3;  // headless key script ran out
inline constexpr int kExitPrintFailed = 4;  // a print job could not be written (the run went on)

// The two missing-program messages (used when the context's slots are empty).
inline constexpr std::string_view kCannotLocateProgram =
    "CANNOT LOCATE REQUESTED PROGRAM - RETURNING TO MENU PROGRAM";
inline constexpr std::string_view kCannotLocateMenu =
    "CANNOT LOCATE THE MENU PROGRAM - ABORTING PROGRAM.";
// The next-program list's descriptor before its counts are filled in, and its title.
inline constexpr std::string_view kNextProgramDescriptor = "01Y000210101208002@@";
inline constexpr std::string_view kNextProgramTitle = "<< SELECT NEXT PROGRAM >";

// Raised to leave the dialogue for end of program from anywhere inside it
// (Program::end_program). Not an error: the trap never sees it.
struct EndOfProgram {};
// Raised to stop the suite at once without chaining (Program::stop_suite).
struct StopSuite {
  int exit_status;
};

// The next-program list built from the context's menu table: element 0 the
// filled-in descriptor, then one row per menu entry (empty rows where the
// scan skipped an empty first entry). Exposed for tests.
std::vector<std::string> build_next_program_list(const ChainContext& context);
// The banner screen string for a code, version and title, "@@" filled in.
std::string title_banner(std::string_view head, std::string_view code,
                         std::string_view version, std::string_view title);

class Program {
 public:
  Program(std::string code, std::string version);
  virtual ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs the program: start (steps 1-7), dialogue, end of program. Errors
  // inside are handled by the trap; only the key script running out
  // (screen::KeyScriptExhausted) leaves run() as an exception.
  Outcome run(Session& session);

  const std::string& code() const { return code_; }
  const std::string& version() const { return version_; }

 protected:
  // --- what a program supplies ---
  // Start step 5: its layouts and screen strings.
  virtual void set_up() {}
  // Start step 7: describe its file slots and open them (record layer). On a
  // failure call file_open_failure_exit(slot) or show its message and
  // end_program(). The default opens nothing.
  virtual void open_files() {}
  // Its dialogue. Returning (or end_program()) goes to end of program.
  virtual void dialogue() = 0;
  // Its own closing steps at end of program, before the closing line and
  // the chain attempt (close its files, write counters...). The base closes
  // every file afterwards in any case. May set next_file.
  virtual void closing_steps() {}
  // The first bracket group of the banner; programs differ in small details.
  virtual std::string banner_head() const { return "[W06M0101H]"; }
  // The head of the closing line ("[M2001L]*)END OF - "); "" shows none.
  virtual std::string closing_line_head() const { return "[M2001L]*)END OF - "; }

  // --- what the skeleton gives a program ---
  Session& session() { return *session_; }
  ChainContext& context() { return session_->context; }
  ui::Ui& ui() { return *ui_; }
  records::RecordLayer& records() { return session_->records; }
  screen::ScreenService& screen() { return session_->screen; }

  // Cents rounding: sign(x) x whole part of (|x| x 100 + 0.5), in cents.
  static double cents(double amount);

  // Shows the title banner (code, version, centred title) and clears the
  // work area below it with "[M0101CL]<>" (clear_below = false skips that).
  void show_title_banner(bool clear_below = true);

  // Interprets ui().key after the operator left the main screen. Returns
  // true when the program should go to end of program (next_file set),
  // false to stay in the program.
  bool select_next_program();
  // Shows the next-program list; true when a program was chosen (next_file
  // and program_title set), false when the operator escaped.
  bool show_next_program_list();

  // Leaves the dialogue now and goes to end of program.
  [[noreturn]] void end_program();
  // Stops the suite without chaining (files are closed first).
  [[noreturn]] void stop_suite(int exit_status);
  // The file-open failure exit for slot F: the three-line message (file name
  // + msg_file_suffix, msg_file_line2, msg_prompt_line), then end of program.
  [[noreturn]] void file_open_failure_exit(int slot);
  // True when the program file is registered.
  bool program_file_exists(std::string_view file) const;

  // --- record access on one file slot (the record layer's routines with the
  // slot variables filled in). Statuses other than the ordinary outcomes go
  // to the error trap.
  // Find mode 0; true when the key is on file.
  bool find_exact(int slot, const std::string& key, int key_length);
  // Find mode 1; returns the status (0, 105 positioned on the next key, 103).
  int find_at_or_after(int slot, const std::string& key, int key_length);
  // Find mode 2 from the slot's position; returns the status.
  int find_next(int slot, int key_length);
  // Reads / rewrites the record found last in the slot.
  std::string read_found(int slot);
  void write_found(int slot, const std::string& record);
  // Adds a record under key; false when the file was full and nothing was
  // stored (file_full is then set).
  bool add_record(int slot, const std::string& key, int key_length, const std::string& record);
  // Deletes the key (and so the record it leads to).
  void delete_found(int slot, const std::string& key, int key_length);

  // --- program-local variables of the skeleton ---
  std::string next_file;   // where end of program chains ("" = the menu)
  std::string title;       // local copy of program_title (start step 6)
  std::string pass_on;     // non-empty: handed to the next program in key_slot

 private:
  Outcome end_of_program();
  // Runs one stretch of the program inside the error trap: an outcome when
  // the suite must stop, nothing when the program goes on to end of program.
  std::optional<Outcome> trapped(const std::function<void()>& stretch);
  Outcome chain_attempt();
  void close_all_files() noexcept;
  void drop_open_group() noexcept;

  std::string code_;
  std::string version_;
  Session* session_ = nullptr;
  std::unique_ptr<ui::Ui> ui_;
};

}  // namespace desk::chain
