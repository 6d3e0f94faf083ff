// HXNW, fixed-asset options maintenance: the controller password, then one
// pass through six screens (passwords and flags, fiscal year and
// conventions, class definitions, G/L interface, declining-balance
// percentages, luxury-automobile limitations) and the save sequence.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "lib/chain/program.h"
#include "lib/chain/registry.h"
#include "lib/fixed_assets/class_file.h"
#include "lib/fixed_assets/keyed_access.h"
#include "lib/fixed_assets/tax_tables.h"
#include "lib/security/password_store.h"
#include "programs/hxnw/options.h"

namespace desk::programs {

// Registers "HXNW8.OVL".
void register_hxnw(chain::Registry& registry);

namespace hxnw {

inline constexpr int kCompanyChannel = 1;

class Hxnw : public chain::Program {
 public:
  Hxnw();

 protected:
  void open_files() override;
  void dialogue() override;
  void closing_steps() override;
  std::string closing_line_head() const override { return "[M1901LZ]*)END OF - "; }

 private:
  // --- start-up (hxnw.cc) ---
  // Company file, "CO", "FA", data directory; shows the message and ends
  // the program on a failure.
  void start_up();
  std::string data_file(const std::string& stem) const;  // data path + stem + ".D" + company
  std::string host_path(const std::string& dos_name);

  // --- the dialogue (screens.cc) ---
  enum class Step {
    kPassword, kMainQuestion, kPasswords, kFiscalYear, kClasses, kGlInterface, kMethods,
    kLimitations, kSave, kLeave,
  };
  Step step_password();
  Step step_main_question();
  Step step_passwords();
  Step step_fiscal_year();
  Step step_classes();
  Step step_gl_interface();
  Step step_methods();
  Step step_limitations();
  Step step_save();  // (save.cc)

  // The accept question after a screen is shown: Y, N, or ESC.
  enum class Answer { kYes, kNo, kEscape };
  Answer ask_accept();
  bool escaped();  // ui().key is the end key
  void clear_work_area();
  void show(const std::string& text);
  void fail(const Invalid& invalid);  // message, and the cursor back on its field

  // Screen pieces.
  void show_passwords_screen(bool edit);
  void show_fiscal_screen(bool edit);
  void show_class_row(int slot, bool edit);
  void show_gl_row(int slot, bool edit);
  void show_methods_fields(bool edit);
  void show_limit_rows(bool edit);
  void load_classes();
  bool open_tax_file();

  // --- program-wide state ---
  std::unique_ptr<fixed_assets::KeyedAccess> access_;
  std::unique_ptr<fixed_assets::TaxFile> tax_;
  std::unique_ptr<security::PasswordStore> passwords_;
  std::string company_;
  std::string company_name_;
  bool six_digit_accounts_ = false;
  std::string fa_record_;  // the system record as read
  FaOptions stored_;       // as read at start-up

  // --- the working copy of one pass ---
  FaOptions work_;
  std::string controller_entry_, operator_entry_;  // screen 1 (marker = unchanged)
  fixed_assets::ClassTable classes_;
  std::array<int16_t, 5> db_percent_{};  // methods 9-13
  fixed_assets::AutoLimits limits_;
};

}  // namespace hxnw
}  // namespace desk::programs
