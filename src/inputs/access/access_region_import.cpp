// Importing the region's Access databases in VORAN_SYS, keeping the originals.
#include "inputs/access/access_region_import.h"

#include "inputs/database_tables.h"
#include "inputs/access/access_conversion.h"
#include "inputs/access/access_query_translation.h"
#include "inputs/region_files.h"
#include "inputs/density_tables.h"
#include "platform/checksum.h"
#include "platform/region_lock.h"
#include "platform/app_path.h"
#include "platform/database.h"
#include "platform/database_format.h"
#include "platform/temporary_file.h"
#include "platform/text.h"
#include "platform/kill_point.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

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


// One database of an import: its place in VORAN_SYS and its converted copy beside it.
struct Staged {
  std::filesystem::path original;
  std::filesystem::path copy;
};

// The converted copies of an import not yet decided: they go when it stops.
struct StagedCopies {
  std::vector<Staged> staged;
  bool handedOver = false;
  StagedCopies() = default;
  StagedCopies(const StagedCopies&) = delete;
  StagedCopies& operator=(const StagedCopies&) = delete;
  ~StagedCopies() {
    if (handedOver) return;
    for (const Staged& s : staged) platform::RemoveTemporary(s.copy);
  }
};

// The record of an import from the moment it is decided until its end: the
// databases with their copies and the whole report. The next command reads it
// and finishes the import, so that a kill leaves no region half converted.
struct ImportJournal {
  long process = 0;
  std::vector<Staged> databases;
  std::vector<std::string> report;
};

constexpr const char* kJournalHeading = "forecast access import";

bool WriteJournal(const std::filesystem::path& file, const ImportJournal& journal) {
  std::vector<std::string> lines = {kJournalHeading, "process\t" + std::to_string(journal.process)};
  for (const Staged& s : journal.databases) {
    lines.push_back("database\t" + s.original.filename().string() + "\t" + s.copy.filename().string());
  }
  lines.push_back("report");
  lines.insert(lines.end(), journal.report.begin(), journal.report.end());
  return platform::WriteTextLines(file, lines);
}

// A plain name in VORAN_SYS: a journal never leads to a file elsewhere.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

ImportJournal ReadJournal(const std::filesystem::path& file) {
  const auto damaged = [&](const std::string& why) {
    return AccessImportFailure("The record of an interrupted import of the Access databases, " + file.string() +
                               ", cannot be read (" + why + "); nothing was changed. Look at the databases in " +
                               file.parent_path().string() + " and remove the record.");
  };
  const auto lines = platform::ReadTextLines(file);
  if (!lines) throw damaged("the file cannot be read");
  if (lines->size() < 3 || (*lines)[0] != kJournalHeading || !(*lines)[1].starts_with("process\t")) {
    throw damaged("its heading is not the program's");
  }
  ImportJournal journal;
  journal.process = std::strtol((*lines)[1].c_str() + 8, nullptr, 10);
  size_t at = 2;
  for (; at < lines->size() && (*lines)[at] != "report"; ++at) {
    const std::vector<std::string> fields = platform::Split((*lines)[at], '\t');
    if (fields.size() != 3 || fields[0] != "database" || !IsPlainName(fields[1]) || !IsRegionDatabaseName(fields[1]) ||
        !IsPlainName(fields[2]) || platform::TemporaryOwner(fields[2]) == 0) {
      throw damaged("line " + std::to_string(at + 1) + " names no database of the region and its copy");
    }
    journal.databases.push_back({file.parent_path() / fields[1], file.parent_path() / fields[2]});
  }
  if (at == lines->size() || journal.databases.empty()) throw damaged("it lists no databases");
  journal.report.assign(lines->begin() + static_cast<std::ptrdiff_t>(at) + 1, lines->end());
  return journal;
}

// Puts the original's bytes into the originals' folder while it stays in its
// place: a hard link where the disk allows one, else a copy flushed to disk.
bool KeepOriginal(const std::filesystem::path& original, const std::filesystem::path& kept) {
  std::error_code ec;
  std::filesystem::create_hard_link(original, kept, ec);
  return !ec || platform::CopyFileReplacing(original, kept);
}

// The same file (a hard link) or a file of the same bytes.
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  const std::optional<std::string> here = platform::FileChecksum(a);
  return here && here == platform::FileChecksum(b);
}

// A file of the same bytes in the originals' folder is what an import stopped
// half-way before its journal was kept left there; the import may begin again.
bool LeftByAnInterruptedImport(const std::filesystem::path& file, const std::filesystem::path& kept) {
  return SameBytes(file, kept);
}

// A database still waiting for its copy: the Access file is (or, renamed
// away by hand, was) in its place.
bool Pending(const Staged& s) {
  std::error_code ec;
  return !std::filesystem::exists(s.original, ec) || platform::IsAccessFile(s.original);
}

