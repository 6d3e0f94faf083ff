// DOS wildcard matching, as a table of pattern, name and expected outcome.
#include "services/dos/wildcard.h"

#include <gtest/gtest.h>

namespace desk::dos {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool match;
};

const MatchCase kCases[] = {
    // '*' fills the rest of its field only.
    {"*.D01", "ARMST001.D01", true},
    {"*.D01", "ARMST001.D02", false},
    {"*.D01", "ARMST001.D011", false},
    {"AR*.*", "ARMST001.D01", true},
    {"AR*.*", "ARAUTO.D01", true},
    {"AR*.*", "APMST001.D01", false},
    {"AR*.*", "AR", true},
    {"*.*", "README", true},
    {"*", "README", true},
    {"*", "README.TXT", false},   // no extension in the pattern: none in the name
    {"*.", "README", true},
    {"A*B.TXT", "AXYZ.TXT", true},  // after '*' the field is ignored
    // '?' matches one character or the blank padding.
    {"????????.???", "ARMST001.D01", true},
    {"????????.???", "A.B", true},
    {"????????.???", "README", true},
    {"????????.???", "LONGNAME9.TXT", false},
    {"GL???001.D01", "GLMST001.D01", true},
    {"GL???001.D01", "GLTRN002.D01", false},
    {"GL???.D01", "GLAD.D01", true},     // ? over padding
    {"GL???.D01", "GLBGTX.D01", false},  // too long for the field
    {"GL??T.D01", "GLBGT.D01", true},
    {"GL??T.D01", "GLAD.D01", false},
    {"GL??T.D01", "GLDPT.D01", true},
    {"JC*.01?", "JCMAS.01A", true},
    {"JC*.01?", "JCMAS.01", true},
    {"JC*.01?", "JCMAS.02A", false},
    {"SI*.D01", "SITSF.D01", true},
    // Case is ignored on both sides; no wildcard means an exact name.
    {"ar*.d01", "ARMST001.D01", true},
    {"APGLT.D01", "apglt.d01", true},
    {"APGLT.D01", "APGLT.D011", false},
    {"SCR.$$$", "SCR.$$$", true},
    {"SCR1.$$$", "SCR.$$$", false},
};

TEST(DosMatch, Table) {
  for (const MatchCase& c : kCases) {
    EXPECT_EQ(dos_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST(DosMatch, HasWildcards) {
  EXPECT_TRUE(has_wildcards("A?.D"));
  EXPECT_TRUE(has_wildcards("*"));
  EXPECT_FALSE(has_wildcards("COMPANY.D01"));
}

}  // namespace
}  // namespace desk::dos
