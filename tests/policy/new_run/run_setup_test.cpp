/*
 * Checks the steps of setting up a new run or a rerun on a started demo region. These are: adding
 * the run's row, copying base model files, naming archive folders, moving outputs, which change
 * boxes are enabled and valid, where ConfirmChanges leads for each choice of boxes, and how period
 * counts and forecast years are set. SetUp starts the session from the region. Fake per-period
 * outputs are named from the session's run codes and forecast years, so setup steps that delete,
 * move or archive them can be seen on disk. The FakeApp records messages and the programs or
 * documents a step would open, so hand-offs are checked without launching anything.
 */
#include "session/handoff_files.h"
#include "session/startup.h"
#include "impedance/impedance_files.h"
#include "inputs/data_file_catalogue.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "policy/new_run/new_run.h"
#include "policy/new_run/run_archive.h"
#include "policy/new_run/run_changes.h"
#include "policy/new_run/time_periods.h"
#include "support/failure_text.h"
#include "support/fakes.h"
#include "support/region_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace forecast::policy {
namespace {

namespace files = inputs::files;

// Reads the whole file as bytes.
std::string Content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The demo region, started, with the baseline's outputs of every period on disk.
class RunSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT stops the test at once when startup throws, since every test needs a started session.
    ASSERT_NO_THROW(RunStartup(session(), region.Path()));
  }
  SessionState& session() { return app.session; }
  platform::QueryResult Table(const std::string& name) { return session().inputDatabase->ReadTable(name); }
  platform::QueryResult RunTable() {
    return session().inputDatabase->Query("SELECT ID, run_type, run_type_desc, run_type_num_fcst_yrs, yn_current_run "
                                           "FROM runtype ORDER BY ID");
  }
  // The path depends on the run's forecast year for period p and on the run's code, so each run
  // and period gets its own file of each kind.
  std::filesystem::path Output(const inputs::PerPeriodFile& file, int run, int p) {
    return inputs::PerPeriodPath(region.Path(), file, session().ForecastYear(run, p),
                                 session().runTypeCodes[static_cast<size_t>(run)]);
  }
  // Two files per period. Their contents name the kind and the period, so moved copies can be
  // matched to their originals.
  void WriteOutputs(int run) {
    for (int p = 1; p <= session().PeriodCount(run); ++p) {
      Write(Output(files::kPeriodEmpalOut, run, p), "empal " + std::to_string(p));
      Write(Output(files::kPeriodDramOut, run, p), "dram " + std::to_string(p));
    }
  }
  void AddRun(const std::string& code) {
    AddNewRun(session(), code, "Policy " + code);
  }

  testing::DemoRegionFolder region;
  testing::FakeApp app;
};

// The new run takes ID 2, copies the baseline's period count, and becomes the only current run:
// the baseline loses its current flag.
TEST_F(RunSetupTest, ANewRunIsAppendedAsTheOnlyCurrentRunWithTheBaselinesPeriods) {
  AddRun("ABC");
  const auto rows = RunTable().rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0].ToInteger(), 2);
  EXPECT_EQ(rows[1][1].ToText(), "ABC");
  EXPECT_EQ(rows[1][2].ToText(), "Policy ABC");
  EXPECT_EQ(rows[1][3].ToInteger(), session().runTypePeriodCounts[1]);
  EXPECT_FALSE(rows[0][4].ToBool());
  EXPECT_TRUE(rows[1][4].ToBool());
  EXPECT_EQ(session().runTypeCount, 2);
  EXPECT_EQ(session().currentRunIndex, 2);
  EXPECT_EQ(session().CurrentRunCode(), "ABC");
  EXPECT_FALSE(session().runTypeIsCurrent[1]);
}

TEST_F(RunSetupTest, AHundredAndFirstRunIsRefusedWithTheTableUnchanged) {
  for (int i = 2; i <= kMaxRuns; ++i) {
    // Rows are inserted straight into the table until it holds kMaxRuns runs, so the limit is
    // tested against the table itself.
    session().inputDatabase->Execute("INSERT INTO runtype VALUES (?, ?, 'd', 6, 0)", {platform::Value(i), platform::Value("R" + std::to_string(i))});
  }
  const auto before = RunTable().rows;
  EXPECT_EQ(testing::FailureText([&] { AddNewRun(session(), "NEW", "one too many"); }), kTooManyRunsMessage);
  const auto after = RunTable().rows;
  ASSERT_EQ(after.size(), before.size());
  // The baseline is still current, so the refusal changed no row.
  EXPECT_TRUE(after[0][4].ToBool());
}

