// The bounds a sensible model result stays within.
#include "models/result_sense.h"

#include "models/attractiveness_modification.h"
#include "models/model_error.h"
#include "models/model_file_names.h"
#include "models/vector_scan.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace forecast::models {

namespace {

// Uses the stream's default format of six significant digits, so 15000000000000 prints as 1.5e+13.
std::string Number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// NaN and both infinities fail isfinite; a value above 1e12 in magnitude fails in either sign.
bool Sensible(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestSensibleValue; }

// Always throws. The largest input is added to the message only when some input was considered,
// since Largest() has an empty file until then.
[[noreturn]] void Refuse(const std::string& file, const std::string& place, double value, const InputExtremes& inputs) {
  std::string message = "The computed " + file + " would hold " + Number(value) + " for " + place +
                        ", which no region can hold.";
  const InputValue& cause = inputs.Largest();
  if (!cause.file.empty()) {
    message += " The largest input is " + Number(cause.value) + " in " + cause.file + " (" + cause.place +
               "); check that value.";
  }
  throw ModelInputError(message);
}

// Zone and category (1-based) in words.
std::string Place(int zone, const std::string& what) { return "zone " + std::to_string(zone) + ", " + what; }

}  // namespace

namespace {
// How large a value counts: NaN above all.
double SizeOf(double value) { return std::isnan(value) ? HUGE_VAL : std::fabs(value); }
}  // namespace

template <typename PlaceOf>
void InputExtremes::Consider(const std::string& file, double value, const PlaceOf& place) {
  // The first value is always kept, even 0. A later one replaces it only when strictly larger, so
  // on a tie the earlier value stays; NaN and infinity both count as HUGE_VAL and tie with each
  // other.
  if (!any_ || SizeOf(value) > SizeOf(largest_.value)) {
    largest_ = {file, place(), value};
    any_ = true;
  }
}

template <typename PlaceAt>
void InputExtremes::ConsiderLargestOf(const std::string& file, const double* values, size_t count, const PlaceAt& placeAt) {
  if (count == 0) return;
  // Only the largest can count, and where it lies is looked for only when it does.
  if (any_ && !(SizeOf(LargestMagnitude(values, count)) > SizeOf(largest_.value))) return;
  // This index scan and the placeAt call happen at most once per block, so the place text is built
  // only for a block that holds a new largest.
  const size_t i = IndexOfLargestMagnitude(values, count);
  Consider(file, values[i], [&] { return placeAt(i); });
}

void InputExtremes::AddCardLines(const std::string& file, const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string word;
    // A word counts only when strtod consumes all of it, so "12," or "A3" is skipped. Words like
    // "inf" or "nan" parse, and NaN then ranks above everything.
    while (words >> word) {
      char* end = nullptr;
      const double value = std::strtod(word.c_str(), &end);
      if (end != word.c_str() && *end == '\0') Consider(file, value, [&] { return "line " + std::to_string(i + 1); });
    }
  }
}

void InputExtremes::Add(const EmploymentTable& table, const std::string& file) {
  for (int z = 0; z < table.ZoneCount(); ++z) {
    for (int k = 0; k < table.categoryCount; ++k) {
      // Zones are named by the table's own zone numbers and categories are 1-based.
      Consider(file, table.Jobs(z, k),
               [&] { return Place(table.zoneNumbers[static_cast<size_t>(z)], "category " + std::to_string(k + 1)); });
    }
  }
}

void InputExtremes::Add(const HouseholdTable& table, const std::string& file) {
  for (const ZoneHouseholds& zone : table.zones) {
    for (size_t h = 0; h < zone.households.size(); ++h) {
      Consider(file, zone.households[h], [&] { return Place(zone.number, "household category " + std::to_string(h + 1)); });
    }
    for (size_t k = 0; k < zone.jobs.size(); ++k) {
      Consider(file, zone.jobs[k], [&] { return Place(zone.number, "jobs of category " + std::to_string(k + 1)); });
    }
    Consider(file, zone.population, [&] { return Place(zone.number, "population"); });
    Consider(file, zone.employedResidents, [&] { return Place(zone.number, "employed residents"); });
    Consider(file, zone.groupQuartersPopulation, [&] { return Place(zone.number, "group quarters"); });
    Consider(file, zone.land.totalArea, [&] { return Place(zone.number, "total area"); });
  }
}

