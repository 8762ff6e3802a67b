/*
 * Runs the built model programs in scratch folders filled from a synthetic region and checks what
 * they leave behind. The failure test spoils one input per case, places stale files where the
 * outputs go and expects exit code 1, the given text in the error stream and no output at all. The
 * chain test converts the impedances with IMPD.exe, derives K-factors with ATRMODT.EXE for both
 * sides, then runs EMPALT, DRAMT and FCSTCNVT for two periods, copying each period's forecasts
 * over the base-year inputs and checking column totals of the text forecasts. A last test shows
 * how EMPALT's employment forecast depends on DRAM.CRD being beside its card.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "models/atrmod_program.h"
#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "models/impedance_statistics.h"
#include "models/impedance_text.h"
#include "models/k_factor_table.h"
#include "models/model_files.h"
#include "models/residual_file.h"
#include "platform/text_file.h"
#include "program_runner.h"
#include "scratch_folder.h"
#include "test_region.h"

namespace forecast::models {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::RunBuiltProgram;
using testing::ScratchFolder;
using testing::WriteBytes;

// Keeps the first half of the bytes, so a binary file or a card ends before the program has read
// all it needs.
void Truncate(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  WriteBytes(file, bytes.substr(0, bytes.size() / 2));
}

// The message is matched as a part of the error text, so a case may stop before a part that
// varies, such as the folder after "is missing in".
struct FailingRun {
  const char* program;
  std::function<void(const fs::path&)> spoil;
  const char* message;
  std::vector<const char*> outputs;  // none may be left, not even from an earlier run
};

TEST(ModelProgramsTest, BadInputFailsWithAMessageAndLeavesNoOutput) {
  const std::vector<FailingRun> cases = {
      {"EMPALT.EXE", [](const fs::path& f) { fs::remove(f / "DRMEMP.BIN"); }, "EMPALT: DRMEMP.BIN is missing in", {"EMPFCST.BIN", "EMPAL.OUT"}},
      {"EMPALT.EXE", [](const fs::path& f) { Truncate(f / "IMPD.BIN"); }, "EMPALT: IMPD.BIN is truncated", {"EMPFCST.BIN", "EMPAL.OUT"}},
      {"EMPALT.EXE", [](const fs::path& f) { fs::copy_file(f / "DRMEMP.BIN", f / "DRMDAT.BIN", fs::copy_options::overwrite_existing); },
       "EMPALT: DRMDAT.BIN holds zone employment data where zone households and land data are needed.", {"EMPFCST.BIN", "EMPAL.OUT"}},
      {"EMPALT.EXE", [](const fs::path& f) { WriteBytes(f / "EMPAL.CRD", ""); }, "EMPALT: EMPAL.CRD is empty.", {"EMPFCST.BIN", "EMPAL.OUT"}},
      {"DRAMT.EXE", [](const fs::path&) {}, "DRAMT: EMPFCST.BIN is missing in", {"DRMFCST.BIN", "DRAM.OUT"}},
      {"DRAMT.EXE", [](const fs::path& f) { fs::copy_file(f / "DRMEMP.BIN", f / "EMPFCST.BIN"); Truncate(f / "DRAM.CRD"); },
       "DRAMT: DRAM.CRD ends after line", {"DRMFCST.BIN", "DRAM.OUT"}},
      {"FCSTCNVT.EXE", [](const fs::path& f) { fs::copy_file(f / "DRMEMP.BIN", f / "EMPFCST.BIN"); }, "FCSTCNVT: DRMFCST.BIN is missing in",
       {"EMPFCST.TXT", "DRMFCST.TXT"}},
      {"ATRMODT.EXE", [](const fs::path&) {}, "ATRMODT: ATRMOD.CRD is missing in", {"ATRMOD.OUT"}},
      {"ATRMODT.EXE", [](const fs::path& f) { WriteOutputLines(f / "ATRMOD.CRD", testing::AtrmodCardLines(4, 1, 0, 2, 0.5, {1, 1})); },
       "ATRMODT: The residual file emprese1.bin of category 1 is missing", {"ATRMOD.OUT", "EKFAC.BIN"}},
      // Finite but absurd inputs are named rather than turned into inf or NaN.
      {"EMPALT.EXE",
       [](const fs::path& f) {
         // The loop removes EKFAC.BIN, so the cases that must get past the K-factors write a table
         // of ones sized to the employment table.
         EmploymentTable table = ReadEmploymentTable(f, "DRMEMP.BIN");
         table.jobs[1] = 2.2e303;
         WriteEmploymentTable(f / "DRMEMP.BIN", table);
         WriteKFactorTable(f / "EKFAC.BIN", KFactorTable::Ones(KFactorSide::Employment, table.ZoneCount(), table.categoryCount));
       },
       "EMPALT: DRMEMP.BIN holds 2.2e+303 (zone", {"EMPFCST.BIN", "EMPAL.OUT"}},
      {"EMPALT.EXE",
       [](const fs::path& f) {
         EmploymentTable table = ReadEmploymentTable(f, "DRMEMP.BIN");
         table.jobs[0] = 1e308;
         WriteEmploymentTable(f / "DRMEMP.BIN", table);
         WriteKFactorTable(f / "EKFAC.BIN", KFactorTable::Ones(KFactorSide::Employment, table.ZoneCount(), table.categoryCount));
       },
       "EMPALT: DRMEMP.BIN holds 1e+308", {"EMPFCST.BIN", "EMPAL.OUT"}},
      {"DRAMT.EXE",
       [](const fs::path& f) {
         // DRAMT reads the employment forecast, which no EMPALT run has written here, so a copy of
         // the base-year employment stands in for it and the run reaches the spoiled input.
         fs::copy_file(f / "DRMEMP.BIN", f / "EMPFCST.BIN");
         HouseholdTable table = ReadHouseholdTable(f, "DRMDAT.BIN");
         table.zones[0].households[0] = 9.5e302;
         WriteHouseholdTable(f / "DRMDAT.BIN", table);
       },
       "DRAMT: DRMDAT.BIN holds 9.5e+302 (zone", {"DRMFCST.BIN", "DRAM.OUT"}},
      {"DRAMT.EXE",
       [](const fs::path& f) {
         fs::copy_file(f / "DRMEMP.BIN", f / "EMPFCST.BIN");
         std::vector<std::string> lines = ReadInputLines(f, "DRAM.CRD");
         // Alpha of the first household category: the first line that starts
         // with a number of four decimals in 15 columns.
         for (std::string& line : lines) {
           // A line starting with nine spaces and "0." holds a four-decimal number in its first
           // fifteen columns; "1e308" padded to the same fifteen columns keeps every later field
           // in its place.
           if (line.size() > 15 && line.compare(0, 11, "         0.") == 0) {
             line.replace(0, 15, "          1e308");
             break;
           }
         }
         WriteOutputLines(f / "DRAM.CRD", lines);
       },
       "DRAMT: DRAM.CRD holds 1e+308 (line", {"DRMFCST.BIN", "DRAM.OUT"}},
      {"EMPALT.EXE",
       [](const fs::path& f) {
         ImpedanceMatrix matrix = ReadImpedanceMatrix(f, "IMPD.BIN");
         // With four zones, index 6 is row 1, column 2 counted from zero, which the message names
         // as from zone 2 to zone 3.
         matrix.values[6] = 3e300;
         WriteImpedanceMatrix(f / "IMPD.BIN", matrix);
         WriteKFactorTable(f / "EKFAC.BIN", KFactorTable::Ones(KFactorSide::Employment, 4, 2));
       },
       "EMPALT: IMPD.BIN holds 3e+300 (from zone 2 to zone 3)", {"EMPFCST.BIN", "EMPAL.OUT"}},
      {"DRAMT.EXE",
       [](const fs::path& f) {
         fs::copy_file(f / "DRMEMP.BIN", f / "EMPFCST.BIN");
         KFactorTable k = KFactorTable::Ones(KFactorSide::Households, 4, 2);
         // Category by category, index 5 with four zones is 1 × 4 + 1: zone 2 of category 2.
         k.factors[5] = 7e299;
         WriteKFactorTable(f / "DKFAC.BIN", k);
       },
       "DRAMT: DKFAC.BIN holds 7e+299 (zone 2, category 2)", {"DRMFCST.BIN", "DRAM.OUT"}},
      {"ATRMODT.EXE",
       [](const fs::path& f) {
         WriteOutputLines(f / "ATRMOD.CRD", testing::AtrmodCardLines(4, 1, 0, 1, 0.5, {1}));
         // The second line carries 1e300 in its second column, which the message names as the
         // observed value of zone 2.
         WriteOutputLines(f / "emprese1.bin", {"1 340 310 30 0.09", "2 1e300 1e-300 1e300 1"});
       },
       "ATRMODT: emprese1.bin holds 1e+300 (zone 2, observed)", {"ATRMOD.OUT", "EKFAC.BIN"}},
      {"FCSTCNVT.EXE",
       [](const fs::path& f) {
         EmploymentTable table = ReadEmploymentTable(f, "DRMEMP.BIN");
         table.jobs[3] = 1.5e308;
         // FCSTCNVT needs both forecasts, so the base-year household file is copied in as the
         // household forecast.
         WriteEmploymentTable(f / "EMPFCST.BIN", table);
         fs::copy_file(f / "DRMDAT.BIN", f / "DRMFCST.BIN");
       },
       "FCSTCNVT: EMPFCST.BIN holds 1.5e+308 (zone", {"EMPFCST.TXT", "DRMFCST.TXT"}},
      {"IMPD.exe",
       [](const fs::path& f) {
         // Four impedances make a 2 by 2 matrix, and the second line is row 1, column 2, from zone
         // 1 to zone 2.
         WriteOutputLines(f / "IMPD.TXT", {"         1      4.40", "         2    1e+305", "         3      4.40", "         4      4.40"});
       },
       "IMPD: IMPD.TXT holds 1e+305 (from zone 1 to zone 2)", {"IMPD.BIN", "impsetout.txt"}},
      // A header count beyond the limits is refused before the file is read.
      {"FCSTCNVT.EXE",
       [](const fs::path& f) {
         std::string bytes = ReadBytes(f / "DRMEMP.BIN");
         // Four header bytes at offset 12 are set to all ones; read as an unsigned count they give
         // the 4294967295 of the message.
         bytes.replace(12, 4, "\xff\xff\xff\xff");
         WriteBytes(f / "EMPFCST.BIN", bytes);
         fs::copy_file(f / "DRMDAT.BIN", f / "DRMFCST.BIN");
       },
       "FCSTCNVT: EMPFCST.BIN gives an impossible zone count of 4294967295.", {"EMPFCST.TXT", "DRMFCST.TXT"}},
      {"DRAMT.EXE",
       [](const fs::path& f) {
         fs::copy_file(f / "DRMEMP.BIN", f / "EMPFCST.BIN");
         std::string bytes = ReadBytes(f / "DRMDAT.BIN");
         // Changing this one header byte makes the file's category count impossible, and DRAMT is
         // expected to refuse it.
         bytes[16] = 9;
         WriteBytes(f / "DRMDAT.BIN", bytes);
       },
       "DRAMT: DRMDAT.BIN gives an impossible category count.", {"DRMFCST.BIN", "DRAM.OUT"}},
      {"EMPALT.EXE",
       [](const fs::path& f) {
         WriteKFactorTable(f / "EKFAC.BIN", KFactorTable::Ones(KFactorSide::Employment, 4, 2));
         // The table of ones is written first, so only its zone count is wrong.
         std::string bytes = ReadBytes(f / "EKFAC.BIN");
         bytes.replace(12, 4, std::string("\x21\x4e\x00\x00", 4));  // 20001
         WriteBytes(f / "EKFAC.BIN", bytes);
       },
       "EMPALT: EKFAC.BIN gives an impossible zone count of 20001.", {"EMPFCST.BIN", "EMPAL.OUT"}},
      {"IMPD.exe", [](const fs::path&) {}, "IMPD: IMPD.TXT is missing in", {"IMPD.BIN", "impsetout.txt"}},
      {"IMPD.exe", [](const fs::path& f) { WriteOutputLines(f / "IMPD.TXT", {"         1      4.40", "         2      4.40"}); },
       "IMPD: IMPD.TXT holds 2 impedances", {"IMPD.BIN", "impsetout.txt"}},
  };
  for (const FailingRun& c : cases) {
    ScratchFolder folder;
    // Each case starts from a fresh folder: four zones with two employment and two household
    // categories.
    testing::WriteRunFolder(folder.Path(), testing::SyntheticRegion(4, 2, 2, 1));
    fs::remove(folder / "EKFAC.BIN");  // ATRMODT must not leave an earlier one either
    c.spoil(folder.Path());
    // The stale outputs are written after the spoiling, so each program has to remove them, not
    // just avoid writing them.
    for (const char* output : c.outputs) WriteBytes(folder / output, "left by an earlier run");
    const testing::ProgramRun run = RunBuiltProgram(c.program, folder.Path());
    EXPECT_EQ(run.exitCode, 1) << c.program << " " << c.message;
    EXPECT_NE(run.errorText.find(c.message), std::string::npos) << c.program << ": " << run.errorText;
    for (const char* output : c.outputs) EXPECT_FALSE(fs::exists(folder / output)) << c.program << " left " << output;
  }
}

// Sums of a comma-separated forecast file's columns.
std::vector<double> ColumnSums(const fs::path& file) {
  std::vector<double> sums;
  for (const std::string& line : platform::SplitTextLines(ReadBytes(file))) {
    size_t column = 0;
    size_t start = 0;
    while (start <= line.size()) {
      // find gives npos for the last field; clamping to the line's end takes that field whole.
      const size_t comma = std::min(line.find(',', start), line.size());
      if (sums.size() <= column) sums.push_back(0);
      sums[column++] += std::stod(line.substr(start, comma - start));
      // After the last field start passes the line's end, which ends the loop.
      start = comma + 1;
    }
  }
  return sums;
}

TEST(ModelProgramsTest, TwoPeriodsRunThroughAllProgramsAndChain) {
  ScratchFolder folder;
  // Nine zones with three employment and four household categories, as the loops below use.
  testing::TestRegion region = testing::SyntheticRegion(9, 3, 4, 7);
  testing::WriteRunFolder(folder.Path(), region);
  // The impedances and K-factors come from the converter and the attractiveness modification.
  WriteOutputLines(folder / "IMPD.TXT", ImpedanceTextLines(region.impedance));
  ASSERT_EQ(RunBuiltProgram("IMPD.exe", folder.Path()).exitCode, 0);
  // The report IMPD.exe writes must match, line for line, what ImpedanceStatisticsLines gives for
  // the same matrix.
  EXPECT_EQ(platform::SplitTextLines(ReadBytes(folder / "impsetout.txt")), ImpedanceStatisticsLines(region.impedance));
  // Side 0 is employment with three categories and side 1 households with four; each side gets one
  // residual file per category and its own ATRMODT run.
  for (int side = 0; side <= 1; ++side) {
    const int categories = side == 0 ? 3 : 4;
    for (int k = 1; k <= categories; ++k) {
      std::vector<ResidualRow> rows;
      for (int z = 1; z <= 9; ++z) rows.push_back({z, 100.0 + z, 100.0 + 3 * k});
      WriteOutputLines(folder / ResidualFileName(static_cast<KFactorSide>(side), k), ResidualLines(rows));
    }
    WriteOutputLines(folder / "ATRMOD.CRD", testing::AtrmodCardLines(9, 1, side, categories, 0.5, {1, 1, 1, 1}));
    const testing::ProgramRun run = RunBuiltProgram("ATRMODT.EXE", folder.Path());
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
  }

  for (int period = 1; period <= 2; ++period) {
    // The second period moves the years on, raises the job projections by 4 % and the population
    // by 3 %, and fixes zone 5, category 2 at exactly 777 jobs.
    if (period == 2) {
      region.startYear = 2005;
      region.endYear = 2010;
      for (double& jobs : region.projections) jobs *= 1.04;
      region.projectedPopulation *= 1.03;
      region.employmentConstraints = {{ConstraintKind::Exact, 5, 2, 777, 0}};
      WriteOutputLines(folder / "EMPAL.CRD", testing::EmpalCardLines(region));
      WriteOutputLines(folder / "DRAM.CRD", testing::DramCardLines(region));
      // The first period's forecasts become the second period's base year, replacing the earlier
      // inputs.
      fs::copy_file(folder / "EMPFCST.BIN", folder / "DRMEMP.BIN", fs::copy_options::overwrite_existing);
      fs::copy_file(folder / "DRMFCST.BIN", folder / "DRMDAT.BIN", fs::copy_options::overwrite_existing);
    }
    for (const char* program : {"EMPALT.EXE", "DRAMT.EXE", "FCSTCNVT.EXE"}) {
      const testing::ProgramRun run = RunBuiltProgram(program, folder.Path());
      ASSERT_EQ(run.exitCode, 0) << program << " period " << period << ": " << run.errorText;
    }
    EXPECT_GT(fs::file_size(folder / "EMPAL.OUT"), 0u);
    EXPECT_GT(fs::file_size(folder / "DRAM.OUT"), 0u);
    const EmploymentTable employment = ReadEmploymentTable(folder.Path(), "EMPFCST.BIN");
    const HouseholdTable households = ReadHouseholdTable(folder.Path(), "DRMFCST.BIN");
    EXPECT_EQ(employment.year, region.endYear);
    EXPECT_EQ(households.year, region.endYear);

    const std::vector<double> jobs = ColumnSums(folder / "EMPFCST.TXT");
    // Columns 1 to 3 hold the employment categories, whose totals must meet the projections, and
    // column 9 their sum.
    ASSERT_EQ(jobs.size(), 10u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(jobs[static_cast<size_t>(k + 1)], region.projections[static_cast<size_t>(k)], 0.01);
    EXPECT_NEAR(jobs[9], jobs[1] + jobs[2] + jobs[3], 0.01);
    const std::vector<double> homes = ColumnSums(folder / "DRMFCST.TXT");
    ASSERT_EQ(homes.size(), 22u);
    // Column 10 of the household forecast totals to the projected population and column 9 to the
    // four household categories.
    EXPECT_NEAR(homes[10], region.projectedPopulation, 0.01);
    EXPECT_NEAR(homes[9], homes[1] + homes[2] + homes[3] + homes[4], 0.01);
    EXPECT_NEAR(homes[14], homes[15] + homes[19], 0.01);                                // total = unusable + usable
    EXPECT_NEAR(homes[19], homes[16] + homes[17] + homes[18] + homes[20] + homes[21], 0.01);  // usable
  }
  // Indices count from zero, so Jobs(4, 1) is zone 5, category 2, held at the constraint's 777.
  EXPECT_DOUBLE_EQ(ReadEmploymentTable(folder.Path(), "EMPFCST.BIN").Jobs(4, 1), 777);
  const std::string report = ReadBytes(folder / "EMPAL.OUT");
  EXPECT_NE(report.find("exact value"), std::string::npos);
  // The report must name the exact constraint and use CR LF line ends.
  EXPECT_NE(report.find("\r\n"), std::string::npos);
}

TEST(ModelProgramsTest, EmpaltLocatesTheDramCardsBasicGroupNearTheJobs) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    const char* line;  // in EMPAL.OUT
  };
  const std::vector<Case> cases = {
      {"the card beside it", [](const fs::path&) {}, "Basic employment (the DRAM card's first group) locates near the region's jobs"},
      {"no DRAM card", [](const fs::path& f) { fs::remove(f / "DRAM.CRD"); }, "DRAM.CRD is not beside the card"},
      {"a DRAM card it cannot read", [](const fs::path& f) { Truncate(f / "DRAM.CRD"); }, "The employment groups could not be read: DRAM.CRD"},
  };
  std::vector<std::string> forecasts;
  for (const Case& c : cases) {
    ScratchFolder folder;
    // Every case starts from the same region, so the forecasts differ only by what happened to
    // DRAM.CRD.
    testing::WriteRunFolder(folder.Path(), testing::SyntheticRegion(9, 3, 4, 7));
    c.change(folder.Path());
    const testing::ProgramRun run = RunBuiltProgram("EMPALT.EXE", folder.Path());
    ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.errorText;
    EXPECT_NE(ReadBytes(folder / "EMPAL.OUT").find(c.line), std::string::npos) << c.what;
    // The binary forecasts are kept whole so the cases can be compared byte for byte.
    forecasts.push_back(ReadBytes(folder / "EMPFCST.BIN"));
  }
  // Without the groups every category follows the households: another forecast, the same whichever way the groups went missing.
  EXPECT_NE(forecasts[0], forecasts[1]);
  EXPECT_EQ(forecasts[1], forecasts[2]);
}

}  // namespace
}  // namespace forecast::models