TEST_F(RunSetupTest, BaseModelFilesAreCopiedWhereTheyExistAndAnEmptyOneStopsTheStep) {
  const auto source = inputs::FilePath(region.Path(), files::kCalibDrmEmp);
  Write(source, "calibrated");
  // Each calibrated file that exists is copied over its model file.
  EXPECT_NO_THROW(CopyBaseModelFiles(region.Path()));
  EXPECT_EQ(Content(inputs::FilePath(region.Path(), files::kDrmEmp)), "calibrated");
  Write(inputs::FilePath(region.Path(), files::kCalibDrmDat), "");
  platform::RecordingMessages messages;
  // An empty source makes the copy fail. ShowingFailure returns false and shows the restart
  // message once, under the program's title.
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { CopyBaseModelFiles(region.Path()); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kRestartMessage);
  EXPECT_EQ(messages.shown[0].title, "VORAN");
}

// Names with a blank, a hyphen or path characters are refused. Existing folders are matched
// regardless of case, including the region's own system folder. Only old_2 passes.
TEST_F(RunSetupTest, ArchiveNamesAreCheckedBeforeTheFolderIsMade) {
  struct Case {
    std::string name;
    std::string message;
  };
  std::filesystem::create_directory(region.Path() / "old1");
  for (const Case& c : {Case{"", kNoArchiveNameMessage}, Case{"old 2", kArchiveKeyMessage},
                        Case{"old-2", kArchiveKeyMessage}, Case{"../x", kArchiveKeyMessage},
                        Case{"old1", kArchiveUsedMessage}, Case{"OLD1", kArchiveUsedMessage},
                        Case{"VORAN_SYS", kArchiveUsedMessage}, Case{"old_2", ""}}) {
    std::filesystem::path made;
    EXPECT_EQ(testing::FailureText([&] { made = CreateArchiveFolder(region.Path(), c.name); }), c.message) << c.name;
    // A refused name returns an empty path, and a folder is made only when the name passes.
    EXPECT_EQ(made.empty(), !c.message.empty()) << c.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(region.Path() / "old_2"));
}