void InputExtremes::Add(const ImpedanceMatrix& matrix, const std::string& file) {
  const auto zones = static_cast<size_t>(matrix.zoneCount);
  // Row-major by origin: index i runs from zone i / zones + 1 to zone i % zones + 1. With 10
  // zones, i = 23 runs from zone 3 to zone 4.
  ConsiderLargestOf(file, matrix.values.data(), matrix.values.size(),
                    [&](size_t i) { return "from zone " + std::to_string(i / zones + 1) + " to zone " + std::to_string(i % zones + 1); });
}

void InputExtremes::Add(const KFactorTable& table, const std::string& file) {
  const auto zones = static_cast<size_t>(table.zoneCount);
  // Laid out category by category: with 10 zones, index 23 is zone 4, category 3. The zone is the
  // position plus one, not a number read from a table.
  ConsiderLargestOf(file, table.factors.data(), table.factors.size(),
                    [&](size_t i) { return Place(static_cast<int>(i % zones) + 1, "category " + std::to_string(i / zones + 1)); });
}

void InputExtremes::Add(const std::vector<ResidualRow>& rows, const std::string& file) {
  for (const ResidualRow& row : rows) {
    Consider(file, row.observed, [&] { return "zone " + std::to_string(row.zone) + ", observed"; });
    Consider(file, row.estimated, [&] { return "zone " + std::to_string(row.zone) + ", estimated"; });
  }
}

void RequireSensibleInputs(const InputExtremes& inputs) {
  const InputValue& largest = inputs.Largest();
  // Checking only the largest input is enough, because anything smaller in magnitude passes
  // whenever it does. With nothing added the file is empty and nothing is refused.
  if (largest.file.empty() || Sensible(largest.value)) return;
  throw ModelInputError(largest.file + " holds " + Number(largest.value) + " (" + largest.place +
                        "), more than any region holds; correct that value.");
}

void RequireSensible(const EmploymentTable& result, const std::string& file, const InputExtremes& inputs) {
  // Throws at the first bad value, scanning zone by zone and, within a zone, category by category.
  for (int z = 0; z < result.ZoneCount(); ++z) {
    for (int k = 0; k < result.categoryCount; ++k) {
      const double value = result.Jobs(z, k);
      if (!Sensible(value)) {
        Refuse(file, Place(result.zoneNumbers[static_cast<size_t>(z)], "category " + std::to_string(k + 1)), value, inputs);
      }
    }
  }
}

void RequireSensible(const HouseholdTable& result, const std::string& file, const InputExtremes& inputs) {
  for (const ZoneHouseholds& zone : result.zones) {
    // Each failure names the zone's own number and what the value stands for.
    const auto check = [&](double value, const std::string& what) {
      if (!Sensible(value)) Refuse(file, Place(zone.number, what), value, inputs);
    };
    for (size_t h = 0; h < zone.households.size(); ++h) check(zone.households[h], "household category " + std::to_string(h + 1));
    for (size_t k = 0; k < zone.jobs.size(); ++k) check(zone.jobs[k], "jobs of category " + std::to_string(k + 1));
    check(zone.population, "population");
    check(zone.employedResidents, "employed residents");
    check(zone.groupQuartersPopulation, "group quarters");
    check(zone.personsPerHousehold, "persons per household");
    const LandAccount& land = zone.land;
    // Every land use and the total area are checked, and all of them are reported as "land".
    for (double acres : {land.residential, land.commercial, land.basic, land.streets, land.vacant, land.unusable, land.totalArea}) {
      check(acres, "land");
    }
  }
}

void RequireSensible(const KFactorTable& result, const std::string& file, const InputExtremes& inputs) {
  const auto zones = static_cast<size_t>(result.zoneCount);
  for (size_t i = 0; i < result.factors.size(); ++i) {
    const double value = result.factors[i];
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(value >= kLowestWidenedKFactor && value <= kWidestKFactorLimit)) {
      Refuse(file, Place(static_cast<int>(i % zones) + 1, "category " + std::to_string(i / zones + 1)), value, inputs);
    }
  }
}

}  // namespace forecast::models
