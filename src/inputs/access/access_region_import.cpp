#include "inputs/access/access_region_import.h"

#include "inputs/database_tables.h"
#include "inputs/access/access_conversion.h"
#include "inputs/access/access_query_translation.h"
#include "inputs/region_files.h"
#include "mapping/densities.h"
#include "platform/app_path.h"
#include "platform/database.h"
#include "platform/database_format.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <algorithm>
#include <fcntl.h>

#include <unistd.h>

namespace forecast::inputs {

namespace {

constexpr std::string_view kResultSuffix = "_forcst_out.mdb";

bool IsRegionDatabaseName(const std::string& name) {
  const std::string lower = platform::ToLower(name);
  if (lower == platform::ToLower(kParmDatabaseFile) || lower == platform::ToLower(kInputDatabaseFile)) return true;
  if (lower.size() > kResultSuffix.size() && lower.ends_with(kResultSuffix)) return true;
  return std::any_of(mapping::kDensityTypes.begin(), mapping::kDensityTypes.end(),
                     [&](const char* type) { return lower == platform::ToLower(std::string(type) + ".mdb"); });
}

// The tables and columns of the two databases the program cannot start without.
std::vector<RequiredTable> RequiredTablesOf(const std::string& name) {
  std::vector<RequiredTable> required;
  const std::string lower = platform::ToLower(name);
  if (lower == platform::ToLower(kParmDatabaseFile)) {
    for (const std::string& table : ParameterTableNames()) {
      RequiredTable entry{table, {"Alpha", "Beta"}};
      if (platform::ToLower(table).rfind("parmse", 0) == 0) {
        entry.columns.insert(entry.columns.end(), {"Emp", "Land", "Lambda"});
      } else {
        entry.columns.insert(entry.columns.end(), {"VacDev", "PerDev", "ResLand", "LagHH"});
        for (int h = 1; h <= 8; ++h) entry.columns.push_back("HH" + std::to_string(h));
      }
      required.push_back(entry);
    }
  } else if (lower == platform::ToLower(kInputDatabaseFile)) {
    for (const std::string& table : InputTableNames()) {
      RequiredTable entry{table, {}};
      if (table == "runtype") entry.columns = {"ID", "run_type", "run_type_desc", "run_type_num_fcst_yrs", "yn_current_run"};
      if (table == "Projections") {
        for (int f = 1; f <= 11; ++f) entry.columns.push_back("F" + std::to_string(f));
      }
      required.push_back(entry);
    }
  }
  return required;
}


struct Staged {
  std::filesystem::path original;
  std::filesystem::path copy;
};

void RemoveStaged(const std::vector<Staged>& staged) {
  std::error_code ec;
  for (const Staged& s : staged) {
    std::filesystem::remove(s.copy, ec);
    std::filesystem::remove(s.copy.string() + "-journal", ec);
  }
}

// Takes back what an import did when it stops before the end, however it
// stops: the kept originals return to their places and the copies go.
struct ImportUndo {
  std::filesystem::path originals;
  std::vector<Staged> staged;    // converted copies beside their originals
  std::vector<Staged> replaced;  // copies already in their originals' places
  bool originalsMade = false;
  bool finished = false;

  explicit ImportUndo(std::filesystem::path folder) : originals(std::move(folder)) {}
  ImportUndo(const ImportUndo&) = delete;
  ImportUndo& operator=(const ImportUndo&) = delete;
  ~ImportUndo() {
    if (finished) return;
    std::error_code ignored;
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
      std::filesystem::rename(originals / it->original.filename(), it->original, ignored);
    }
    RemoveStaged(staged);
    if (originalsMade && std::filesystem::is_empty(originals, ignored)) std::filesystem::remove(originals, ignored);
  }
};

// Puts the original's bytes into the originals' folder while it stays in its
// place: a hard link where the disk allows one, else a copy flushed to disk.
bool KeepOriginal(const std::filesystem::path& original, const std::filesystem::path& kept, std::error_code& ec) {
  std::filesystem::create_hard_link(original, kept, ec);
  if (!ec) return true;
  ec.clear();
  if (!std::filesystem::copy_file(original, kept, ec)) return false;
  const int fd = ::open(kept.c_str(), O_RDONLY | O_CLOEXEC);
  const bool flushed = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!flushed) {
    std::error_code ignored;
    std::filesystem::remove(kept, ignored);
    ec = std::make_error_code(std::errc::io_error);
  }
  return flushed;
}

