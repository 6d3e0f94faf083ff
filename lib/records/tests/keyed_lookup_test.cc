// Keyed lookups on services of their own: the records a program's handle
// finds, from several threads at once, another terminal's change seen at
// the next piece of work, and a failure named by the file's title.
#include "lib/records/keyed_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lib/records/errors.h"
#include "lib/records/file_handle.h"
#include "lib/records/number_fields.h"
#include "lib/records/record_layer.h"
#include "services/dos/drives.h"
#include "services/dos/mem_env.h"
#include "lib/records/tests/layer_fixture.h"

namespace desk::records {
namespace {

constexpr int kKey = 4;
constexpr int kLength = 40;

class KeyedLookupTest : public testing::LayerFixture {
 protected:
  KeyedLookupTest() {
    int16_t st = 0;
    rf_.rf_create("CUST.D01", "CUST", 128, 2000, "CONTROL", st);
    EXPECT_EQ(st, 0);
    layer_.file_slot = 1;
    layer_.describe_file("CUST.D01", "CUSTOMER FILE", kLength);
    EXPECT_EQ(layer_.open_files(), OpenOutcome::kOpened);
    EXPECT_EQ(layer_.open_keyed_file(), OpenOutcome::kOpened);
  }
  static std::string key_of(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "C%03d", i);
    return b;
  }

  FileHandle customers_{layer_, 1, nullptr, 1, kKey};
};

// Keys the file has give the record the handle reads, blank-filled to the
// record length; a key it lacks, a blank key and a longer key that only
// starts like one give none.
TEST_F(KeyedLookupTest, FindsWhatTheHandleFinds) {
  for (int i = 0; i < 300; i += 2) ASSERT_EQ(customers_.add(key_of(i), "NAME OF " + key_of(i)), Found::kFound);
  KeyedLookups lookups(customers_);
  KeyedLookups::Lease lookup = lookups.take();
  struct Case {
    std::string key;
    bool found;
  };
  const Case cases[] = {{"C000", true}, {"C298", true}, {"C101", false}, {"", false}, {"    ", false}, {"C9", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("key \"" + c.key + "\"");
    std::optional<std::string> got = lookup->find(c.key);
    ASSERT_EQ(got.has_value(), c.found);
    if (!c.found) continue;
    ASSERT_EQ(customers_.find_exact(c.key), Found::kFound);
    EXPECT_EQ(*got, customers_.read());
    EXPECT_EQ(got->size(), static_cast<size_t>(kLength));
    EXPECT_EQ(got->substr(0, 12), "NAME OF " + c.key);
  }
}

// Four threads, each with a lookup of its own, find every key at once.
TEST_F(KeyedLookupTest, ThreadsLookUpSideBySide) {
  for (int i = 0; i < 500; ++i) ASSERT_EQ(customers_.add(key_of(i), "NAME OF " + key_of(i)), Found::kFound);
  KeyedLookups lookups(customers_, 8 * 4096);  // a small cache: pages come and go
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 3; ++round) {
        KeyedLookups::Lease lookup = lookups.take();
        for (int i = t; i < 500; i += 3) {
          std::optional<std::string> got = lookup->find(key_of(i));
          if (!got || got->substr(0, 12) != "NAME OF " + key_of(i)) ++wrong[t];
        }
      }
    });
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// A lookup given back and taken again reads in a new transaction: a record
// another terminal rewrote meanwhile, and a key it added, are seen.
TEST_F(KeyedLookupTest, AnotherTerminalsChangeIsSeenAtTheNextLease) {
  ASSERT_EQ(customers_.add("C001", "FIRST"), Found::kFound);
  KeyedLookups lookups(customers_);
  {
    KeyedLookups::Lease lookup = lookups.take();
    ASSERT_EQ(lookup->find("C001").value_or("").substr(0, 5), "FIRST");
    EXPECT_FALSE(lookup->find("C002").has_value());
  }
  ASSERT_EQ(customers_.find_exact("C001"), Found::kFound);
  customers_.write("SECOND");
  ASSERT_EQ(customers_.add("C002", "ADDED"), Found::kFound);
  KeyedLookups::Lease lookup = lookups.take();
  EXPECT_EQ(lookup->find("C001").value_or("").substr(0, 6), "SECOND");
  EXPECT_EQ(lookup->find("C002").value_or("").substr(0, 5), "ADDED");
}

// A file that is gone by the time a worker opens it: the failure names the
// file's title.
TEST_F(KeyedLookupTest, AFileThatCannotBeOpenedThrowsWithItsTitle) {
  KeyedLookups lookups(customers_);
  env_.remove("/data/CUST.D01");
  try {
    KeyedLookups::Lease lookup = lookups.take();
    FAIL() << "opened a removed file";
  } catch (const RecordStatusError& e) {
    EXPECT_EQ(e.file_title(), "CUSTOMER FILE");
    EXPECT_EQ(e.operation(), "OPEN");
  }
}

}  // namespace
}  // namespace desk::records
