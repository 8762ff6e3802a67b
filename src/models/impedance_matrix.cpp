// Zone-to-zone travel impedances (IMPD.BIN), read and written.
#include "models/impedance_matrix.h"

#include <algorithm>

#include "models/binary_file_format.h"
#include "models/model_error.h"
#include "models/model_files.h"

namespace forecast::models {

namespace {
// The payload is only the square of the zone count in doubles, with no zone numbers; for example,
// 100 zones give 80,000 bytes.
std::uint64_t PayloadBytes(const BinaryHeader& header) {
  return std::uint64_t{header.zoneCount} * header.zoneCount * 8;
}
}  // namespace

// The header carries only the kind and the zone count, and the values follow row by row as stored.
std::string EncodeImpedanceMatrix(const ImpedanceMatrix& matrix) {
  BinaryWriter writer;
  writer.Header({.kind = BinaryKind::Impedance, .zoneCount = static_cast<std::uint32_t>(matrix.zoneCount)});
  for (double value : matrix.values) writer.Double(value);
  return writer.Bytes();
}

ImpedanceMatrix DecodeImpedanceMatrix(const std::string& bytes, const std::string& fileName) {
  BinaryReader reader(bytes, fileName);
  const BinaryHeader header = reader.Header(BinaryKind::Impedance, PayloadBytes);
  ImpedanceMatrix matrix;
  matrix.zoneCount = static_cast<int>(header.zoneCount);
  const std::size_t cells = std::size_t{header.zoneCount} * header.zoneCount;
  matrix.values.resize(cells);
  reader.Doubles(matrix.values.data(), cells, "impedance", true);
  return matrix;
}

// The header is checked against PayloadBytes here, before the values are mapped or read. The file
// is never gathered into one byte string first, as DecodeImpedanceMatrix would need.
ImpedanceMatrix ReadImpedanceMatrix(const std::filesystem::path& folder, const std::string& name) {
  InputFile input = OpenInputFile(folder, name);
  const BinaryHeader checked = ReadBinaryHeader(input, name, BinaryKind::Impedance, PayloadBytes);
  ImpedanceMatrix matrix;
  matrix.zoneCount = static_cast<int>(checked.zoneCount);
  const std::size_t cells = std::size_t{checked.zoneCount} * checked.zoneCount;
  // The file's own pages where they can be mapped; else straight from the
  // file into the matrix, one copy.
  if (std::optional<MatrixValues> mapped = MatrixValues::MapFromFile(input.path, kBinaryHeaderSize, cells)) {
    matrix.values = std::move(*mapped);
  } else {
    matrix.values.resize(cells);
    // The fallback copies the raw bytes straight into the doubles, cells times 8 bytes.
    if (!input.stream.read(reinterpret_cast<char*>(matrix.values.data()), static_cast<std::streamsize>(cells * 8))) {
      throw ModelInputError(name + " cannot be read.");
    }
  }
  // Both the mapped and the copied values pass through here, with the header size as the file
  // offset of the first value.
  AdoptFileDoubles(matrix.values.data(), matrix.values.size(), name, kBinaryHeaderSize, "impedance", true);
  return matrix;
}

void WriteImpedanceMatrix(const std::filesystem::path& file, const ImpedanceMatrix& matrix) {
  WriteOutputBytes(file, EncodeImpedanceMatrix(matrix));
}

}  // namespace forecast::models
