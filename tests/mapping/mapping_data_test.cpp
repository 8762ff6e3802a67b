#include "mapping/mapping_data.h"
#include "mapping/csv_conversion.h"
#include "mapping_region.h"
#include "platform/database.h"
#include "platform/text_file.h"

#include <gtest/gtest.h>

namespace forecast::mapping {
namespace {

using testing::MappingRegion;

MappingSettings Settings(const MappingRegion& region) {
  MappingSettings settings;
  LoadSettingsVars(region.Path(), &settings);
  return settings;
}

TEST(MappingRuns, OnlyRunsWithCompleteResultsInRuntypeOrder) {
  MappingRegion region;
  region.WriteResults("BL", 6);
  region.SetRun("P", 2);
  region.WriteResults("P", 2, true);  // names matched without regard to case
  region.SetRun("Q", 0);
  region.WriteResults("Q", 2);
  region.SetRun("R", 2);              // no result database
  region.SetRun("S", 3);
  region.WriteResults("S", 3);
  {
    const auto db = platform::Database::Open(region.SysFile("S_FORCST_OUT.mdb"));
    db->Execute("DELETE FROM " + platform::Database::QuoteIdentifier("EMP_" + std::to_string(region.Years()[1]) + "_S") +
                " WHERE Zone = 3");
  }
  region.SetRun("T", 3);
  region.WriteResults("T", 2);  // lacks the tables of its third year
  region.SetRun("U", 9);        // more periods than the projections hold
  region.WriteResults("U", 6);

  const MappingSettings settings = Settings(region);
  platform::RecordingMessages messages;
  std::vector<MappingRun> runs;
  LoadPoliciesFromDB(region.Path(), settings, &runs);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].code, "BL");
  EXPECT_EQ(runs[1].code, "P");
  EXPECT_EQ(runs[1].description, "Run P");
  // The base year is the region's current data year, not the Projections heading row.
  std::vector<int> years = {2000};
  years.insert(years.end(), region.Years().begin(), region.Years().end());
  EXPECT_EQ(runs[0].years, years);
  EXPECT_EQ(runs[1].years, (std::vector<int>{2000, region.Years()[0], region.Years()[1]}));
}

TEST(MappingRuns, ValuesOfTheBaseYearAndOfEveryRunAreNamedByTheRule) {
  MappingRegion region;
  region.WriteResults("BL", 6);
  region.SetRun("P", 2);
  region.WriteResults("P", 2, true);
  const MappingSettings settings = Settings(region);
  platform::RecordingMessages messages;
  std::vector<MappingRun> runs;
  LoadPoliciesFromDB(region.Path(), settings, &runs);
  ConvertVoranFilesToCSV(region.Path(), CsvConversion::GisPrintFiles);
  ZoneVariables variables;
  ReadDBs(region.Path(), settings, runs, &variables, messages);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(variables.ZoneCount(), static_cast<size_t>(MappingRegion::kZones));

  // Base year: the GIS tables, zone in column 1, then one value per code.
  const auto emp = *platform::ReadTextLines(region.SysFile("GIS_emp.csv"));
  const auto lu = *platform::ReadTextLines(region.SysFile("GIS_lu.csv"));
  const auto cells = [](const std::string& line) { return platform::Split(line, ','); };
  EXPECT_EQ(variables.Get(3, "TOT_EMP2000"), std::stod(cells(emp[3])[5]));
  EXPECT_EQ(variables.Get(3, "Retail2000"), std::stod(cells(emp[3])[2]));
  // Usable land of the base year: residential, commercial, basic, streets and vacant land,
  // the same quantity as the result tables' Usable, not residential land alone.
  double usable = 0;
  for (size_t k = 1; k <= 5; ++k) usable += std::stod(cells(lu[3])[k]);
  EXPECT_GT(usable, std::stod(cells(lu[3])[1]));
  EXPECT_DOUBLE_EQ(variables.Get(3, "Usable"), usable);
  // Forecast years: the result tables.
  const int y = region.Years()[1];
  EXPECT_EQ(variables.Get(5, "EMP_" + std::to_string(y) + "_BL_TOT_EMP"), MappingRegion::Value(5, y, "TOT_EMP"));
  EXPECT_EQ(variables.Get(5, "HH_" + std::to_string(y) + "_P_TOTAL_HHS"),
            MappingRegion::Value(5, y, "Total_HHs"));
  EXPECT_EQ(variables.Get(5, "HH_" + std::to_string(y) + "_P_Usable"), MappingRegion::Value(5, y, "Usable"));
}

TEST(MappingRuns, AZoneTwiceInABaseYearTableStopsTheLoad) {
  MappingRegion region;
  const MappingSettings settings = Settings(region);
  platform::RecordingMessages messages;
  ConvertVoranFilesToCSV(region.Path(), CsvConversion::GisPrintFiles);
  auto lines = *platform::ReadTextLines(region.SysFile("GIS_hh.csv"));
  lines.push_back(lines[2]);
  platform::WriteTextLines(region.SysFile("GIS_hh.csv"), lines);
  ZoneVariables variables;
  EXPECT_FALSE(platform::ShowingFailure(messages, [&] { ReadDBs(region.Path(), settings, {}, &variables, messages); }));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Error in Add Variable To Container: Variable LowInc2000 already exists for zone 2.");
}

}  // namespace
}  // namespace forecast::mapping
