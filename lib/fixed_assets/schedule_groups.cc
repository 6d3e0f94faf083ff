// Group letters and headings of the credit schedules.
#include "lib/fixed_assets/schedule_groups.h"

#include "lib/format/text.h"

namespace desk::fixed_assets {

// The life must match to the hundredth: a commercial asset with 3150 gets 'U', while 1800 or any
// unlisted life falls to 'N'. No case may return 'S', the letter of kInvalidClassGroup, because
// read_back_work_index passes over keys that begin with it and the asset would miss its recovery
// group.
char recovery_letter(char class_type, int life_hundredths) {
  switch (class_type) {
    case kCommercialReal:
      if (life_hundredths == 1500) return 'M';
      if (life_hundredths == 1900) return 'Z';
      if (life_hundredths == 3150) return 'U';
      return 'N';
    case kResidentialReal:
      if (life_hundredths == 1500) return 'O';
      if (life_hundredths == 1900) return 'Y';
      if (life_hundredths == 2750) return 'T';
      return 'P';
    case kLowIncomeHousing: return 'Q';
    case kLand: return 'R';
    default: return 'L';  // personal property and luxury automobiles
  }
}

// Each text must agree with the life that recovery_letter tests for the same letter: 2750 gives
// 'T', headed "27.5 YEAR". An unknown letter returns an empty property, which group_heading relies
// on.
RecoveryPeriod recovery_period(char letter) {
  switch (letter) {
    case 'G': return {"7 YEAR", "PERSONAL"};
    case 'H': return {"20 YEAR", "PERSONAL"};
    case 'I': return {"3 YEAR", "PERSONAL"};
    case 'J': return {"5 YEAR", "PERSONAL"};
    case 'K': return {"10 YEAR", "PERSONAL"};
    case 'L': return {"15 YEAR", "PERSONAL"};
    case 'M': return {"15 YEAR", "COMMERCIAL REAL"};
    case 'N': return {"18 YEAR", "COMMERCIAL REAL"};
    case 'O': return {"15 YEAR", "RESIDENTIAL REAL"};
    case 'P': return {"18 YEAR", "RESIDENTIAL REAL"};
    case 'Q': return {"15 YEAR", "LOW INCOME HOUSING"};
    case 'R': return {"15 YEAR", "OTHER"};
    case 'Y': return {"19 YEAR", "RESIDENTIAL REAL"};
    case 'Z': return {"19 YEAR", "COMMERCIAL REAL"};
    case 'T': return {"27.5 YEAR", "RESIDENTIAL REAL"};
    case 'U': return {"31.5 YEAR", "COMMERCIAL REAL"};
    default: return {"INVALID CLASS", ""};
  }
}

// 'G' is the 7-year recovery group on the tax book but class slot 6 on the others, so the book
// decides the upper bound.
bool is_class_letter(Book book, char letter) {
  return letter >= 'A' && letter <= (book == Book::kTax ? 'F' : 'H');
}

std::string group_heading(Book book, char letter, const ClassTable& classes) {
  if (is_class_letter(book, letter)) {
    // is_class_letter has limited the letter to A-H, so the index stays within slots 0-7; 'C'
    // reads slot 2.
    const AssetClass& c = classes[static_cast<size_t>(letter - 'A')];
    return "CLASS:  " + format::pad_right(c.code, kClassCodeWidth) + "  " +
           format::trim_right(c.description);
  }
  RecoveryPeriod r = recovery_period(letter);
  std::string text = "RECOVERY PERIOD:  " + r.period;
  if (!r.property.empty()) text += "  " + r.property;
  return text;
}

}  // namespace desk::fixed_assets