TEST_F(RunSetupTest, MovingOutputsCopiesAndChecksEveryFileBeforeDeletingAny) {
  WriteOutputs(1);
  // A per-period file of another kind, which the move must not touch.
  const std::filesystem::path other = Output(files::kPeriodEmpForecastText, 1, 1);
  Write(other, "kept");
  const std::filesystem::path folder = CreateArchiveFolder(region.Path(), "old1");
  ASSERT_NO_THROW(MoveRunOutputs(session(), 1, folder));
  for (int p = 1; p <= session().PeriodCount(1); ++p) {
    for (const auto& file : {files::kPeriodEmpalOut, files::kPeriodDramOut}) {
      const auto original = Output(file, 1, p);
      EXPECT_FALSE(std::filesystem::exists(original)) << original;
      // The moved copy keeps the original's file name inside the archive folder.
      EXPECT_EQ(Content(folder / original.filename()), (file.prefix == "EMPAL" ? "empal " : "dram ") + std::to_string(p));
    }
  }
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(RunSetupTest, AFailedCopyDeletesNothingAndNamesTheFile) {
  WriteOutputs(1);
  // A file where the folder should be: nothing can be copied into it.
  const std::filesystem::path notAFolder = region.Path() / "old1";
  Write(notAFolder, "");
  // The target is a file, so every copy into it fails.
  const std::string message = testing::FailureText([&] { MoveRunOutputs(session(), 1, notAFolder); });
  // The message names the first file that could not be copied.
  EXPECT_NE(message.find(Output(files::kPeriodEmpalOut, 1, 1).filename().string()), std::string::npos) << message;
  // Every DRAM output is still in place, so nothing was deleted after the failed copy.
  for (int p = 1; p <= session().PeriodCount(1); ++p) EXPECT_TRUE(std::filesystem::exists(Output(files::kPeriodDramOut, 1, p)));
}

TEST_F(RunSetupTest, WhichBoxesMayBeCheckedDependsOnTheRunAndTheChoice) {
  const auto Enabled = [&](const std::string& expected) {
    std::string shown;
    const ChangeBoxes boxes = EnabledChangeBoxes(session());
    // Enabled boxes are written as a string of their indexes, e.g. "0145" when boxes 0, 1, 4 and 5
    // may be checked.
    for (size_t i = 0; i < boxes.size(); ++i) if (boxes[i]) shown += std::to_string(i);
    EXPECT_EQ(shown, expected);
  };
  session().rerunChosen = true;
  Enabled("012345");  // the baseline
  AddRun("ABC");
  Enabled("0145");  // a rerun of a policy run
  session().rerunChosen = false;
  session().newRunChosen = true;
  Enabled("014");  // a new run
}

TEST_F(RunSetupTest, TheCheckedBoxesAreTestedBeforeTheConfirmation) {
  struct Case {
    ChangeBoxes checked;
    std::string message;
  };
  // No box checked gives kNoBoxMessage, and the first box checked together with another gives
  // kNoChangeAndOtherMessage. The other two choices pass.
  for (const Case& c : {Case{{}, kNoBoxMessage}, Case{{false, false, false, false, true, false}, ""},
                        Case{{true, false, false, false, true, false}, kNoChangeAndOtherMessage},
                        Case{{true, true, false, false, false, true}, ""}}) {
    EXPECT_EQ(testing::FailureText([&] { CheckChangeBoxes(c.checked); }), c.message);
  }
}

ChangeBoxes Boxes(std::initializer_list<int> checked) {
  ChangeBoxes boxes{};
  for (int i : checked) boxes[static_cast<size_t>(i)] = true;
  return boxes;
}

TEST_F(RunSetupTest, NoChangeLeadsBackWithoutTouchingAnything) {
  AddRun("ABC");
  // Choosing no change goes back to the what-next step and creates no projections table.
  EXPECT_EQ(ConfirmChanges(app.services, Boxes({kNoChangeBox})), ChangeNext::WhatNext);
  EXPECT_FALSE(session().inputDatabase->TableExists("Projections_ABC"));
}

TEST_F(RunSetupTest, TheFirstConfirmationMakesTheRunsProjectionsAsACopy) {
  AddRun("ABC");
  const platform::Database* before = session().inputDatabase.get();
  EXPECT_EQ(ConfirmChanges(app.services, Boxes({kProjectionsBox})), ChangeNext::TimePeriodsNoBack);
  ASSERT_TRUE(session().inputDatabase->TableExists("Projections_ABC"));
  // The database is reopened after the table is made, so it is a different object.
  EXPECT_NE(session().inputDatabase.get(), before);  // reopened, so the open tables see it
  const auto copy = Table("Projections_ABC");
  const auto master = Table("Projections");
  EXPECT_EQ(copy.columns, master.columns);
  ASSERT_EQ(copy.rows.size(), master.rows.size());
  for (size_t r = 0; r < copy.rows.size(); ++r) {
    for (size_t c = 0; c < copy.columns.size(); ++c) EXPECT_EQ(copy.rows[r][c].ToText(), master.rows[r][c].ToText());
  }
  // An existing table is kept as it is.
  session().inputDatabase->Execute("UPDATE \"Projections_ABC\" SET F2 = 'edited'");
  // A second confirmation leaves the edited cell in place instead of copying the master again.
  ConfirmChanges(app.services, Boxes({kProjectionsBox}));
  EXPECT_EQ(Table("Projections_ABC").rows[2][1].ToText(), "edited");
}

TEST_F(RunSetupTest, TheConfirmedBoxesLeadOnByTheTableOfChoices) {
  const auto original = impedance::BackupImpedanceText(region.Path());
  const auto working = impedance::WorkingImpedanceText(region.Path());
  struct Case {
    ChangeBoxes checked;
    ChangeNext next;
    bool impedanceRestored;
    bool outputsDeleted;
  };
  for (const Case& c : {Case{Boxes({kProjectionsBox, kImpedanceBox}), ChangeNext::TimePeriods, true, false},
                        Case{Boxes({kImpedanceBox}), ChangeNext::ImpedanceFiles, true, false},
                        Case{Boxes({kProjectionsBox}), ChangeNext::TimePeriodsNoBack, false, false},
                        // Already-made changes win over the projections box.
                        Case{Boxes({kProjectionsBox, kAlreadyChangedBox}), ChangeNext::PolicyInputs, false, true}}) {
    // Outputs and impedance text are written again for each case, since an earlier case may have
    // deleted or restored them.
    WriteOutputs(1);
    Write(original, "base year");
    Write(working, "forecast year");
    EXPECT_EQ(ConfirmChanges(app.services, c.checked), c.next);
    // The working impedance file is restored from the backup only when the impedance box is
    // checked.
    EXPECT_EQ(Content(working), c.impedanceRestored ? "base year" : "forecast year");
    EXPECT_EQ(std::filesystem::exists(Output(files::kPeriodEmpalOut, 1, 1)), !c.outputsDeleted);
  }
  // None of these choices shows a message.
  EXPECT_TRUE(app.messages.shown.empty());
}

TEST_F(RunSetupTest, ZonalDataHandsOverToTheWorkbookOrSaysItIsNotAvailable) {
  WriteOutputs(1);
  // Without the workbook the step stays and says so, but it has already written the progress and
  // calibration flag files and deleted the baseline outputs.
  EXPECT_EQ(ConfirmChanges(app.services, Boxes({kZonalDataBox})), ChangeNext::Stay);
  ASSERT_EQ(app.messages.shown.size(), 1u);
  EXPECT_EQ(app.messages.shown[0].text, kDataprepMissingMessage);
  EXPECT_EQ(region.ReadLines("VORAN_SYS\\progress2.txt"), std::vector<std::string>{"p4_28"});
  EXPECT_EQ(region.ReadLines("VORAN_SYS\\CALIB_FLAG.txt"), std::vector<std::string>{"Calib Flag: Rerun"});
  EXPECT_FALSE(std::filesystem::exists(Output(files::kPeriodEmpalOut, 1, 1)));

  app.processes.documentsOpen = true;
  // When documents can be opened, the workbook is opened and the program ends.
  EXPECT_EQ(ConfirmChanges(app.services, Boxes({kZonalDataBox})), ChangeNext::ProgramEnds);
  ASSERT_FALSE(app.processes.documents.empty());
  EXPECT_EQ(app.processes.documents.back().filename(), "7702-1_DATAPREP_v.1.xls");
}

TEST_F(RunSetupTest, BaseYearImpedanceHandsOverToTheInputProgramOrSaysItCannot) {
  const auto calibration = region.File("VORAN_SYS\\CALIB\\ecalib1.out");
  Write(calibration, "old");
  // The calibration output is deleted and two messages are shown: a notice, then one saying the
  // input program is missing.
  EXPECT_EQ(ConfirmChanges(app.services, Boxes({kBaseImpedanceBox})), ChangeNext::Stay);
  ASSERT_EQ(app.messages.shown.size(), 2u);
  EXPECT_EQ(app.messages.shown[0].text, kNewImpdMessage);
  EXPECT_EQ(app.messages.shown[1].text, kZantMissingMessage);
  EXPECT_EQ(region.ReadLines("VORAN_SYS\\progress2.txt"), std::vector<std::string>{"p5_29"});
  EXPECT_FALSE(std::filesystem::exists(calibration));
  app.processes.siblingsStart = true;
  // When a sibling program can be started, it is started and this program ends.
  EXPECT_EQ(ConfirmChanges(app.services, Boxes({kBaseImpedanceBox})), ChangeNext::ProgramEnds);
  EXPECT_EQ(app.processes.siblings.back(), "voran_zant.exe");
}

TEST_F(RunSetupTest, ARerunOfTheBaselineArchivesItsOutputsAndKeepsItsProjections) {
  WriteOutputs(1);
  const auto projections = Table("Projections_BL").rows;
  session().rerunChosen = true;
  const std::filesystem::path folder = CreateArchiveFolder(region.Path(), "old1");
  session().archiveFolderName = "old1";
  EXPECT_EQ(ConfirmChanges(app.services, Boxes({kProjectionsBox})), ChangeNext::TimePeriodsNoBack);
  // The archive holds the two moved files of each period, and the originals are gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2 * session().PeriodCount(1));
  EXPECT_FALSE(std::filesystem::exists(Output(files::kPeriodDramOut, 1, 6)));
  // The baseline's projections keep the same number of rows.
  EXPECT_EQ(Table("Projections_BL").rows.size(), projections.size());
  // The archive folder now exists, so its name counts as used.
  EXPECT_EQ(testing::FailureText([&] { CreateArchiveFolder(region.Path(), "old1"); }), kArchiveUsedMessage);
}

TEST_F(RunSetupTest, TheTimePeriodsShowAsSixCharacterFields) {
  session().currentRunIndex = 1;
  session().runTypePeriodCounts[1] = 4;
  for (int p = 1; p <= 4; ++p) session().forecastYears[1][static_cast<size_t>(p)] = static_cast<std::int16_t>(2000 + 5 * p);
  // Each year is padded to six characters: "2005" followed by two blanks.
  EXPECT_EQ(TimePeriodsCaption(session()), "2005  2010  2015  2020  ");
}

TEST(PeriodCountTest, TheBoxEnablesContinueOnlyForANumberUpToTheRunsCount) {
  struct Case {
    std::string text;
    bool enabled;
    std::string typedMessage;
    std::string continueMessage;
  };
  // An empty box disables Continue with no message while typing, and names the problem only on
  // Continue. "0" leaves Continue enabled but is refused on Continue. A number too large for any
  // integer is refused like any count above 4.
  for (const Case& c : {Case{"", false, "", kNoPeriodsTypedMessage}, Case{"3", true, "", ""}, Case{"4", true, "", ""},
                        Case{"5", false, kMorePeriodsMessage, kMorePeriodsMessage},
                        Case{"99999999999999999999", false, kMorePeriodsMessage, kMorePeriodsMessage},
                        Case{"0", true, "", kZeroPeriodsMessage}}) {
    const TypedPeriodCount typed = CheckTypedPeriodCount(c.text, 4);
    EXPECT_EQ(typed.continueEnabled, c.enabled) << c.text;
    EXPECT_EQ(typed.message, c.typedMessage) << c.text;
    platform::RecordingMessages messages;
    platform::ShowingFailure(messages, [&] { PeriodCountToUse(c.text, 4); });
    EXPECT_EQ(messages.shown.empty() ? "" : messages.shown[0].text, c.continueMessage) << c.text;
  }
}

TEST_F(RunSetupTest, FewerPeriodsCutTheRunsRowAndTableTogether) {
  AddRun("ABC");
  ASSERT_NO_THROW(EnsureRunProjectionsTable(session(), 2));
  // A row beyond the periods, which the cut must also remove.
  session().inputDatabase->Execute("INSERT INTO \"Projections_ABC\" (F1) VALUES ('2055')");  // a surplus row
  SetRunPeriodCount(session(), 3);
  const auto table = Table("Projections_ABC");
  // Five rows remain: the first two rows hold no period, and rows p + 1 (zero-based) hold periods
  // 1 to 3.
  ASSERT_EQ(table.rows.size(), 5u);
  EXPECT_EQ(RunTable().rows[1][3].ToInteger(), 3);
  EXPECT_EQ(session().runTypePeriodCounts[2], 3);
  // The session's years are taken from the first column of those rows, e.g. period 1 from row 2.
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(session().ForecastYear(2, p), table.rows[static_cast<size_t>(p + 1)][0].ToInteger());
  // The baseline and the master are untouched.
  EXPECT_EQ(Table("Projections_BL").rows.size(), Table("Projections").rows.size());
  EXPECT_EQ(RunTable().rows[0][3].ToInteger(), session().runTypePeriodCounts[1]);
}

TEST_F(RunSetupTest, ARunsYearsAreThoseOfItsOwnProjectionsTable) {
  AddRun("ABC");
  ASSERT_NO_THROW(EnsureRunProjectionsTable(session(), 2));
  session().inputDatabase->Execute("UPDATE \"Projections_ABC\" SET F1 = '2007' WHERE F1 = '2005'");
  // Reads years from the run's own table, so run 2 gets 2007 while the baseline keeps 2005.
  ReadRunForecastYears(session(), 2);
  EXPECT_EQ(session().ForecastYear(2, 1), 2007);
  EXPECT_EQ(session().ForecastYear(1, 1), 2005);
  // A run without a table keeps the years it has.
  AddRun("XYZ");
  const auto before = session().forecastYears[3];
  // A run with no table of its own keeps the years it already had.
  ReadRunForecastYears(session(), 3);
  EXPECT_EQ(session().forecastYears[3], before);
}

TEST_F(RunSetupTest, AFailedPeriodChangeLeavesTheRunTableAsItWas) {
  AddRun("ABC");  // no projections table yet: the change cannot be made
  const std::string error = testing::FailureText([&] { SetRunPeriodCount(session(), 2); });
  // The failure names the missing table, and neither the run's row nor the session's count
  // changes.
  EXPECT_NE(error.find("Projections_ABC"), std::string::npos) << error;
  EXPECT_EQ(RunTable().rows[1][3].ToInteger(), session().runTypePeriodCounts[1]);
  EXPECT_EQ(session().runTypePeriodCounts[2], session().runTypePeriodCounts[1]);
}

}  // namespace
}  // namespace forecast::policy
