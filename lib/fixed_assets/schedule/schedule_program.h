// The machinery the two credit schedules share (HXTC, the investment tax
// credit schedule, and HXRP, its recapture schedule): start-up with the
// company file, the fixed-asset system record, the asset, class and tax
// files; the selection dialogue (book, year, classes, assets, paper); the
// unattended year-end run of every book; and one book's report: the passes
// over the book's index, grouped by the first key character, the work
// index 5 for the regrouped real property and the unknown classes, the
// "INVALID CLASS CODES" list and "NO ASSETS IN RANGE SPECIFIED".
//
// A schedule derives from ScheduleProgram and supplies what differs: its
// passes and which assets each takes, the date that must lie in the fiscal
// year, its titles, column headings, print lines and totals, and the next
// program of the year-end chain.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/chain/program.h"
#include "lib/fixed_assets/asset_record.h"
#include "lib/fixed_assets/class_file.h"
#include "lib/fixed_assets/credit.h"
#include "lib/fixed_assets/keyed_access.h"
#include "lib/fixed_assets/schedule/schedule_page.h"
#include "lib/fixed_assets/system_record.h"
#include "lib/fixed_assets/tax_tables.h"
#include "lib/format/calendar.h"
#include "services/dos/lock_file.h"

namespace desk::fixed_assets::schedule {

// The channel the asset file is read on (the company file has gone by then).
inline constexpr int kAssetChannel = 1;

inline constexpr const char* kAssetFileNotFound = "ASSET FILE NOT FOUND";
inline constexpr const char* kClassFileDamaged = "CLASS FILE DAMAGED";
inline constexpr const char* kTaxFileNotFound = "TAX FILE NOT FOUND";
inline constexpr const char* kAssetFileFull = "ASSET FILE IS FULL";
inline constexpr const char* kNoAssets = "NO ASSETS IN RANGE SPECIFIED";
inline constexpr const char* kInvalidClassCodes = "INVALID CLASS CODES";
// When another terminal's schedule kept the work index past the wait.
inline constexpr const char* kWorkIndexBusy = "FILE IN USE ON ANOTHER TERMINAL - NOTHING WAS PRINTED";

// The texts in which the two programs' dialogues differ.
struct DialogueTexts {
  std::string current_year;   // the year question, its N field showing the year
  std::string previous_year;  // the previous-year question, the same way
  std::string printing;       // "REPORT PRINTING..." with its directives
  std::string class_file_missing;  // the class-file message
};

// One run's choices.
struct Selection {
  Book book = Book::kTax;
  int year = 0;  // two-digit schedule year
  format::DaySpan fiscal_year{};
  bool all_classes = true;
  int first_slot = 0, last_slot = kClassSlots - 1;  // class range by slot order
  std::string first_asset = std::string(kAssetCodeWidth, ' ');
  std::string last_asset = std::string(kAssetCodeWidth, '~');
};

class ScheduleProgram : public chain::Program {
 public:
  ScheduleProgram(std::string code, std::string version, DialogueTexts texts);
  ~ScheduleProgram() override;

  // How long a run waits for another terminal's schedule to release the
  // work index (the record-file writers' wait unless changed).
  void set_work_index_wait(int max_ms) { work_index_wait_ms_ = max_ms; }

 protected:
  // --- what a schedule supplies ---
  virtual int passes() const = 0;
  // Whether the asset belongs to the pass (HXTC: new, then used property).
  virtual bool in_pass(const Asset& asset, int pass) const = 0;
  // The date that must lie in the fiscal year (acquisition or disposal).
  virtual int schedule_date(const Asset& asset) const = 0;
  // The report title of a pass; pass -1: of the whole run (the
  // invalid-class list and the no-assets page).
  virtual std::string report_title(Book book, int pass) const = 0;
  virtual std::vector<std::string> column_headings() const = 0;
  // A pass begins: its totals start at zero.
  virtual void begin_pass(int pass) = 0;
  // A group begins: its totals start at zero.
  virtual void begin_group() = 0;
  // An asset's lines (page().block) and its sums.
  virtual void print_asset(const Asset& asset, const Credit& credit) = 0;
  // The totals of the group that ends (it printed at least one asset).
  virtual void end_group() = 0;
  // The totals of a pass that printed at least one asset.
  virtual void end_pass(int pass) = 0;
  // The program the year-end chain goes on to ("HXRP8.OVL", "HXPO8.OVL"),
  // and its title in the chain when the menu does not list it.
  virtual std::string next_in_chain() const = 0;
  virtual std::string next_in_chain_title() const = 0;
  // The next program of an interactive run that ends without a choice.
  virtual std::string default_next_program() const { return "HXLK8.OVL"; }

  // --- what the machinery gives a schedule ---
  SchedulePage& page() { return *page_; }
  const Selection& selection() const { return selection_; }
  const TaxRates& rates() const { return rates_; }
  const FaSystem& system() const { return system_; }

  // The skeleton's parts.
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;

 private:
  // --- start-up (schedule_program.cc) ---
  void open_asset_file();
  void read_class_file();
  void read_tax_file();
  std::string data_file(const std::string& stem) const;
  [[noreturn]] void fail(const std::string& message);

  // --- the dialogue (schedule_dialogue.cc) ---
  enum class Step {
    kBook, kCurrentYear, kPreviousYear, kClasses, kFirstClass, kLastClass, kAssets,
    kFirstAsset, kLastAsset, kPaper, kPrint, kLeave,
  };
  Step step_book();
  Step step_current_year();
  Step step_previous_year();
  Step step_classes();
  Step step_first_class();
  Step step_last_class();
  Step step_assets();
  Step step_first_asset();
  Step step_last_asset();
  Step step_paper();
  Step step_print();
  void run_unattended();
  // A class code typed or picked; the slot, or -1 after the message.
  std::optional<int> enter_class(const std::string& prompt);
  // An asset code typed or picked; nothing after ESC, "" after the message.
  std::optional<std::string> enter_asset(const std::string& prompt);
  // "A - ALL ..." or "R - RANGE ..." on `row`; 'A', 'R', or 0 after ESC.
  char pick_all_or_range(int row, const std::string& what);
  bool set_year(int year);
  void show(const std::string& text);

  // --- one book's report (schedule_run.cc) ---
  // The work index's lock for one book's run, taken with the wait notice
  // on the status row; nothing after the message when another terminal
  // kept it.
  std::unique_ptr<dos::LockFile> lock_work_index();
  // Prints the schedule of the selection; true when an asset was printed.
  bool print_schedule(bool unattended);
  void clear_work_index();
  void walk_book_index(int pass);
  void read_back_work_index(int pass);
  void print_invalid_classes();
  enum class Take { kSkip, kInvalidClass, kPrint };
  Take classify(const Asset& asset, int pass) const;
  void file_under(char letter, const Asset& asset);
  void enter_group(char letter);
  void close_group();
  void print(const Asset& asset);
  // Moves on from `key` in index `index` (the channel's key after a filing).
  void next_key(int index, const std::string& key);

  DialogueTexts texts_;
  int work_index_wait_ms_;
  std::unique_ptr<KeyedAccess> access_;
  std::unique_ptr<TaxFile> tax_;
  std::string company_;
  FaSystem system_;
  ClassTable classes_;
  TaxRates rates_;
  AutoLimits limits_;
  Selection selection_;

  SchedulePage* page_ = nullptr;  // while a report prints
  bool group_open_ = false;
  char group_letter_ = 0;
  int pass_assets_ = 0;
  int printed_ = 0;
};

}  // namespace desk::fixed_assets::schedule
