// The installation shared by LDIN and the demo: the files it makes and
// fills, the set-up records and the flag, out of space at every size of
// disk, and a crash at every write and sync leaving the ledger installed
// wholly or not at all.
#include <gtest/gtest.h>

#include <set>

#include "lib/ledger/account.h"
#include "lib/ledger/gl_setup.h"
#include "programs/ldin/installation.h"
#include "programs/ldin/tests/ledger_rig.h"
#include "services/dos/fault_env.h"
#include "services/dos/mem_env.h"

namespace desk::programs::ldin::testing {
namespace {

namespace rl = desk::records;
using dos::FaultEnv;

constexpr size_t kStandardAccounts = 94;    // lines of programs/ldin/standard/STDCOA.
constexpr size_t kStandardDepartments = 4;  // lines of STDDPT.DAT

// The base plan for company 02, which the tests alter in a field or two. Generation is left at its
// default, so the files come out as generation 000.
InstallPlan standard_plan() {
  InstallPlan plan;
  plan.company = "02";
  plan.created_date = "03/15/86";
  plan.source = ChartSource::kStandard;
  plan.setup.data_path = "";
  return plan;
}

// The Rig ends with this function, before a test opens its own on the same environment. The fault
// tests call this on the bare MemEnv, so that neither the space limit nor the stop touches the
// fixture.
void make_fixture(dos::Env& env) {
  env.make_directory(kRoot);
  Rig rig(env);
  rig.make_company();
  rig.ship_standard_files();
}

std::vector<std::string> master_of(Rig& rig, const std::string& name = "GLMST000.D02") {
  return rig.records_of(name, rl::kGlAccountRecordLength, rl::kGlAccountKeyLength);
}
std::vector<std::string> departments_of(Rig& rig) {
  return rig.records_of("GLDPT.D02", rl::kGlDepartmentRecordLength, rl::kGlDepartmentKeyLength);
}

// Changes one count and one journal name in the plan, then checks that both reach the set-up
// records while the other values keep their defaults.
TEST(Installation, StandardChartWithTheSetUpRecordsAndTheFlag) {
  dos::MemEnv env;
  make_fixture(env);
  Rig rig(env);
  InstallPlan plan = standard_plan();
  plan.setup.account_count = 200;
  plan.ranges.journal_names[0] = "CASH IN           ";
  std::vector<InstallFile> progress;
  // The callback records each file as it is reported, so the comparison below fixes the order as
  // well as the set.
  InstallResult r = install_ledger(rig.layer, rig.drives, plan, [&](InstallFile f) { progress.push_back(f); });
  ASSERT_TRUE(r.installed) << r.message;
  EXPECT_EQ(progress, (std::vector<InstallFile>{InstallFile::kMaster, InstallFile::kTransactions,
                                                InstallFile::kBudget, InstallFile::kDepartments}));

  // The chart: every standard account, in account order, amounts zero.
  std::vector<std::string> chart = master_of(rig);
  // Fatal on purpose: the lines below take the first record and index 49, which a short chart
  // would not have.
  ASSERT_EQ(chart.size(), kStandardAccounts);
  ledger::GlAccount first = ledger::read_account(chart.front());
  EXPECT_EQ(first.number, "100000");
  EXPECT_EQ(first.description, "CURRENT ASSET ACCOUNTS   ");
  EXPECT_EQ(first.type, '1');
  EXPECT_EQ(first.group_end, "149900");
  ledger::GlAccount dept = ledger::read_account(chart[49]);
  EXPECT_EQ(dept.number, "310001");
  EXPECT_EQ(dept.master_dept, 'D');
  EXPECT_FALSE(dept.active());
  // Retained and current earnings where "G2" says.
  bool retained = false, current = false;
  // Both numbers are gathered over the whole chart, because the earnings accounts named in "G2"
  // must exist as accounts too.
  for (const std::string& a : chart) {
    retained |= ledger::read_account(a).number == "296000";
    current |= ledger::read_account(a).number == "297000";
  }
  EXPECT_TRUE(retained && current);
  EXPECT_EQ(departments_of(rig).size(), kStandardDepartments);
  EXPECT_TRUE(rig.drives.exists("GLTRN000.D02"));
  EXPECT_TRUE(rig.drives.exists("GLBGT.D02"));
  EXPECT_FALSE(rig.drives.exists("GLMST000.$02"));

  // The header titles carry the date.
  rig.open("GLMST000.D02", rl::kGlAccountRecordLength);
  std::string control = rig.ctx.record_texts[1];
  int16_t st = 0;
  rig.rf.rf_read_control(rig.ctx.file_handles[1], control, st);
  // The title is compared over 45 characters: 34 of text, 8 of date and 3 trailing blanks.
  EXPECT_EQ(control.substr(0, 45), "GENERAL LEDGER COA FILE - CREATED 03/15/86   ");
  rig.layer.close_all_files();

  const std::string gl = rig.company_record("GL");
  ASSERT_FALSE(gl.empty());
  ledger::GlSetup setup = ledger::read_gl_setup(gl);
  EXPECT_EQ(setup.account_count, 200);
  EXPECT_EQ(setup.generation, "000");
  EXPECT_EQ(gl.substr(78, 3), "000");   // positions 79-81
  EXPECT_EQ(gl.substr(95, 4), "12 1");  // positions 96-99
  const std::string g2 = rig.company_record("G2");
  ledger::GlRanges ranges = ledger::read_gl_ranges(g2);
  EXPECT_EQ(ranges.ranges[ledger::kRetainedEarnings], " 296000");
  EXPECT_EQ(ranges.journal_names[0], "CASH IN           ");
  EXPECT_EQ(ranges.journal_names[8], "JOURNAL ENTRY 4   ");
  EXPECT_EQ(rig.company_record("CO").substr(105, 1), "Y");  // position 106
}

TEST(Installation, CopiedChartKeepsTheAccountsAndClearsTheAmounts) {
  dos::MemEnv env;
  make_fixture(env);
  Rig rig(env);
  // The source company gets an empty chart of generation 004, hence the name GLMST004.D03, so
  // every account in it is one the test adds itself.
  rig.make_company("03");
  InstallPlan other = standard_plan();
  other.company = "03";
  other.setup.generation = "004";
  other.source = ChartSource::kEmpty;
  ASSERT_TRUE(install_ledger(rig.layer, rig.drives, other).installed);
  rig.open("GLMST004.D03", rl::kGlAccountRecordLength);
  for (const char* number : {"100000", "400000"}) {
    ledger::GlAccount a;
    a.number = number;
    a.type = '2';
    // The nonzero amounts give the later check its force: had the source no amounts, an inactive
    // copy would prove nothing.
    a.periods[0] = 12345;
    a.prior_year_to_last_period = -500;
    rig.add(number, ledger::account_record(a));
  }
  rig.layer.close_all_files();

  InstallPlan plan = standard_plan();
  plan.source = ChartSource::kCopy;
  plan.copy_master_file = "GLMST004.D03";
  ASSERT_TRUE(install_ledger(rig.layer, rig.drives, plan).installed);
  std::vector<std::string> chart = master_of(rig);
  // Exactly two records also shows that no standard accounts were mixed into the copy.
  ASSERT_EQ(chart.size(), 2u);
  EXPECT_EQ(ledger::read_account(chart[1]).number, "400000");
  EXPECT_FALSE(ledger::read_account(chart[0]).active());
  EXPECT_FALSE(ledger::read_account(chart[1]).active());
}

TEST(Installation, KeptFileIsLeftAsItIs) {
  dos::MemEnv env;
  make_fixture(env);
  Rig rig(env);
  ASSERT_TRUE(install_ledger(rig.layer, rig.drives, standard_plan()).installed);
  InstallPlan again = standard_plan();
  // The second plan asks for an empty chart but keeps the master. If make_master were ignored, the
  // 94 accounts would be gone.
  again.source = ChartSource::kEmpty;
  again.make_master = false;
  ASSERT_TRUE(install_ledger(rig.layer, rig.drives, again).installed);
  EXPECT_EQ(master_of(rig).size(), kStandardAccounts);
  // Replaced when not kept: the empty chart.
  again.make_master = true;
  ASSERT_TRUE(install_ledger(rig.layer, rig.drives, again).installed);
  EXPECT_TRUE(master_of(rig).empty());
}

// What a company holds after an interrupted or refused installation:
// either everything, or no set-up records, no flag, and no file that is
// only partly filled under its real name.
bool expect_whole_or_nothing(dos::Env& env, const std::string& where) {
  Rig rig(env);
  // The flag in the "CO" record decides which set of rules applies, so a flag written before the
  // rest was complete would fail the checks below.
  const bool installed = rig.company_record("CO").substr(105, 1) == "Y";
  const std::string gl = rig.company_record("GL"), g2 = rig.company_record("G2");
  std::vector<std::string> chart = master_of(rig), departments = departments_of(rig);
  if (installed) {
    EXPECT_FALSE(gl.empty()) << where;
    EXPECT_FALSE(g2.empty()) << where;
    EXPECT_EQ(chart.size(), kStandardAccounts) << where;
    EXPECT_EQ(departments.size(), kStandardDepartments) << where;
    EXPECT_TRUE(rig.drives.exists("GLTRN000.D02")) << where;
    EXPECT_TRUE(rig.drives.exists("GLBGT.D02")) << where;
  } else {
    EXPECT_TRUE(gl.empty()) << where;
    EXPECT_TRUE(g2.empty()) << where;
    // Without the flag a file may already stand under its real name, but then it must hold all its
    // records.
    if (rig.drives.exists("GLMST000.D02")) {
      EXPECT_EQ(chart.size(), kStandardAccounts) << where;
    }
    if (rig.drives.exists("GLDPT.D02")) {
      EXPECT_EQ(departments.size(), kStandardDepartments) << where;
    }
  }
  // Each file present is also checked for sound structure. Absent ones are skipped, since a
  // refused installation may not have reached them.
  for (const char* f : {"COMPANY.D02", "GLMST000.D02", "GLDPT.D02", "GLTRN000.D02", "GLBGT.D02"}) {
    if (!rig.drives.exists(f)) continue;
    recfile::CheckReport report = rig.rf.check_file(f);
    EXPECT_EQ(report.status, 0) << where << " " << f;
  }
  // The flag is returned so that callers can compare the state on disk with what install_ledger
  // reported.
  return installed;
}

TEST(Installation, OutOfSpaceAtEverySizeOfDisk) {
  // Disks that take 0, 3000, 6000, ... more bytes, up to the first that
  // holds the whole installation.
  int refused = 0, installed = 0;
  std::set<std::string> messages;
  // The loop ends at the first success. The upper limit only stops it from running on if no budget
  // is enough, and the count of installed then fails below.
  for (uint64_t budget = 0; budget < 4000000 && installed == 0; budget += 3000) {
    dos::MemEnv base;
    make_fixture(base);
    FaultEnv fe(&base);
    fe.set_space_budget(budget);
    // The result is declared outside the block so that it outlives the Rig, which must be finished
    // before the faults are cleared and the base is read.
    InstallResult r;
    {
      Rig rig(fe);
      r = install_ledger(rig.layer, rig.drives, standard_plan());
    }
    const std::string where = "budget " + std::to_string(budget);
    if (r.installed) {
      ++installed;
    } else {
      ++refused;
      messages.insert(r.message);
      EXPECT_NE(r.message.find("OUT OF SPACE"), std::string::npos) << where << " " << r.message;
    }
    fe.clear_faults();
    // Report and disk have to agree: a refusal that left the flag set, or a success without it,
    // fails here.
    EXPECT_EQ(expect_whole_or_nothing(base, where), r.installed) << where;
    // No temporary file is left behind by a refusal.
    EXPECT_FALSE(base.exists(std::string(kRoot) + "/GLMST000.$02")) << where;
  }
  EXPECT_EQ(installed, 1);
  EXPECT_GT(refused, 1);
  // Both wordings must turn up, so the 3000-byte steps have to be fine enough to run out at two
  // different points of making the master.
  EXPECT_TRUE(messages.count("OUT OF SPACE WHILE CREATING G/L MASTER FILE"));
  EXPECT_TRUE(messages.count("OUT OF SPACE CREATING G/L MASTER FILE"));
}

TEST(Installation, CrashAtEveryWriteAndSyncLeavesAllOrNothing) {
  // An undisturbed run first counts the writes and syncs. The counts are reset after the Rig is
  // built, so only the installation's own calls are numbered.
  uint64_t calls = 0;
  {
    dos::MemEnv base;
    make_fixture(base);
    FaultEnv fe(&base);
    Rig rig(fe);
    fe.reset_counts();
    ASSERT_TRUE(install_ledger(rig.layer, rig.drives, standard_plan()).installed);
    calls = fe.counts().writes + fe.counts().syncs;
  }
  // Guards the loop below, which would prove little if hardly any calls had been counted.
  ASSERT_GT(calls, 10u);
  int installed = 0, not_installed = 0;
  for (uint64_t n = 1; n <= calls; ++n) {
    const std::string where = "stop at call " + std::to_string(n);
    dos::MemEnv base;
    make_fixture(base);
    {
      FaultEnv fe(&base);
      {
        Rig rig(fe);
        fe.reset_counts();
        // Run n fails at call n on a new base, so each run meets exactly one stopping point.
        fe.stop_at(FaultEnv::Call::kAny, n, FaultEnv::StopMode::kFail);
        // The result is ignored because the state left on disk is what is judged.
        install_ledger(rig.layer, rig.drives, standard_plan());
      }
      // Everything written but not synced is lost, which exposes a flag made durable before the
      // data it vouches for. The Rig has already ended, so nothing more is written after the drop.
      ASSERT_TRUE(fe.drop_unsynced(FaultEnv::Lost::kDropAll).ok()) << where;
    }
    if (expect_whole_or_nothing(base, where)) {
      ++installed;
    } else {
      ++not_installed;
      // Installing again after the crash completes the ledger.
      Rig rig(base);
      EXPECT_TRUE(install_ledger(rig.layer, rig.drives, standard_plan()).installed) << where;
      EXPECT_TRUE(expect_whole_or_nothing(base, where + ", installed again")) << where;
    }
  }
  // Both outcomes must occur. Only then did the stops fall on either side of the point where the
  // installation takes effect.
  EXPECT_GT(installed, 0);
  EXPECT_GT(not_installed, 0);
}

}  // namespace
}  // namespace desk::programs::ldin::testing
