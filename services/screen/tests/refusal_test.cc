// Refused input says why: the beep stays and the reason shows on the
// status row (row 25) until the next key.
#include <gtest/gtest.h>

#include <string>

#include "services/screen/terminal.h"
#include "services/screen/tests/rig.h"

namespace desk::screen::testing {
namespace {

TEST(Refusal, TheStatusRowSaysWhy) {
  struct Case {
    const char* field;
    const char* keys;
    const char* reason;
  } cases[] = {
      {"<D010108>", "02/30/86{ENTER}", "INVALID DATE"},
      {"<Q010110>", "3.555{ENTER}", "TWO DECIMALS AT MOST"},
      {"<Q010110>", "1.2.3{ENTER}", "NOT A NUMBER"},
      {"<N010106>", "A", "DIGITS ONLY"},
      {"<N010106>", "99999{ENTER}", "NUMBER FROM -32768 TO 32767"},
      {"<Y010101>", "X", "ANSWER Y OR N"},
      {"<C010102>", "%", "LETTERS AND DIGITS ONLY"},
      {"<C010102>", "ABC", "FIELD FULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.keys);
    Rig r;
    r.svc.set_status_line("STANDARD KEYS");
    r.keys(c.keys);
    int16_t key = 0, number = 0;
    double amount = 0;
    std::string text = "  ";
    const char type = c.field[1];
    // The key script runs out while the field is asked again.
    if (type == 'Q') {
      EXPECT_THROW(r.svc.screen_entry(c.field, key, amount), KeyScriptExhausted);
    } else if (type == 'C') {
      EXPECT_THROW(r.svc.screen_entry(c.field, key, text), KeyScriptExhausted);
    } else {
      EXPECT_THROW(r.svc.screen_entry(c.field, key, number), KeyScriptExhausted);
    }
    EXPECT_EQ(r.row(25), c.reason);
  }
}

TEST(Refusal, TheReasonGoesWithTheNextKey) {
  Rig r;
  r.svc.set_status_line("STANDARD KEYS");
  r.keys("02/30/86{ENTER}0");
  int16_t key = 0, day = 0;
  EXPECT_THROW(r.svc.screen_entry("<D010108>", key, day), KeyScriptExhausted);
  EXPECT_EQ(r.row(25), "STANDARD KEYS");
}

}  // namespace
}  // namespace desk::screen::testing
