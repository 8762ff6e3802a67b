// The common frame of the model programs' binary files.
#include "models/binary_file_format.h"

#include <string_view>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "models/model_error.h"
#include "models/vector_scan.h"

namespace forecast::models {

namespace {

// Pairs each binary kind with the 8-character tag that opens its files and with the description
// used in messages.
struct KindTag {
  BinaryKind kind;
  const char* tag;  // exactly 8 characters
  const char* description;
};

constexpr std::array<KindTag, 4> kTags = {{
    {BinaryKind::Employment, "FCEMPLOY", "zone employment"},
    {BinaryKind::Households, "FCHHLAND", "zone households and land"},
    {BinaryKind::Impedance, "FCIMPEDM", "impedance matrix"},
    {BinaryKind::KFactors, "FCKFACTR", "K-factors"},
}};

// Finds a kind's entry by a linear search of kTags; a kind not listed falls back to the first
// entry, the employment one.
const KindTag& TagOf(BinaryKind kind) {
  for (const KindTag& entry : kTags) {
    if (entry.kind == kind) return entry;
  }
  return kTags[0];
}

// Appends T's bytes least significant first whatever the host order: on a big-endian host the
// copied bytes are reversed. The static_assert refuses any host that is neither little- nor
// big-endian.
template <typename T>
void AppendLittleEndian(std::string& bytes, T value) {
  static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
  bytes.append(raw, sizeof(T));
}

// Reads sizeof(T) bytes at offset at as little-endian. It does no bounds check, so callers check
// the length first, through Need or the header size tests.
template <typename T>
T TakeLittleEndian(const std::string& bytes, std::size_t at) {
  char raw[sizeof(T)];
  std::memcpy(raw, bytes.data() + at, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
  T value;
  std::memcpy(&value, raw, sizeof(T));
  return value;
}

// "a zone employment", "an impedance matrix".
std::string KindWithArticle(BinaryKind kind) {
  const std::string description = BinaryKindDescription(kind);
  // Chooses "an" from the description's first letter alone.
  const bool vowel = !description.empty() && std::string_view("aeiou").find(description.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + description;
}

}  // namespace

const char* BinaryKindDescription(BinaryKind kind) { return TagOf(kind).description; }

// The fields are laid out as tag at byte 0, version at 8, zone count at 12, first and second
// counts at 16 and 20, year at 24 and flag at 28. BinaryReader::Header reads them at the same
// offsets.
void BinaryWriter::Header(const BinaryHeader& header) {
  bytes_.append(TagOf(header.kind).tag, 8);
  UInt32(kBinaryFormatVersion);
  UInt32(header.zoneCount);
  UInt32(header.firstCount);
  UInt32(header.secondCount);
  Int32(header.year);
  UInt32(header.flag);
}

void BinaryWriter::Int32(std::int32_t value) { AppendLittleEndian(bytes_, value); }
void BinaryWriter::UInt32(std::uint32_t value) { AppendLittleEndian(bytes_, value); }
void BinaryWriter::Double(double value) { AppendLittleEndian(bytes_, value); }

// With no separate size given, the whole byte string is taken to be the file.
BinaryReader::BinaryReader(const std::string& bytes, std::string fileName) : BinaryReader(bytes, std::move(fileName), bytes.size()) {}

// Header compares fileSize_ with the size the header calls for, while Need checks each read
// against the bytes actually held, so the two sizes may differ.
BinaryReader::BinaryReader(const std::string& bytes, std::string fileName, std::uint64_t fileSize)
    : bytes_(bytes), fileName_(std::move(fileName)), fileSize_(fileSize) {}

void BinaryReader::Need(std::size_t count) {
  // Subtracting from the size, instead of adding to the position, keeps the test from overflowing
  // when count is large.
  if (bytes_.size() - position_ < count) {
    throw ModelInputError(fileName_ + " is truncated: it ends after " + std::to_string(bytes_.size()) + " bytes.");
  }
}

BinaryHeader BinaryReader::Header(BinaryKind expected, std::uint64_t (*payloadBytes)(const BinaryHeader&)) {
  // Both the declared file size and the bytes held are checked before any header field is read.
  if (fileSize_ < kBinaryHeaderSize || bytes_.size() < kBinaryHeaderSize) {
    throw ModelInputError(fileName_ + " is too short (" + std::to_string(fileSize_) + " bytes) to be " +
                          KindWithArticle(expected) + " file.");
  }
  const std::string tag = bytes_.substr(0, 8);
  position_ = 8;
  BinaryHeader header;
  bool known = false;
  // Any known tag is accepted first, so a file of another kind gets a message naming what it holds
  // instead of "not a file".
  for (const KindTag& entry : kTags) {
    if (tag == entry.tag) {
      header.kind = entry.kind;
      known = true;
    }
  }
  if (!known) {
    throw ModelInputError(fileName_ + " is not " + KindWithArticle(expected) + " file of the model programs.");
  }
  if (header.kind != expected) {
    throw ModelInputError(fileName_ + " holds " + BinaryKindDescription(header.kind) + " data where " +
                          BinaryKindDescription(expected) + " data are needed.");
  }
  const std::uint32_t version = TakeLittleEndian<std::uint32_t>(bytes_, position_);
  position_ += 4;
  if (version != kBinaryFormatVersion) {
    throw ModelInputError(fileName_ + " has format version " + std::to_string(version) + "; this program reads version " +
                          std::to_string(kBinaryFormatVersion) + ".");
  }
  // The remaining fields are read at fixed offsets, in the order BinaryWriter::Header writes them.
  header.zoneCount = TakeLittleEndian<std::uint32_t>(bytes_, 12);
  header.firstCount = TakeLittleEndian<std::uint32_t>(bytes_, 16);
  header.secondCount = TakeLittleEndian<std::uint32_t>(bytes_, 20);
  header.year = TakeLittleEndian<std::int32_t>(bytes_, 24);
  header.flag = TakeLittleEndian<std::uint32_t>(bytes_, 28);
  position_ = kBinaryHeaderSize;
  // The counts are checked before payloadBytes uses them, so it only ever sees counts within
  // kMaxZones and kMaxCategories.
  if (header.zoneCount == 0 || header.zoneCount > kMaxZones) {
    throw ModelInputError(fileName_ + " gives an impossible zone count of " + std::to_string(header.zoneCount) + ".");
  }
  if (header.firstCount > kMaxCategories || header.secondCount > kMaxCategories) {
    throw ModelInputError(fileName_ + " gives an impossible category count.");
  }
  // The file must be exactly the header plus its payload; e.g. if the payload is 1000 bytes, any
  // other total size is an error, whether shorter or longer.
  const std::uint64_t expectedSize = kBinaryHeaderSize + payloadBytes(header);
  if (fileSize_ < expectedSize) {
    throw ModelInputError(fileName_ + " is truncated: it holds " + std::to_string(fileSize_) + " bytes, its header calls for " +
                          std::to_string(expectedSize) + ".");
  }
  if (fileSize_ > expectedSize) {
    throw ModelInputError(fileName_ + " is longer (" + std::to_string(fileSize_) + " bytes) than its header allows (" +
                          std::to_string(expectedSize) + ").");
  }
  return header;
}

std::int32_t BinaryReader::Int32() {
  Need(4);
  const auto value = TakeLittleEndian<std::int32_t>(bytes_, position_);
  position_ += 4;
  return value;
}

double BinaryReader::Double(const char* what, bool nonNegative) {
  Need(8);
  const auto value = TakeLittleEndian<double>(bytes_, position_);
  position_ += 8;
  // NaN and infinities are always refused, negatives only when nonNegative; the message gives the
  // byte offset where the value began.
  if (!std::isfinite(value) || (nonNegative && value < 0)) {
    throw ModelInputError(fileName_ + " holds an invalid " + std::string(what) + " value at byte " + std::to_string(position_ - 8) + ".");
  }
  return value;
}

// Copies the whole block at once, then lets AdoptFileDoubles fix the byte order and check the
// values. If that throws, position_ is not advanced.
void BinaryReader::Doubles(double* out, std::size_t count, const char* what, bool nonNegative) {
  Need(count * 8);
  std::memcpy(out, bytes_.data() + position_, count * 8);
  AdoptFileDoubles(out, count, fileName_, position_, what, nonNegative);
  position_ += count * 8;
}

void AdoptFileDoubles(double* values, std::size_t count, const std::string& fileName, std::uint64_t firstOffset, const char* what,
                      bool nonNegative) {
  // The file is little-endian, so on a big-endian host each 8-byte value is reversed in place.
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < count; ++i) {
      char* raw = reinterpret_cast<char*>(values + i);
      std::reverse(raw, raw + 8);
    }
  }
  // When AllFiniteValues accepts the block nothing more is done. Otherwise the loop finds the
  // first value that is non-finite, or negative when nonNegative is set, and reports its offset;
  // e.g. index 3 of a block starting at byte 100 is reported at byte 124.
  if (AllFiniteValues(values, count, nonNegative)) return;
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i]) || (nonNegative && values[i] < 0)) {
      throw ModelInputError(fileName + " holds an invalid " + std::string(what) + " value at byte " + std::to_string(firstOffset + i * 8) + ".");
    }
  }
}

}  // namespace forecast::models