// Whether every database still waiting has its copy and its original.
bool CanBeFinished(const ImportJournal& journal, const std::filesystem::path& originals, std::string* missing) {
  std::error_code ec;
  for (const Staged& s : journal.databases) {
    if (!Pending(s)) continue;
    if (!std::filesystem::is_regular_file(s.copy, ec)) {
      *missing = "the converted copy of " + s.original.filename().string() + " is missing";
      return false;
    }
    if (!std::filesystem::exists(s.original, ec) && !std::filesystem::exists(originals / s.original.filename(), ec)) {
      *missing = "the original " + s.original.filename().string() + " is missing";
      return false;
    }
  }
  return true;
}

// Each original is kept before its copy replaces it in one rename; what was
// done already is seen on the disk and not done again, so that this may be
// stopped anywhere and run once more.
void RollForward(const ImportJournal& journal, const std::filesystem::path& originals) {
  std::error_code ec;
  std::filesystem::create_directories(originals, ec);
  if (ec) throw AccessImportFailure("The folder " + originals.string() + " cannot be made: " + ec.message() + ".");
  for (const Staged& s : journal.databases) {
    if (!Pending(s)) {
      platform::RemoveTemporary(s.copy);
      continue;
    }
    const std::filesystem::path kept = originals / s.original.filename();
    if (std::filesystem::exists(s.original, ec) && !SameBytes(s.original, kept)) {
      // Only ever an unfinished keeping of this same original: the journal's import checked the folder.
      std::filesystem::remove(kept, ec);
      if (!KeepOriginal(s.original, kept)) {
        std::filesystem::remove(kept, ec);
        throw AccessImportFailure("The original " + s.original.string() + " cannot be kept in " + originals.string() +
                                  (platform::DiskTooFullFor(kept, std::filesystem::file_size(s.original, ec))
                                       ? ": the disk is full."
                                       : "."));
      }
    }
    platform::KillPoint();
    std::filesystem::rename(s.copy, s.original, ec);
    if (ec) {
      throw AccessImportFailure("The converted copy of " + s.original.string() + " cannot be put in place: " +
                                ec.message() + ".");
    }
    platform::KillPoint();
  }
}

// Puts every original back in its place and removes the copies: the region
// is as it was before the import.
void RollBack(const ImportJournal& journal, const std::filesystem::path& originals) {
  std::error_code ec;
  for (const Staged& s : journal.databases) {
    const std::filesystem::path kept = originals / s.original.filename();
    if (!Pending(s)) {
      if (!platform::IsAccessFile(kept)) {
        throw AccessImportFailure("The original of " + s.original.string() + " is not in " + originals.string() +
                                  "; the import can be neither finished nor undone.");
      }
      std::filesystem::rename(kept, s.original, ec);
      if (ec) {
        throw AccessImportFailure("The original " + kept.string() + " cannot be put back: " + ec.message() + ".");
      }
      platform::KillPoint();
    } else if (std::filesystem::exists(s.original, ec) && SameBytes(s.original, kept)) {
      std::filesystem::remove(kept, ec);
    } else if (!std::filesystem::exists(s.original, ec)) {
      std::filesystem::rename(kept, s.original, ec);
    }
  }
  for (const Staged& s : journal.databases) platform::RemoveTemporary(s.copy);
  if (std::filesystem::is_empty(originals, ec)) std::filesystem::remove(originals, ec);
}

// The last step of an import: the whole report is written, then the journal goes.
std::vector<std::string> Complete(const std::filesystem::path& journalFile, std::vector<std::string> lines) {
  const std::filesystem::path reportFile = journalFile.parent_path() / kAccessImportReportFile;
  if (!platform::WriteTextLines(reportFile, lines)) {
    lines.push_back("(The report could not be written to " + reportFile.string() + ".)");
  }
  platform::KillPoint();
  std::error_code ec;
  std::filesystem::remove(journalFile, ec);
  if (ec) {
    throw AccessImportFailure("The record of the import, " + journalFile.string() + ", cannot be removed: " +
                              ec.message() + ".");
  }
  return lines;
}