// A file of the same bytes in the originals' folder is what an import stopped
// half-way (a kill, a power cut) left there; the import may begin again.
bool LeftByAnInterruptedImport(const std::filesystem::path& file, const std::filesystem::path& kept) {
  const std::optional<std::string> here = platform::FileChecksum(file);
  return here && here == platform::FileChecksum(kept);
}

}  // namespace

std::vector<std::string> StoreTransferProcedure(const std::filesystem::path& file, const AccessConversionReport& report) {
  const auto named = [](const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [](const std::string& n) { return platform::EqualsNoCase(n, "transfer"); });
  };
  const std::string unchanged = "a \"transfer\" that changes nothing is stored instead, so the input tables stay as the "
                                "Windows suite last left them.";
  std::vector<std::string> notes;
  std::string sql = "SELECT 1";
  auto db = platform::Database::Open(file);
  platform::Transaction transaction(*db);
  db->Execute("CREATE TABLE " + platform::Database::QuoteIdentifier(platform::Database::kProceduresTable) +
              " (\"name\" TEXT NOT NULL, \"sql\" TEXT NOT NULL)");
  const auto store = [&](const std::string& text) {
    db->Execute("DELETE FROM " + platform::Database::QuoteIdentifier(platform::Database::kProceduresTable));
    db->Execute("INSERT INTO " + platform::Database::QuoteIdentifier(platform::Database::kProceduresTable) + " VALUES (?, ?)",
                {platform::Value("transfer"), platform::Value(text)});
  };
  if (!report.transferSql.empty()) {
    std::string translated;
    std::string why;
    if (!TranslateAccessQuery(report.transferSql, &translated, &why)) {
      notes.push_back("The saved query \"transfer\" (" + report.transferSql + ") uses what SQLite cannot do exactly: " + why +
                      "; " + unchanged);
    } else {
      store(translated);
      // It must run on the copy as it will at every start; a trial that is taken back.
      try {
        platform::Transaction trial(*db);
        db->RunStoredProcedure("transfer");
      } catch (const std::exception& e) {
        translated.clear();
        notes.push_back("The saved query \"transfer\" was translated but does not run on the converted tables (" +
                        std::string(e.what()) + "); " + unchanged);
      }
      if (!translated.empty()) {
        sql = translated;
        notes.push_back("The saved query \"transfer\" (" + report.transferSql + ") is stored as: " + translated);
      }
    }
  } else if (named(report.queries)) {
    notes.push_back("The saved query \"transfer\" cannot be read from the Access file (" +
                    (report.transferUnreadable.empty() ? std::string("no description of it") : report.transferUnreadable) +
                    "); " + unchanged);
  } else if (named(report.modules)) {
    notes.push_back("\"transfer\" is VBA code (a module), which cannot be read here; " + unchanged);
  } else {
    notes.push_back("The database holds no \"transfer\"; " + unchanged);
  }
  store(sql);
  transaction.Commit();
  return notes;
}

