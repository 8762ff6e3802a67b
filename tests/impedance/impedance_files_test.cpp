/*
 * Tests the chain of impedance files, one per forecast period. A pick-up backs up the base-year
 * IMPD.TXT and IMPD.BIN as IMPD_ORIG.* and copies the period's file into IMPD.TXT. The conversion
 * runs the converter and compares its statistics with the values the user entered. Filing stores
 * the converted matrix under the period's name, and advancing either moves to the next period or
 * restores the base year. A fake process runner plays the converter, and the fixture resets the
 * folder so each test starts from the base year in place.
 */
#include "impedance/file_pickup.h"
#include "impedance/impedance_chain.h"
#include "impedance/impedance_conversion.h"
#include "impedance/impedance_files.h"
#include "impedance_test_folder.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

namespace forecast::impedance {
namespace {

using testing::ImpedanceFolder;

// Holds a prepared folder, a session whose chain has already started, and a fake runner. Tests
// that loop over cases call SetUp again to reset all of these.
class ImpedanceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Prepare is called before the files are written, so the session points at this folder.
    folder.Prepare(session);
    // No backup of an earlier chain: each case starts from the base year in place.
    for (const char* name : {"IMPD_ORIG.TXT", "IMPD_ORIG.BIN", "IMPD_ORIG.SUM"}) {
      std::filesystem::remove(folder.Data(name));
    }
    folder.Write(folder.Data("IMPD.TXT"), "base text");
    folder.Write(folder.Data("IMPD.BIN"), "base binary");
    folder.Write(folder.Data("IMPD15.TXT"), "year 2015");
    folder.Write(folder.Data("IMPD20.TXT"), "year 2020");
    StartImpedanceChain(session);
    // Gives the period at index 1 entered values that agree with testing::MatchingStatistics.
    session.enteredImpedanceValues[1] = testing::MatchingControlValues();
  }
  // A converter that turns IMPD.TXT into IMPD.BIN and reports the given statistics.
  void ConverterWrites(std::string statistics) {
    // The fake converter prefixes "converted " to the current IMPD.TXT text, so a filed BIN shows
    // which year it came from, for example "converted year 2015".
    processes.onRun = [this, statistics](const std::filesystem::path& folderPath, const std::string&) {
      folder.Write(folderPath / "IMPD.BIN", "converted " + folder.Read(folderPath / "IMPD.TXT"));
      folder.Write(folderPath / "impsetout.txt", statistics);
      return platform::ProgramRun{true, 0, {}, {}};
    };
  }
  StatisticsWait NoWait() {
    StatisticsWait wait;
    // A limit of zero means the statistics are read once, right after the converter runs, with no
    // waiting.
    wait.limit = std::chrono::milliseconds(0);
    return wait;
  }
  // The message the conversion fails with; "" when it checks the file.
  std::string ConversionFailure(const StatisticsWait& wait) {
    // ConvertAndCheck's boolean result is discarded here; only whether it throws, and with what
    // text, matters.
    try {
      ConvertAndCheck(session, processes, wait);
      return "";
    } catch (const Failure& failure) {
      return failure.what();
    }
  }

  // Member order matters: folder and session are built before SetUp runs, and processes is
  // captured by the converter lambdas.
  ImpedanceFolder folder;
  SessionState session;
  testing::FakeProcessRunner processes;
};

// The first pick-up moves the base year aside and puts the 2015 file in its place, and then clears
// the pending backup flag.
TEST_F(ImpedanceFilesTest, FirstPickUpBacksUpTheBaseYearAndCopiesTheUsersFile) {
  const PickUpOutcome outcome = PickUpImpedanceFile(session);
  EXPECT_EQ(outcome.kind, PickUpOutcome::Kind::Found);
  EXPECT_FALSE(session.impedanceBackupPending);
  EXPECT_EQ(folder.Read(folder.Data("IMPD_ORIG.TXT")), "base text");
  EXPECT_EQ(folder.Read(folder.Data("IMPD_ORIG.BIN")), "base binary");
  EXPECT_EQ(folder.Read(folder.Data("IMPD.TXT")), "year 2015");
}

