// DOS wildcard matching over name and extension fields.
#include "services/dos/wildcard.h"

#include <algorithm>
#include <cctype>

namespace desk::dos {
namespace {

// Splits at the last dot. No dot and a trailing dot both give an empty extension, so "*" and "*."
// match the same names.
void split(const std::string& s, std::string* name, std::string* ext) {
  size_t dot = s.rfind('.');
  if (dot == std::string::npos) {
    *name = s;
    ext->clear();
  } else {
    *name = s.substr(0, dot);
    *ext = s.substr(dot + 1);
  }
}

bool field_match(const std::string& pat, const std::string& field) {
  size_t star = pat.find('*');
  size_t fixed = star == std::string::npos ? pat.size() : star;
  size_t width = std::max(fixed, field.size());
  for (size_t i = 0; i < width; ++i) {
    if (i == star) return true;  // '*' takes the rest of the field
    char pc = i < pat.size() ? pat[i] : ' ';
    char fc = i < field.size() ? field[i] : ' ';
    if (pc == '?') continue;
    // toupper() is undefined for negative values, hence the casts.
    if (std::toupper(static_cast<unsigned char>(pc)) != std::toupper(static_cast<unsigned char>(fc)))
      return false;
  }
  return true;
}

}  // namespace

bool dos_match(const std::string& pattern, const std::string& name) {
  std::string pn, pe, nn, ne;
  split(pattern, &pn, &pe);
  split(name, &nn, &ne);
  return field_match(pn, nn) && field_match(pe, ne);
}

bool has_wildcards(const std::string& text) {
  return text.find_first_of("?*") != std::string::npos;
}

}  // namespace desk::dos