std::vector<std::filesystem::path> FindAccessDatabases(const std::filesystem::path& appFolder) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = platform::ResolveAppPath(appFolder, "\\VORAN_SYS");
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || !IsRegionDatabaseName(entry.path().filename().string())) continue;
    if (platform::IsAccessFile(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string AccessRegionRefusal(const std::filesystem::path& appFolder, const std::vector<std::filesystem::path>& files) {
  std::string names;
  for (const auto& file : files) names += (names.empty() ? "" : ", ") + file.string();
  return "The region holds Microsoft Access databases from the Windows suite: " + names +
         ". Bring them over first with: forecast import-access --project " + appFolder.string();
}

std::vector<std::string> ImportAccessRegion(const std::filesystem::path& appFolder) {
  const std::vector<std::filesystem::path> files = FindAccessDatabases(appFolder);
  if (files.empty()) return {"The region in " + appFolder.string() + " holds no Access database; nothing was changed."};
  const std::filesystem::path originals = platform::ResolveChild(files.front().parent_path(), kAccessOriginalsFolder);
  std::error_code ec;
  for (const auto& file : files) {
    if (std::filesystem::exists(originals / file.filename(), ec) &&
        !LeftByAnInterruptedImport(file, originals / file.filename())) {
      throw AccessImportFailure("The folder " + originals.string() + " already holds a file " + file.filename().string() +
                                "; move it away before the import. Nothing was changed.");
    }
  }

  ImportUndo undo{originals};
  std::vector<std::string> lines = {"Access databases brought over into " + appFolder.string(), ""};
  for (const auto& file : files) {
    const std::filesystem::path copy =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    std::filesystem::remove(copy, ec);
    AccessConversionReport converted;
    try {
      converted = ConvertAccessFile(file, copy, RequiredTablesOf(file.filename().string()));
    } catch (const Failure& failure) {
      throw AccessImportFailure(std::string(failure.what()) + " Nothing was changed.");
    }
    undo.staged.push_back({file, copy});
    std::vector<std::string> report = converted.Lines();
    if (platform::EqualsNoCase(file.filename().string(), kInputDatabaseFile)) {
      try {
        for (const std::string& note : StoreTransferProcedure(copy, converted)) report.push_back("  " + note);
      } catch (const std::exception& e) {
        throw AccessImportFailure("The procedure \"transfer\" cannot be stored in the copy of " + file.string() + ": " +
                                  e.what() + " Nothing was changed.");
      }
    }
    lines.insert(lines.end(), report.begin(), report.end());
    lines.push_back("");
  }

  // Everything converted: the originals step aside and the copies take their places.
  std::filesystem::create_directories(originals, ec);
  if (ec) {
    throw AccessImportFailure("The folder " + originals.string() + " cannot be made: " + ec.message() +
                              ". Nothing was changed.");
  }
  undo.originalsMade = true;
  // Each original is kept before its copy replaces it in one rename, so that a
  // kill at any moment leaves every database in its place, old or new.
  for (const Staged& s : undo.staged) {
    const std::filesystem::path kept = originals / s.original.filename();
    std::filesystem::remove(kept, ec);  // only ever a leftover of the same bytes, checked above
    if (!KeepOriginal(s.original, kept, ec)) {
      std::error_code ignored;
      std::filesystem::remove(kept, ignored);
      throw AccessImportFailure("The original " + s.original.string() + " cannot be kept in " + originals.string() +
                                ": " + ec.message() + ". Nothing was changed.");
    }
    std::filesystem::rename(s.copy, s.original, ec);
    if (ec) {
      std::error_code ignored;
      std::filesystem::remove(kept, ignored);
      throw AccessImportFailure("The converted copy of " + s.original.string() + " cannot be put in place: " +
                                ec.message() + ". Nothing was changed.");
    }
    undo.replaced.push_back(s);
  }
  undo.finished = true;
  lines.push_back("The originals are kept byte for byte in " + originals.string() + ".");
  const std::filesystem::path reportFile = files.front().parent_path() / kAccessImportReportFile;
  if (!platform::WriteTextLines(reportFile, lines)) {
    lines.push_back("(The report could not be written to " + reportFile.string() + ".)");
  }
  return lines;
}

}  // namespace forecast::inputs