// SetUp runs again before each case, so every case begins from the base year with a chain newly
// started.
TEST_F(ImpedanceFilesTest, PickUpFallbacks) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    PickUpOutcome::Kind kind;
    bool backupStillPending;
  };
  const std::vector<Case> cases = {
      {"missing user file stays", [&] { std::filesystem::remove(folder.Data("IMPD15.TXT")); },
       PickUpOutcome::Kind::NotFound, false},
      {"empty user file troubleshoots", [&] { folder.Write(folder.Data("IMPD15.TXT"), ""); },
       PickUpOutcome::Kind::Troubleshoot, false},
      {"missing base year troubleshoots", [&] { std::filesystem::remove(folder.Data("IMPD.BIN")); },
       PickUpOutcome::Kind::Troubleshoot, true},
      {"lower-case name is the same file",
       [&] { std::filesystem::rename(folder.Data("IMPD15.TXT"), folder.Data("impd15.txt")); },
       PickUpOutcome::Kind::Found, false},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange();
    const PickUpOutcome outcome = PickUpImpedanceFile(session);
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    // The backup stays pending only when the base year itself could not be backed up.
    EXPECT_EQ(session.impedanceBackupPending, c.backupStillPending) << c.name;
    if (c.kind != PickUpOutcome::Kind::Found) {
      // Every outcome other than Found carries the same message.
      EXPECT_EQ(outcome.message, "Error! I'm Sorry, but ZANT II is unable to locate your2015 file.") << c.name;
    }
  }
}

// A second session on the same folder finds IMPD.TXT already holding 2015. Its pick-up must not
// back that up over the base-year copies.
TEST_F(ImpedanceFilesTest, AChainLeftUnfinishedKeepsTheBaseYearBackups) {
  ASSERT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found);
  // The program ends here; the next session enters the chain again.
  SessionState next;
  folder.Prepare(next);
  StartImpedanceChain(next);
  ASSERT_EQ(PickUpImpedanceFile(next).kind, PickUpOutcome::Kind::Found);
  EXPECT_EQ(folder.Read(folder.Data("IMPD_ORIG.TXT")), "base text");
  EXPECT_EQ(folder.Read(folder.Data("IMPD_ORIG.BIN")), "base binary");
}

// Checks one file of the chain as the pages do: pick up, convert, file, go on.
ChainStep CheckCurrentFile(SessionState& session, platform::ProcessRunner& processes) {
  EXPECT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found);
  StatisticsWait wait;
  wait.limit = std::chrono::milliseconds(0);
  EXPECT_NO_THROW(ConvertAndCheck(session, processes, wait));
  EXPECT_TRUE(FileConvertedImpedance(session));
  return AdvanceImpedanceChain(session);
}

