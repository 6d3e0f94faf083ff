// Settling a password field: the marker keeps, a new entry replaces,
// blank removes, a clear-text field from an older release moves into the
// store.
#include "lib/security/password_field.h"

#include <gtest/gtest.h>

#include "services/dos/mem_env.h"

namespace desk::security {
namespace {

const PasswordKey kGl{"02", "GL", PasswordRole::kController};
const std::string kBlank(8, ' ');
const std::string kMarker(kPasswordMarker);

TEST(PasswordField, EntryAgainstTheFieldItReplaces) {
  dos::MemEnv env;
  ASSERT_TRUE(env.make_directory("/data").ok());
  PasswordStore store(env, "/data");
  // None set: the entry starts blank; blank stays blank.
  EXPECT_EQ(password_entry_preset(kBlank), kBlank);
  EXPECT_EQ(settle_password_field(store, kGl, kBlank, kBlank), kBlank);
  EXPECT_FALSE(store.is_set(kGl));
  // A new password: the field gets the marker, the store the hash.
  EXPECT_EQ(settle_password_field(store, kGl, kBlank, "LEDGER"), kMarker);
  EXPECT_TRUE(store.matches(kGl, "LEDGER"));
  // Left as the marker: kept.
  EXPECT_EQ(password_entry_preset(kMarker), kMarker);
  EXPECT_EQ(settle_password_field(store, kGl, kMarker, kMarker), kMarker);
  EXPECT_TRUE(store.matches(kGl, "LEDGER"));
  // Changed, then removed.
  EXPECT_EQ(settle_password_field(store, kGl, kMarker, "POSTING"), kMarker);
  EXPECT_TRUE(store.matches(kGl, "POSTING"));
  EXPECT_EQ(settle_password_field(store, kGl, kMarker, kBlank), kBlank);
  EXPECT_FALSE(store.is_set(kGl));
  // A field holding a password as typed (an older release) moves into the
  // store when the entry is left as the marker.
  EXPECT_EQ(settle_password_field(store, kGl, "OLDPASS ", kMarker), kMarker);
  EXPECT_TRUE(store.matches(kGl, "OLDPASS"));
}

}  // namespace
}  // namespace desk::security
