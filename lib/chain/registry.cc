// The registry of program modules.
#include "lib/chain/registry.h"

#include <algorithm>
#include <cctype>

#include "lib/chain/program.h"

namespace desk::chain {
namespace {

// Keeps program modules in a vector and finds them by a linear scan. File names are folded to
// upper case both when stored and when asked for, so a plain == is enough to match them. The
// lookups share one private search, while removal and replacement scan for themselves. Pointers
// handed out by find and programs point into the vector, so a later add or remove can leave them
// dangling.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string program_file_name(std::string_view code) { return upper(code) + "8.OVL"; }

std::string program_code(std::string_view file_name) {
  std::string f = upper(file_name);
  // The size test comes first so that size() - 5 cannot wrap. "KTEN8.OVL" has 9 characters and
  // keeps the first 4; a bare "8.OVL" gives "".
  if (f.size() <= 5 || f.compare(f.size() - 5, 5, "8.OVL") != 0) return "";
  return f.substr(0, f.size() - 5);
}

const Registry::Entry* Registry::lookup(std::string_view file_name) const {
  std::string f = upper(file_name);
  for (const Entry& e : entries_) {
    if (e.info.file_name == f) return &e;
  }
  return nullptr;
}

void Registry::add(ProgramInfo info, ProgramFactory factory) {
  info.file_name = upper(info.file_name);
  for (Entry& e : entries_) {
    if (e.info.file_name == info.file_name) {
      // Replacing in place keeps the program's position in programs().
      e = Entry{std::move(info), std::move(factory)};
      return;
    }
  }
  entries_.push_back(Entry{std::move(info), std::move(factory)});
}

bool Registry::exists(std::string_view file_name) const { return lookup(file_name) != nullptr; }

void Registry::remove(std::string_view file_name) {
  std::string f = upper(file_name);
  std::erase_if(entries_, [&](const Entry& e) { return e.info.file_name == f; });
}

std::unique_ptr<Program> Registry::create(std::string_view file_name) const {
  const Entry* e = lookup(file_name);
  // Calling an empty std::function would throw, so an entry without a factory gives nullptr
  // although exists() says true.
  if (e == nullptr || !e->factory) return nullptr;
  return e->factory();
}

const ProgramInfo* Registry::find(std::string_view file_name) const {
  const Entry* e = lookup(file_name);
  return e ? &e->info : nullptr;
}

std::vector<const ProgramInfo*> Registry::programs() const {
  std::vector<const ProgramInfo*> out;
  for (const Entry& e : entries_) out.push_back(&e.info);
  return out;
}

}  // namespace desk::chain
