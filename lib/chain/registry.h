// The registry of program modules: program file name ("KTEN8.OVL") ->
// factory, with the menu lines each program offers. A program file "exists"
// exactly when its module is registered here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace desk::chain {

class Program;

using ProgramFactory = std::function<std::unique_ptr<Program>()>;

// One line a program offers on the menu. Most programs offer one; a program
// started in several ways (KTEN for invoices and for credit memos) offers one
// line per way.
struct MenuEntry {
  std::string title;    // upper case, e.g. "SERVICE INVOICE ENTRY"; the menu
                        //   shows it as "letter - title"
  std::string variant;  // what this line hands the program (KTEN: the document
                        //   label "INVOICE" or "CREDIT MEMO"); may be empty
};

// A file the suite ships beside a program (a standard chart of accounts):
// installed in the data root's top directory when it is missing there.
struct ShippedFile {
  std::string name;             // DOS name, e.g. "STDCOA."
  std::string_view contents;
};

struct ProgramInfo {
  std::string file_name;        // program code + "8.OVL", upper case
  std::vector<MenuEntry> menu;  // lines on the menu, in order; empty = the
                                //   program is not offered by the menu
  std::vector<ShippedFile> shipped;  // files it reads from the data root
};

// Program file name of a four-letter code: "KTEN" -> "KTEN8.OVL".
std::string program_file_name(std::string_view code);
// Code of a program file name: "KTEN8.OVL" -> "KTEN"; "" when not of that form.
std::string program_code(std::string_view file_name);

inline constexpr std::string_view kMenuProgram = "DESK8.OVL";

class Registry {
 public:
  // Registers (or replaces) the program of info.file_name. File names are
  // compared without regard to case.
  void add(ProgramInfo info, ProgramFactory factory);
  bool exists(std::string_view file_name) const;
  // Takes a program away (tests use it to make a program file missing).
  void remove(std::string_view file_name);
  // A fresh instance of the program; nullptr when it is not registered.
  std::unique_ptr<Program> create(std::string_view file_name) const;
  const ProgramInfo* find(std::string_view file_name) const;  // nullptr when unknown
  // Every registered program, in the order of registration.
  std::vector<const ProgramInfo*> programs() const;

 private:
  struct Entry {
    ProgramInfo info;
    ProgramFactory factory;
  };
  const Entry* lookup(std::string_view file_name) const;
  std::vector<Entry> entries_;
};

}  // namespace desk::chain
