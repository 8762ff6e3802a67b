// Employment by zone and category at one date, read and written.
#include "models/employment_table.h"

#include "models/binary_file_format.h"
#include "models/model_error.h"
#include "models/model_files.h"

namespace forecast::models {

namespace {
// The expected payload after the header is 4 bytes of zone number per zone plus 8 bytes per zone
// and category. For 10 zones and 3 categories that is 40 + 240 = 280 bytes. It is computed in 64
// bits so large counts cannot overflow.
std::uint64_t PayloadBytes(const BinaryHeader& header) {
  return std::uint64_t{header.zoneCount} * 4 + std::uint64_t{header.zoneCount} * header.firstCount * 8;
}
}  // namespace

double EmploymentTable::CategoryTotal(int category) const {
  double sum = 0;
  for (int z = 0; z < ZoneCount(); ++z) sum += Jobs(z, category);
  return sum;
}

double EmploymentTable::ZoneTotal(int zone) const {
  double sum = 0;
  for (int k = 0; k < categoryCount; ++k) sum += Jobs(zone, k);
  return sum;
}

// Writes the header, then every zone number, then the jobs in their stored zone-major order, which
// is the order DecodeEmploymentTable reads them back.
std::string EncodeEmploymentTable(const EmploymentTable& table) {
  BinaryWriter writer;
  writer.Header({.kind = BinaryKind::Employment,
                 .zoneCount = static_cast<std::uint32_t>(table.ZoneCount()),
                 .firstCount = static_cast<std::uint32_t>(table.categoryCount),
                 .year = table.year});
  for (int number : table.zoneNumbers) writer.Int32(number);
  for (double value : table.jobs) writer.Double(value);
  return writer.Bytes();
}

EmploymentTable DecodeEmploymentTable(const std::string& bytes, const std::string& fileName) {
  BinaryReader reader(bytes, fileName);
  const BinaryHeader header = reader.Header(BinaryKind::Employment, PayloadBytes);
  // Zero categories is rejected here even when the payload size matches, because a table with no
  // categories has no jobs to read.
  if (header.firstCount == 0) throw ModelInputError(fileName + " has no employment categories.");
  EmploymentTable table;
  table.year = header.year;
  table.categoryCount = static_cast<int>(header.firstCount);
  for (std::uint32_t z = 0; z < header.zoneCount; ++z) table.zoneNumbers.push_back(reader.Int32());
  // The size_t product matches the 64-bit loop bound below, so the reservation equals the number
  // of values pushed.
  table.jobs.reserve(std::size_t{header.zoneCount} * header.firstCount);
  for (std::uint64_t i = 0; i < std::uint64_t{header.zoneCount} * header.firstCount; ++i) {
    table.jobs.push_back(reader.Double("employment", true));
  }
  return table;
}

EmploymentTable ReadEmploymentTable(const std::filesystem::path& folder, const std::string& name) {
  return DecodeEmploymentTable(ReadBinaryInputBytes(folder, name, BinaryKind::Employment, PayloadBytes), name);
}

void WriteEmploymentTable(const std::filesystem::path& file, const EmploymentTable& table) {
  WriteOutputBytes(file, EncodeEmploymentTable(table));
}

}  // namespace forecast::models
