// Attractiveness multipliers per category and zone (EKFAC.BIN, DKFAC.BIN).
#include "models/k_factor_table.h"

#include "models/binary_file_format.h"
#include "models/model_error.h"
#include "models/model_files.h"

#include <algorithm>

namespace forecast::models {

namespace {
// Expected payload is one 8-byte double per zone and category; for example, 499 zones and 6
// categories give 23,952 bytes. The product is formed in 64 bits, so two large 32-bit header
// counts cannot wrap.
std::uint64_t PayloadBytes(const BinaryHeader& header) {
  return std::uint64_t{header.zoneCount} * header.firstCount * 8;
}
// Used only to word the side-mismatch message.
const char* SideName(KFactorSide side) { return side == KFactorSide::Employment ? "employment" : "household"; }
}  // namespace

// Every factor is 1, so multiplying by it changes nothing. A negative count sizes the vector as
// empty, while the count fields keep the value passed in.
KFactorTable KFactorTable::Ones(KFactorSide side, int zoneCount, int categoryCount) {
  KFactorTable table;
  table.side = side;
  table.zoneCount = zoneCount;
  table.categoryCount = categoryCount;
  // Sized in a type that cannot overflow; the card readers bound both counts.
  table.factors.assign(static_cast<size_t>(std::max(zoneCount, 0)) * static_cast<size_t>(std::max(categoryCount, 0)), 1.0);
  return table;
}

const char* KFactorFileName(KFactorSide side) { return side == KFactorSide::Employment ? "EKFAC.BIN" : "DKFAC.BIN"; }

std::string EncodeKFactorTable(const KFactorTable& table) {
  BinaryWriter writer;
  // The side travels in the header flag as the enum value, 0 or 1, which DecodeKFactorTable checks
  // and reads back. Factors are written in their in-memory, category-major order.
  writer.Header({.kind = BinaryKind::KFactors,
                 .zoneCount = static_cast<std::uint32_t>(table.zoneCount),
                 .firstCount = static_cast<std::uint32_t>(table.categoryCount),
                 .flag = static_cast<std::uint32_t>(table.side)});
  for (double value : table.factors) writer.Double(value);
  return writer.Bytes();
}

KFactorTable DecodeKFactorTable(const std::string& bytes, const std::string& fileName) {
  BinaryReader reader(bytes, fileName);
  const BinaryHeader header = reader.Header(BinaryKind::KFactors, PayloadBytes);
  // Only two sides exist, so any flag above 1 is refused before it is cast to the enum.
  if (header.flag > 1) throw ModelInputError(fileName + " names an unknown side (" + std::to_string(header.flag) + ").");
  if (header.firstCount == 0) throw ModelInputError(fileName + " has no categories.");
  KFactorTable table;
  table.side = static_cast<KFactorSide>(header.flag);
  table.zoneCount = static_cast<int>(header.zoneCount);
  table.categoryCount = static_cast<int>(header.firstCount);
  // Computed in size_t from the header counts; reserving avoids regrowth while the cells are
  // pushed.
  const std::size_t cells = std::size_t{header.zoneCount} * header.firstCount;
  table.factors.reserve(cells);
  for (std::size_t i = 0; i < cells; ++i) table.factors.push_back(reader.Double("K-factor", true));
  return table;
}

// The header is checked before the whole file is read, and the decoded side is then compared. For
// example, an EKFAC.BIN holding household factors throws "EKFAC.BIN holds household K-factors
// where employment K-factors are needed."
KFactorTable ReadKFactorTable(const std::filesystem::path& folder, KFactorSide side) {
  const std::string name = KFactorFileName(side);
  KFactorTable table = DecodeKFactorTable(ReadBinaryInputBytes(folder, name, BinaryKind::KFactors, PayloadBytes), name);
  if (table.side != side) {
    throw ModelInputError(name + " holds " + SideName(table.side) + " K-factors where " + SideName(side) + " K-factors are needed.");
  }
  return table;
}

// Goes through WriteOutputBytes, so the file is replaced whole, by rename, or left as it was.
void WriteKFactorTable(const std::filesystem::path& file, const KFactorTable& table) {
  WriteOutputBytes(file, EncodeKFactorTable(table));
}

}  // namespace forecast::models
