// The class file FACLS.D: the eight asset classes (code, description,
// property type) and their general-ledger interface, as 16 lines of quoted
// comma-separated values. Read by HXNW, HXTC and HXRP; written by HXNW.
//
// Lines 1-8, one per class slot: "code(6)","description(25)","type(1)".
// Lines 9-16, per slot: pct1,"acct1",pct2,"acct2",pct3,"acct3","accum",
// "loss","gain" - percentages plain integers, accounts the right-most six
// characters of the number with a leading blank when positive (" 51000",
// "510000", " 0"). Texts never hold a double quote (saving turns them into
// blanks), so no quoting inside values is needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "services/dos/env.h"

namespace desk::fixed_assets {

inline constexpr int kClassSlots = 8;
inline constexpr int kClassCodeWidth = 6;
inline constexpr int kClassDescriptionWidth = 25;
inline constexpr int kExpenseAccounts = 3;

struct AssetClass {
  std::string code = std::string(kClassCodeWidth, ' ');  // six blanks: unused slot
  std::string description = std::string(kClassDescriptionWidth, ' ');
  std::string type = " ";  // P A R T L N
  std::array<int, kExpenseAccounts> percent{};
  std::array<int32_t, kExpenseAccounts> expense_account{};
  int32_t accumulated_account = 0;
  int32_t loss_account = 0;
  int32_t gain_account = 0;

  bool unused() const;  // code, description and type all blank
};

using ClassTable = std::array<AssetClass, kClassSlots>;

// Property types.
inline constexpr char kPersonal = 'P';
inline constexpr char kLuxuryAutomobile = 'A';
inline constexpr char kCommercialReal = 'R';
inline constexpr char kResidentialReal = 'T';
inline constexpr char kLand = 'L';
inline constexpr char kLowIncomeHousing = 'N';
inline constexpr std::string_view kPropertyTypes = "PARTLN";

enum class ClassFileState {
  kRead,
  kMissing,  // no file, or an empty one: "CLASS FILE NOT FOUND OR EMPTY"
  kDamaged,  // ends early or a line cannot be read: "CLASS FILE DAMAGED"
};

// Parses the file's text. Anything but kRead leaves every slot blank with
// zero G/L fields.
ClassFileState parse_class_file(const std::string& text, ClassTable* table);
// The file's text (CR LF line ends), double quotes in texts made blanks.
std::string class_file_text(const ClassTable& table);

// Host-file forms over an Env (the caller resolves the DOS name). Writing
// goes to a temporary name and is renamed, so a crash never leaves a short
// class file behind.
ClassFileState read_class_file(dos::Env& env, const std::string& host_path, ClassTable* table);
dos::IoStatus write_class_file(dos::Env& env, const std::string& host_path, const ClassTable& table);

// An account as the file writes it: the right-most six characters of its
// decimal text, positive numbers with a leading blank.
std::string account_text(int32_t account);

// Slot (0-7) of a class code, compared blank-padded to 6; -1 when none.
int find_class(const ClassTable& table, const std::string& code);

}  // namespace desk::fixed_assets