TEST_F(ImpedanceFilesTest, AChainAbandonedWithOtherYearsNeverPassesForTheBaseYear) {
  // The first try checks 2015 and is left there: IMPD.TXT holds 2015.
  ASSERT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found);
  ConverterWrites(testing::MatchingStatistics());
  ASSERT_NO_THROW(ConvertAndCheck(session, processes, NoWait()));
  ASSERT_EQ(folder.Read(folder.Data("IMPD.TXT")), "year 2015");

  // A new start enters the chain with other years: 2020 and 2025 only.
  folder.Write(folder.Data("IMPD25.TXT"), "year 2025");
  SessionState next;
  folder.Prepare(next);
  // The new session's chain uses other years than the first session's, so the 2015 file is not
  // picked up again.
  next.impedanceYears[1][2] = 2020;
  next.impedanceYears[2][2] = 2025;
  next.enteredImpedanceValues[1] = next.enteredImpedanceValues[2] = testing::MatchingControlValues();
  StartImpedanceChain(next);
  EXPECT_EQ(CheckCurrentFile(next, processes), ChainStep::NextFile);
  // The backups left by the abandoned chain still hold the base year; they are not replaced by the
  // 2015 text that was in IMPD.TXT.
  EXPECT_EQ(folder.Read(folder.Data("IMPD_ORIG.TXT")), "base text");
  EXPECT_EQ(folder.Read(folder.Data("IMPD_ORIG.BIN")), "base binary");
  EXPECT_EQ(CheckCurrentFile(next, processes), ChainStep::Finished);
  // At the end of the chain the base year comes back from those old backups, not the year the
  // chain was abandoned in.
  EXPECT_EQ(folder.Read(folder.Data("IMPD.TXT")), "base text");
  EXPECT_EQ(folder.Read(folder.Data("IMPD.BIN")), "base binary");
}

// The first chain finishes and restores the base year; the test then checks that its backups do
// nothing more.
TEST_F(ImpedanceFilesTest, BackupsOfAFinishedChainNeverOverwriteALaterBaseYear) {
  ConverterWrites(testing::MatchingStatistics());
  session.enteredImpedanceValues[2] = testing::MatchingControlValues();
  ASSERT_EQ(CheckCurrentFile(session, processes), ChainStep::NextFile);
  ASSERT_EQ(CheckCurrentFile(session, processes), ChainStep::Finished);
  ASSERT_EQ(folder.Read(folder.Data("IMPD_ORIG.TXT")), "base text");

  // The base year is prepared again; the old backups stay beside it.
  folder.Write(folder.Data("IMPD.TXT"), "new base text");
  folder.Write(folder.Data("IMPD.BIN"), "new base binary");
  // Ending a chain that took no backup of its own leaves the new base year alone ...
  EXPECT_EQ(AdvanceImpedanceChain(session), ChainStep::Finished);
  EXPECT_EQ(folder.Read(folder.Data("IMPD.TXT")), "new base text");
  EXPECT_EQ(folder.Read(folder.Data("IMPD.BIN")), "new base binary");
  // ... and a new chain backs up the new base year and puts it back at its end.
  StartImpedanceChain(session);
  ASSERT_EQ(CheckCurrentFile(session, processes), ChainStep::NextFile);
  // The new chain's first pick-up replaces the stale backups with the new base year.
  EXPECT_EQ(folder.Read(folder.Data("IMPD_ORIG.TXT")), "new base text");
  ASSERT_EQ(CheckCurrentFile(session, processes), ChainStep::Finished);
  EXPECT_EQ(folder.Read(folder.Data("IMPD.TXT")), "new base text");
  EXPECT_EQ(folder.Read(folder.Data("IMPD.BIN")), "new base binary");
}

// After a normal pick-up the binary backup is altered, so it no longer matches what was backed up.
TEST_F(ImpedanceFilesTest, ABackupThatNoLongerVerifiesIsNeitherKeptNorRestored) {
  ASSERT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found);
  folder.Write(folder.Data("IMPD_ORIG.BIN"), "damaged");
  // The chain cannot end with it: the forecast year stays and the user is told.
  session.currentPeriodIndex = 2;
  EXPECT_EQ(AdvanceImpedanceChain(session), ChainStep::RestoreFailed);
  EXPECT_EQ(folder.Read(folder.Data("IMPD.TXT")), "year 2015");
  // Nor does a new chain take the forecast year in IMPD.TXT for the base year.
  StartImpedanceChain(session);
  // With the backups unusable and a forecast year in IMPD.TXT, the pick-up stops with Troubleshoot
  // instead of backing up.
  EXPECT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Troubleshoot);
  EXPECT_EQ(folder.Read(folder.Data("IMPD_ORIG.TXT")), "base text");
}

