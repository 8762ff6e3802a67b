// FCSTCNVT: the binary forecasts turned into the text files the suite reads.
#include "models/forecast_text.h"

#include "models/input_consistency.h"
#include "models/model_file_names.h"
#include "models/model_files.h"
#include "models/model_program.h"
#include "models/result_sense.h"
#include "platform/number_text.h"

namespace forecast::models {

namespace {

// Each text line has this many category slots. Categories past the eighth are dropped, and slots
// past the region's count are written as 0.
constexpr int kCategorySlots = 8;

std::string JoinValues(int zone, const std::vector<double>& values) {
  std::string line = std::to_string(zone);
  // The zone number comes first, then each value after a comma with no spaces.
  for (double value : values) line += "," + platform::FormatShortestPlain(value);
  return line;
}

}  // namespace

std::vector<std::string> EmploymentForecastLines(const EmploymentTable& table) {
  std::vector<std::string> lines;
  for (int z = 0; z < table.ZoneCount(); ++z) {
    std::vector<double> values(kCategorySlots, 0.0);
    double total = 0;
    // The total covers only the written categories, so a table with 10 categories gets the total
    // of its first 8.
    for (int k = 0; k < table.categoryCount && k < kCategorySlots; ++k) {
      values[static_cast<size_t>(k)] = table.Jobs(z, k);
      total += table.Jobs(z, k);
    }
    // The total follows the eight slots, giving 10 fields per line.
    values.push_back(total);
    lines.push_back(JoinValues(table.zoneNumbers[static_cast<size_t>(z)], values));
  }
  return lines;
}

std::vector<std::string> HouseholdForecastLines(const HouseholdTable& table) {
  std::vector<std::string> lines;
  for (const ZoneHouseholds& zone : table.zones) {
    std::vector<double> values(kCategorySlots, 0.0);
    // Household categories past the eighth are dropped, as for employment.
    for (size_t h = 0; h < zone.households.size() && h < kCategorySlots; ++h) values[h] = zone.households[h];
    const LandAccount& land = zone.land;
    // The order here fixes the column order of the text file and must match the layout in the
    // header comment.
    for (double value : {zone.HouseholdTotal(), zone.population, zone.employedResidents, zone.groupQuartersPopulation,
                         zone.personsPerHousehold, land.totalArea, land.unusable, land.basic, land.commercial, land.residential,
                         land.Usable(), land.streets, land.vacant}) {
      values.push_back(value);
    }
    lines.push_back(JoinValues(zone.number, values));
  }
  return lines;
}

void RunForecastConversion(const std::filesystem::path& folder) {
  RunModelStep(folder, {names::kEmploymentForecastText, names::kHouseholdForecastText}, [&] {
    const EmploymentTable employment = ReadEmploymentTable(folder, names::kEmploymentForecast);
    const HouseholdTable households = ReadHouseholdTable(folder, names::kHouseholdForecast);
    std::vector<int> householdZones;
    for (const ZoneHouseholds& zone : households.zones) householdZones.push_back(zone.number);
    // Both forecasts must cover the same zones before either text file is written.
    RequireSameZones(names::kHouseholdForecast, householdZones, names::kEmploymentForecast, employment.zoneNumbers);
    // The text holds the numbers as read plus zone totals of at most eight of
    // them, so sensible inputs give finite, sensible text.
    InputExtremes inputs;
    inputs.Add(employment, names::kEmploymentForecast);
    inputs.Add(households, names::kHouseholdForecast);
    // Both inputs are checked together before anything is written, so neither text file is
    // produced from rejected input.
    RequireSensibleInputs(inputs);
    WriteOutputLines(folder / names::kEmploymentForecastText, EmploymentForecastLines(employment));
    WriteOutputLines(folder / names::kHouseholdForecastText, HouseholdForecastLines(households));
  });
}

}  // namespace forecast::models