// Finishes the journal's import, or undoes it when it cannot be finished.
std::vector<std::string> FinishJournal(const std::filesystem::path& journalFile, const ImportJournal& journal) {
  const std::filesystem::path originals = platform::ResolveChild(journalFile.parent_path(), kAccessOriginalsFolder);
  std::string missing;
  if (CanBeFinished(journal, originals, &missing)) {
    RollForward(journal, originals);
    return Complete(journalFile, journal.report);
  }
  RollBack(journal, originals);
  return Complete(journalFile,
                  {"The import of the Access databases into " + journalFile.parent_path().parent_path().string() +
                       " was stopped and cannot be finished: " + missing + ".",
                   "Every database is its Access original again; run forecast import-access to convert them."});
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
    std::optional<std::string> translated;
    try {
      translated = TranslateAccessQuery(report.transferSql);
    } catch (const QueryRefused& refused) {
      notes.push_back("The saved query \"transfer\" (" + report.transferSql + ") uses what SQLite cannot do exactly: " +
                      refused.what() + "; " + unchanged);
    }
    if (translated) {
      store(*translated);
      // It must run on the copy as it will at every start; a trial that is taken back.
      try {
        platform::Transaction trial(*db);
        db->RunStoredProcedure("transfer");
      } catch (const Failure& e) {
        translated.reset();
        notes.push_back("The saved query \"transfer\" was translated but does not run on the converted tables (" +
                        std::string(e.what()) + "); " + unchanged);
      }
      if (translated) {
        sql = *translated;
        notes.push_back("The saved query \"transfer\" (" + report.transferSql + ") is stored as: " + *translated);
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

std::optional<std::vector<std::string>> FinishInterruptedAccessImport(const std::filesystem::path& appFolder) {
  const std::filesystem::path journalFile =
      platform::ResolveChild(platform::ResolveAppPath(appFolder, "\\VORAN_SYS"), kAccessImportJournalFile);
  std::error_code ec;
  if (!std::filesystem::exists(journalFile, ec)) return std::nullopt;
  // Finishing writes the region: no other writer may work meanwhile, even
  // when a reading command is the one that found the journal.
  const platform::RegionWriteLock region(std::filesystem::absolute(appFolder), "forecast, finishing an Access import");
  const ImportJournal journal = ReadJournal(journalFile);
  if (journal.process != ::getpid() && platform::ProcessRuns(static_cast<pid_t>(journal.process))) {
    throw AccessImportFailure("The Access databases of the region are being converted by process " +
                              std::to_string(journal.process) + "; try again once it has ended.");
  }
  try {
    return FinishJournal(journalFile, journal);
  } catch (const AccessImportFailure& failure) {
    throw AccessImportFailure("An import of the Access databases was stopped half-way and cannot be finished here: " +
                              std::string(failure.what()) + " Run forecast import-access --project " +
                              appFolder.string() + " where the region can be written.");
  }
}

std::vector<std::string> ImportAccessRegion(const std::filesystem::path& appFolder) {
  // An import a kill stopped is finished first; its report covers every database it converted.
  const std::optional<std::vector<std::string>> finished = FinishInterruptedAccessImport(appFolder);
  const std::vector<std::filesystem::path> files = FindAccessDatabases(appFolder);
  if (files.empty() && finished) return *finished;
  if (files.empty()) return {"The region in " + appFolder.string() + " holds no Access database; nothing was changed."};
  const std::filesystem::path voranSys = files.front().parent_path();
  // Copies a killed import left before it was decided, full-size, go first.
  platform::RemoveStaleTemporaryFiles(voranSys);
  const std::filesystem::path originals = platform::ResolveChild(voranSys, kAccessOriginalsFolder);
  std::error_code ec;
  for (const auto& file : files) {
    if (std::filesystem::exists(originals / file.filename(), ec) &&
        !LeftByAnInterruptedImport(file, originals / file.filename())) {
      throw AccessImportFailure("The folder " + originals.string() + " already holds a file " + file.filename().string() +
                                "; move it away before the import. Nothing was changed.");
    }
  }

  StagedCopies staged;
  std::vector<std::string> lines = {"Access databases brought over into " + appFolder.string(), ""};
  for (const auto& file : files) {
    const std::filesystem::path copy = platform::TemporaryPathFor(file);
    AccessConversionReport converted;
    try {
      converted = ConvertAccessFile(file, copy, RequiredTablesOf(file.filename().string()));
    } catch (const Failure& failure) {
      throw AccessImportFailure(std::string(failure.what()) + " Nothing was changed.");
    }
    staged.staged.push_back({file, copy});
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
    platform::KillPoint();
  }
  lines.push_back("The originals are kept byte for byte in " + originals.string() + ".");

  // Everything converted: from the journal on, the import is decided and a
  // kill leaves it for the next command to finish.
  const ImportJournal journal{::getpid(), staged.staged, lines};
  const std::filesystem::path journalFile = voranSys / kAccessImportJournalFile;
  if (!WriteJournal(journalFile, journal)) {
    std::filesystem::remove(journalFile, ec);
    throw AccessImportFailure("The record of the import cannot be written to " + journalFile.string() +
                              (platform::DiskTooFullFor(journalFile, 4096) ? ": the disk is full." : ".") +
                              " Nothing was changed.");
  }
  staged.handedOver = true;
  platform::KillPoint();
  try {
    RollForward(journal, originals);
  } catch (const AccessImportFailure& failure) {
    // Taken back here; when even that fails, the journal stays for the next command.
    try {
      RollBack(journal, originals);
      std::filesystem::remove(journalFile, ec);
    } catch (const AccessImportFailure&) {
    }
    throw AccessImportFailure(std::string(failure.what()) + " Nothing was changed.");
  }
  return Complete(journalFile, lines);
}

}  // namespace forecast::inputs