// ConvertAndCheck returns true when the statistics disagree with the entered values, and it sets
// impedanceDiscrepancy to match.
TEST_F(ImpedanceFilesTest, ConversionComparesWithTheEnteredValues) {
  ASSERT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found);
  ConverterWrites(testing::MatchingStatistics());
  EXPECT_FALSE(ConvertAndCheck(session, processes, NoWait()));
  EXPECT_FALSE(session.impedanceDiscrepancy);
  ASSERT_EQ(processes.runs.size(), 1u);
  EXPECT_EQ(processes.runs[0].program, "IMPD.exe");
  EXPECT_EQ(processes.runs[0].folder, folder.Path() / "DATA");

  session.enteredImpedanceValues[1].top[5] = "15,0";  // reads as 15; the converter found 15
  session.enteredImpedanceValues[1].bottom[0] = "40,5";  // reads as 40; the converter found 40.50
  // The top value still matches after the comma is read, but 40 against 40.50 is a difference, so
  // a discrepancy is reported.
  EXPECT_TRUE(ConvertAndCheck(session, processes, NoWait()));
  EXPECT_TRUE(session.impedanceDiscrepancy);
}

// Each case resets the folder with SetUp and then breaks one thing. A converter that does not
// start, a statistics file that is absent or empty, and one left over from before all give "end3".
// A block line with too few values gives "end4".
TEST_F(ImpedanceFilesTest, ConversionFailures) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"converter does not start",
       [&] { processes.onRun = [](auto&, auto&) { return platform::ProgramRun{false, -1, "missing", {}}; }; }, "end3"},
      {"no statistics within the wait, an old file is not taken",
       [&] {
         // A statistics file already in the folder before the run must not be taken as the new
         // result.
         folder.Write(folder.Data("impsetout.txt"), testing::MatchingStatistics());
         processes.onRun = [](auto&, auto&) { return platform::ProgramRun{true, 0, {}, {}}; };
       },
       "end3"},
      {"empty statistics", [&] { ConverterWrites(""); }, "end3"},
      {"five values on a block line",
       [&] { ConverterWrites("a = 1\r\nb = 2\r\nc = 3\r\nTop 1       1       2       3       4       5\r\n"); },
       "end4"},
      {"no DATA folder", [&] { std::filesystem::remove_all(folder.Path() / "DATA"); }, kUnreadableMessage},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange();
    EXPECT_EQ(ConversionFailure(NoWait()), c.message) << c.name;
  }
}

// A matrix of another zone count converts without complaint and would fail
// only in the models, periods later, without naming the file.
TEST_F(ImpedanceFilesTest, AFileOfAnotherZoneCountIsRefusedBeforeTheConverter) {
  // The zone count is text in the settings; 3 zones need 9 values.
  session.regionSettings.zoneCount = "3";
  ConverterWrites(testing::MatchingStatistics());
  // "2 x 2" has four value lines; "not a square" has five, and its blank line is not counted.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2 x 2", "         1     10.00\r\n         2     11.00\r\n         3     12.00\r\n         4     13.00\r\n"},
      {"not a square", "1 1\r\n2 2\r\n\r\n3 3\r\n4 4\r\n5 5\r\n"},
  };
  for (const auto& [name, text] : cases) {
    folder.Write(folder.Data("IMPD15.TXT"), text);
    ASSERT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found) << name;
    processes.runs.clear();
    const std::string count = name == "2 x 2" ? "4" : "5";
    EXPECT_EQ(ConversionFailure(NoWait()), "DATA/IMPD15.TXT, the impedances of 2015, holds " + count +
                                   " impedances, but the region's 3 zones need 9 (3 x 3, one from every zone to every "
                                   "zone). Please review the file with your Transportation Staff.")
        << name;
    // The count is checked before the converter runs, so no run is recorded.
    EXPECT_TRUE(processes.runs.empty()) << name;
  }
  std::string nine;
  // Nine lines of "i 1" meet the 3 x 3 count, so the conversion goes ahead.
  for (int i = 1; i <= 9; ++i) nine += std::to_string(i) + " 1\r\n";
  folder.Write(folder.Data("IMPD15.TXT"), nine);
  ASSERT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found);
  EXPECT_NO_THROW(ConvertAndCheck(session, processes, NoWait()));
}

