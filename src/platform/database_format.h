#pragma once
// What a database file is, told by its first bytes alone.

#include <cstdint>
#include <filesystem>
#include <string>

namespace forecast::platform {

// What a database file is, told by its first bytes alone.
enum class DatabaseFormat { Missing, Sqlite, Access, Other };

struct DatabaseFileKind {
  DatabaseFormat format = DatabaseFormat::Missing;
  // Access only: the version byte at 0x14 (0 Jet 3, 1 Jet 4, 2 and up ACE),
  // its name and the page size every Access file is made of.
  int accessVersion = -1;
  std::string engine;
  std::uintmax_t pageSize = 0;
};

// Reads the header: "SQLite format 3" at offset 0, or "Standard Jet DB" /
// "Standard ACE DB" at offset 4 with the version byte at 0x14.
DatabaseFileKind DetectDatabaseFormat(const std::filesystem::path& file);

bool IsAccessFile(const std::filesystem::path& file);

// An Access file is a whole number of pages; a file cut short or padded is
// refused before any reader sees it, with a Failure naming the file.
void RequireWholePages(const std::filesystem::path& file, const DatabaseFileKind& kind);

}  // namespace forecast::platform
