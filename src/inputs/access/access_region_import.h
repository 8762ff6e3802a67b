#pragma once
// Importing the region's Access databases in VORAN_SYS, keeping the originals.

#include "inputs/access/access_conversion.h"
#include "platform/failure.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace forecast::inputs {

// The region's databases in VORAN_SYS that are Microsoft Access files:
// parmfiles.mdb, BL_FORCST_IN.mdb, the result databases <run>_FORCST_OUT.mdb
// and the density databases, found without regard to case.
std::vector<std::filesystem::path> FindAccessDatabases(const std::filesystem::path& appFolder);

// Why a command does not run on such a region, naming the files and the
// command that brings them over.
std::string AccessRegionRefusal(const std::filesystem::path& appFolder, const std::vector<std::filesystem::path>& files);

// The folder in VORAN_SYS that keeps the Access originals after an import.
inline constexpr const char* kAccessOriginalsFolder = "access-originals";
inline constexpr const char* kAccessImportReportFile = "access-import.txt";
// The record in VORAN_SYS of an import under way, from the moment every
// database has converted until every copy is in place.
inline constexpr const char* kAccessImportJournalFile = "access-import.journal";

// Why the region's databases were not brought over: names the file, the
// table and the reason, and that nothing was changed.
class AccessImportFailure : public Failure {
 public:
  using Failure::Failure;
};

// Converts every Access database of the region into an SQLite database under
// the same name and returns the report's lines, also written to
// VORAN_SYS\access-import.txt. Nothing is replaced until every database has
// converted and passed its checks; then the journal is written, the originals
// move, byte for byte, into VORAN_SYS\access-originals and the copies take
// their places, all or none: a kill after the journal leaves the import for
// the next command to finish. An interrupted import is finished first, and
// hidden copies a killed one left are removed. Throws AccessImportFailure
// having replaced nothing and left no temporary file.
std::vector<std::string> ImportAccessRegion(const std::filesystem::path& appFolder);

// Finishes an import that a kill or a power cut stopped after its journal was
// written: every converted copy takes its database's place, the whole report
// is written and the journal goes; when a copy is missing, every database
// becomes its original again instead. Returns the report's lines, or nothing
// when no import was waiting. Throws AccessImportFailure when the import's
// own process still runs, the journal is damaged, or the region cannot be
// written (naming the command that finishes it).
std::optional<std::vector<std::string>> FinishInterruptedAccessImport(const std::filesystem::path& appFolder);

// Stores the procedure "transfer" in the converted input database: the saved
// query of that name translated into SQLite where that is exact and it runs
// on the converted tables, otherwise one that changes nothing. Returns the
// report's notes on what was stored and why.
std::vector<std::string> StoreTransferProcedure(const std::filesystem::path& file, const AccessConversionReport& report);

}  // namespace forecast::inputs