// The wait runs on an injected clock: each serveEvents call moves it on by 50 ms. With a 200 ms
// limit it ends after four servings, at exactly 200 ms, and fails with "end3".
TEST_F(ImpedanceFilesTest, TheWaitForStatisticsIsBoundedAndEndsWithThePage) {
  processes.onRun = [](auto&, auto&) { return platform::ProgramRun{true, 0, {}, {}}; };
  StatisticsWait wait;
  wait.limit = std::chrono::milliseconds(200);
  wait.pollInterval = std::chrono::milliseconds(0);
  // Each serving of the window takes 50 ms of a clock of the test's own.
  const auto start = std::chrono::steady_clock::time_point{};
  auto clock = start;
  wait.now = [&] { return clock; };
  int served = 0;
  wait.serveEvents = [&] {
    ++served;
    clock += std::chrono::milliseconds(50);
  };
  EXPECT_EQ(ConversionFailure(wait), "end3");
  EXPECT_EQ(clock - start, std::chrono::milliseconds(200));
  EXPECT_EQ(served, 4);

  wait.limit = std::chrono::hours(1);
  // A page that has closed ends the wait at once, even with an hour left.
  wait.pageStillOpen = [] { return false; };
  EXPECT_EQ(ConversionFailure(wait), "end3");
}

// Filing writes IMPD15P1.BIN in DATA and a copy named IMPD15P1.bin in VORAN_SYS/FORECASTING, both
// holding the converted 2015 text.
TEST_F(ImpedanceFilesTest, FilingAndTheEndOfTheChain) {
  ASSERT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found);
  ConverterWrites(testing::MatchingStatistics());
  ASSERT_NO_THROW(ConvertAndCheck(session, processes, NoWait()));
  ASSERT_TRUE(FileConvertedImpedance(session));
  EXPECT_EQ(folder.Read(folder.Data("IMPD15P1.BIN")), "converted year 2015");
  EXPECT_EQ(folder.Read(folder.Path() / "VORAN_SYS" / "FORECASTING" / "IMPD15P1.bin"), "converted year 2015");

  EXPECT_EQ(AdvanceImpedanceChain(session), ChainStep::NextFile);
  // The advance moves to period index 2, whose pick-up brings in the 2020 file.
  EXPECT_EQ(session.currentPeriodIndex, 2);
  ASSERT_EQ(PickUpImpedanceFile(session).kind, PickUpOutcome::Kind::Found);
  ASSERT_NO_THROW(ConvertAndCheck(session, processes, NoWait()));
  ASSERT_TRUE(FileConvertedImpedance(session));
  EXPECT_EQ(folder.Read(folder.Data("IMPD20P1.BIN")), "converted year 2020");

  EXPECT_EQ(AdvanceImpedanceChain(session), ChainStep::Finished);
  // Advancing from the last period restores both base-year files.
  EXPECT_EQ(folder.Read(folder.Data("IMPD.TXT")), "base text");
  EXPECT_EQ(folder.Read(folder.Data("IMPD.BIN")), "base binary");
}

// With no IMPD.BIN, filing still reports success but writes no period file.
TEST_F(ImpedanceFilesTest, NothingIsFiledWithoutAConvertedFile) {
  std::filesystem::remove(folder.Data("IMPD.BIN"));
  EXPECT_TRUE(FileConvertedImpedance(session));
  EXPECT_FALSE(folder.Exists(folder.Data("IMPD15P1.BIN")));
}

}  // namespace
}  // namespace forecast::impedance
