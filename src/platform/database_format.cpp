// What a database file is, told by its first bytes alone.
#include "platform/database_format.h"

#include "platform/failure.h"

#include <array>
#include <cstring>
#include <fstream>

namespace forecast::platform {

namespace {

// 0x15 is 21 bytes, just enough to reach the version byte at index 0x14.
constexpr std::size_t kHeaderBytes = 0x15;
// sizeof counts the terminating zero, so 16 bytes are compared.
constexpr char kSqliteMagic[] = "SQLite format 3";  // with its terminating zero byte
constexpr char kJetMagic[] = "Standard Jet DB";
constexpr char kAceMagic[] = "Standard ACE DB";
constexpr std::size_t kAccessMagicOffset = 4;
constexpr std::size_t kAccessVersionOffset = 0x14;

// An unknown version still gets a name, for example 7 becomes "Access (version 7)".
std::string EngineName(int version) {
  switch (version) {
    case 0: return "Jet 3";
    case 1: return "Jet 4";
    case 2: return "ACE 12";
    case 3: return "ACE 14";
    case 4: return "ACE 15";
    case 5: return "ACE 16";
    case 6: return "ACE 17";
    default: return "Access (version " + std::to_string(version) + ")";
  }
}

}  // namespace

DatabaseFileKind DetectDatabaseFormat(const std::filesystem::path& file) {
  DatabaseFileKind kind;
  std::error_code ec;
  // A path that is missing or not a regular file stays Missing; the error_code overload keeps this
  // from throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return kind;
  kind.format = DatabaseFormat::Other;
  std::ifstream in(file, std::ios::binary);
  std::array<char, kHeaderBytes> header{};
  in.read(header.data(), header.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  // SQLite needs only 16 bytes, so it is checked before the 21-byte length test.
  if (got >= sizeof kSqliteMagic && std::memcmp(header.data(), kSqliteMagic, sizeof kSqliteMagic) == 0) {
    kind.format = DatabaseFormat::Sqlite;
    return kind;
  }
  if (got < kHeaderBytes) return kind;
  const char* magic = header.data() + kAccessMagicOffset;
  // Both Access signatures are 15 characters, so one length serves; their zero byte is not
  // compared.
  const std::size_t length = sizeof kJetMagic - 1;
  if (std::memcmp(magic, kJetMagic, length) != 0 && std::memcmp(magic, kAceMagic, length) != 0) return kind;
  kind.format = DatabaseFormat::Access;
  // The cast through unsigned char keeps a byte of 0x80 or above from turning negative.
  kind.accessVersion = static_cast<unsigned char>(header[kAccessVersionOffset]);
  kind.engine = EngineName(kind.accessVersion);
  kind.pageSize = kind.accessVersion == 0 ? 2048 : 4096;
  return kind;
}

bool IsAccessFile(const std::filesystem::path& file) {
  return DetectDatabaseFormat(file).format == DatabaseFormat::Access;
}

void RequireWholePages(const std::filesystem::path& file, const DatabaseFileKind& kind) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw Failure("The file " + file.string() + " cannot be read: " + ec.message() + ".");
  // A zero page size (a kind that is not Access) and an empty file are refused too; 10000 bytes at
  // 4096 leaves 1808 and throws.
  if (kind.pageSize == 0 || size == 0 || size % kind.pageSize != 0) {
    throw Failure("The file " + file.string() + " is damaged: its size of " + std::to_string(size) +
                  " bytes is not a whole number of " + std::to_string(kind.pageSize) + "-byte pages.");
  }
}

}  // namespace forecast::platform
