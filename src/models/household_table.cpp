// Households and land by zone and category at one date, read and written.
#include "models/household_table.h"

#include "models/binary_file_format.h"
#include "models/model_error.h"
#include "models/model_files.h"

namespace forecast::models {

namespace {

// Population, employed residents, group quarters, persons per household and
// the seven land values follow the households of each zone record.
constexpr std::uint32_t kFixedFieldsPerZone = 11;

// Each zone record holds a 4-byte zone number and then 8-byte doubles: the households of each
// category, the 11 fixed fields, and the jobs of each employment category. For example, 10 zones
// with 3 household and 2 employment categories give 16 doubles, so 132 bytes per zone and 1320
// bytes in all.
std::uint64_t PayloadBytes(const BinaryHeader& header) {
  const std::uint64_t fields = header.firstCount + kFixedFieldsPerZone + header.secondCount;
  return std::uint64_t{header.zoneCount} * (4 + fields * 8);
}

}  // namespace

// A zone with no categories gives 0.
double ZoneHouseholds::HouseholdTotal() const {
  double sum = 0;
  for (double value : households) sum += value;
  return sum;
}

// The category must lie in 0..householdCategories-1, and every zone must hold that many entries,
// because the index is not checked.
double HouseholdTable::CategoryTotal(int category) const {
  double sum = 0;
  for (const ZoneHouseholds& zone : zones) sum += zone.households[static_cast<size_t>(category)];
  return sum;
}

// The header's counts come from the table's fields, not from the vectors. Each zone's households
// and jobs must hold exactly householdCategories and employmentCategories values, or the payload
// will not match the size PayloadBytes expects when the file is read back.
std::string EncodeHouseholdTable(const HouseholdTable& table) {
  BinaryWriter writer;
  writer.Header({.kind = BinaryKind::Households,
                 .zoneCount = static_cast<std::uint32_t>(table.ZoneCount()),
                 .firstCount = static_cast<std::uint32_t>(table.householdCategories),
                 .secondCount = static_cast<std::uint32_t>(table.employmentCategories),
                 .year = table.year});
  // All zone numbers go first as one block, ahead of every zone's values; DecodeHouseholdTable
  // reads them in the same order.
  for (const ZoneHouseholds& zone : table.zones) writer.Int32(zone.number);
  for (const ZoneHouseholds& zone : table.zones) {
    for (double value : zone.households) writer.Double(value);
    // This order, and the land order below, must match the field order in DecodeHouseholdTable.
    for (double value : {zone.population, zone.employedResidents, zone.groupQuartersPopulation, zone.personsPerHousehold}) {
      writer.Double(value);
    }
    const LandAccount& land = zone.land;
    for (double value : {land.residential, land.commercial, land.basic, land.streets, land.vacant, land.unusable, land.totalArea}) {
      writer.Double(value);
    }
    for (double value : zone.jobs) writer.Double(value);
  }
  return writer.Bytes();
}

// The payload size is checked against the header before any value is read. A file with zero zones
// is accepted, but zero categories of either kind are rejected.
HouseholdTable DecodeHouseholdTable(const std::string& bytes, const std::string& fileName) {
  BinaryReader reader(bytes, fileName);
  const BinaryHeader header = reader.Header(BinaryKind::Households, PayloadBytes);
  if (header.firstCount == 0) throw ModelInputError(fileName + " has no household categories.");
  if (header.secondCount == 0) throw ModelInputError(fileName + " has no employment categories.");
  HouseholdTable table;
  table.year = header.year;
  table.householdCategories = static_cast<int>(header.firstCount);
  table.employmentCategories = static_cast<int>(header.secondCount);
  table.zones.resize(header.zoneCount);
  for (ZoneHouseholds& zone : table.zones) zone.number = reader.Int32();
  for (ZoneHouseholds& zone : table.zones) {
    for (std::uint32_t h = 0; h < header.firstCount; ++h) zone.households.push_back(reader.Double("household", true));
    zone.population = reader.Double("population", true);
    zone.employedResidents = reader.Double("employed residents", true);
    zone.groupQuartersPopulation = reader.Double("group quarters population", true);
    zone.personsPerHousehold = reader.Double("persons per household", true);
    LandAccount& land = zone.land;
    // These pointers follow the same land order that EncodeHouseholdTable writes.
    for (double* acres : {&land.residential, &land.commercial, &land.basic, &land.streets, &land.vacant, &land.unusable, &land.totalArea}) {
      *acres = reader.Double("land", true);
    }
    for (std::uint32_t k = 0; k < header.secondCount; ++k) zone.jobs.push_back(reader.Double("employment", true));
  }
  return table;
}

HouseholdTable ReadHouseholdTable(const std::filesystem::path& folder, const std::string& name) {
  return DecodeHouseholdTable(ReadBinaryInputBytes(folder, name, BinaryKind::Households, PayloadBytes), name);
}

void WriteHouseholdTable(const std::filesystem::path& file, const HouseholdTable& table) {
  WriteOutputBytes(file, EncodeHouseholdTable(table));
}

}  // namespace forecast::models
