/*
 * Fits zone K-factors to the region's base year and writes them as residual files. It keeps the
 * region's own residual files aside and can put them back. CalibrateRegion loads the held first
 * period and measures the zone moves under the current residual files. It then fits, turns the fit
 * into residual lines and measures again with the K-factors those lines would give. Finally it
 * keeps the originals and replaces every residual file as one journaled set.
 * RestoreRegionResiduals reverses this through the same journal, and RunCalibrateCommand drives
 * both under a region write lock.
 */
#include "runs/region_calibration.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <cmath>
#include <set>

#include "session/startup.h"
#include "inputs/data_file_catalogue.h"
#include "models/attractiveness_modification.h"
#include "models/residual_file.h"
#include "platform/region_lock.h"
#include "platform/file_set.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"
#include "runs/held_period.h"

namespace forecast::runs {

namespace files = inputs::files;

namespace {

std::filesystem::path CalibFolder(const SessionState& session) { return inputs::FolderPath(session.appFolder, inputs::ModelFolder::Calib); }
std::filesystem::path Journal(const SessionState& session) { return CalibFolder(session) / "calibrate.journal"; }
std::filesystem::path KeptFolder(const SessionState& session) { return CalibFolder(session) / kRegionResidualsFolder; }

// The residual file of each category of both sides, as the region names it.
std::vector<std::filesystem::path> ResidualFiles(const SessionState& session) {
  std::vector<std::filesystem::path> paths;
  // Employment categories come first, then household ones, each numbered from 1; a count of 0 adds
  // no path.
  for (int k = 1; k <= session.regionSettings.empCategoryCount; ++k) paths.push_back(inputs::PerCategoryPath(session.appFolder, files::kEmpCalibration, k));
  for (int k = 1; k <= session.regionSettings.hhCategoryCount; ++k) paths.push_back(inputs::PerCategoryPath(session.appFolder, files::kResCalibration, k));
  return paths;
}

// Copies the region's own residual files aside once, as a whole: into a
// staging folder first, which a rename makes the kept folder.
void KeepRegionResiduals(const SessionState& session) {
  std::error_code ec;
  const std::filesystem::path kept = KeptFolder(session);
  // An existing kept folder means the region's own files were already saved, so a later calibrate
  // does not overwrite them with fitted ones.
  if (std::filesystem::is_directory(kept, ec)) return;
  std::filesystem::path staging = kept;
  staging += ".staging";
  // A staging folder left by an interrupted run is cleared first, so it cannot carry stale files
  // into the kept folder.
  std::filesystem::remove_all(staging, ec);
  std::filesystem::create_directories(staging, ec);
  for (const std::filesystem::path& file : ResidualFiles(session)) {
    // Categories without a residual file are skipped; restore later counts them as fitted files to
    // remove.
    if (!std::filesystem::exists(file, ec)) continue;
    if (!platform::CopyFileReplacing(file, staging / file.filename())) {
      std::filesystem::remove_all(staging, ec);
      throw Failure("The residual file " + file.string() + " cannot be kept aside; nothing was changed.");
    }
  }
  // The rename is the single step that makes the kept folder appear. Until it happens,
  // is_directory above stays false and a retry starts over.
  std::filesystem::rename(staging, kept, ec);
  if (ec) throw Failure("The folder " + kept.string() + " cannot be made; nothing was changed.");
}

// K-factors as ATRMODT.EXE makes them of residual lines, by the file name it asks for.
models::KFactorTable KFactorsFrom(const SessionState& session, std::string_view side,
                                  const std::function<std::optional<std::vector<std::string>>(int category)>& lines) {
  // The side's card decides which categories are asked for. The name callback answers only names
  // that start with the side's prefix and passes the number after it to lines, so a rest beginning
  // with 3 asks for category 3.
  const models::AtrmodCard card = AtrmodCardOf(session, side);
  const std::string prefix = side == "EMP" ? "emprese" : "drmresh";
  return models::ModifyAttractiveness(card, [&](const std::string& name) -> std::optional<std::vector<std::string>> {
           const std::string lower = platform::ToLower(name);
           if (lower.rfind(prefix, 0) != 0) return std::nullopt;
           return lines(std::atoi(lower.c_str() + prefix.size()));
         }).table;
}

// A share of 0.01234 becomes 1.234%, with three decimals and halves rounded to even.
std::string Percent(double share) { return platform::FormatFixedHalfEven(100 * share, 3) + "%"; }

std::string CategoryName(const SessionState& session, bool employment, int category) {
  const auto& names = employment ? session.regionSettings.empCategoryNames : session.regionSettings.hhCategoryNames;
  const std::string name = platform::Trim(names[static_cast<size_t>(category + 1)]);
  return std::string(employment ? "Employment" : "Household") + " category " + std::to_string(category + 1) + (name.empty() ? "" : " (" + name + ")");
}

}  // namespace

CalibrationSummary CalibrateRegion(SessionState& session, platform::MessageSink& messages, const platform::Clock& clock) {
  // Settled before anything is read, so the measurement below sees one consistent set of residual
  // files.
  if (platform::FinishFileSetReplacement(Journal(session))) {
    // A calibrate killed before: its set is now whole, or the old one stands.
  }
  const models::HeldPeriod period = LoadHeldPeriod(session, messages, clock);
  const auto started = std::chrono::steady_clock::now();
  CalibrationSummary summary;
  const int zones = period.employment.ZoneCount();
  // A failure to measure with the region's own files only adds a note: summary.before keeps its
  // default and the fit goes on.
  try {
    const auto regionLines = [&](const inputs::PerCategoryFile& file) {
      return [&session, file](int k) { return platform::ReadTextLines(inputs::PerCategoryPath(session.appFolder, file, k)); };
    };
    summary.before = models::MeasureHeldPeriod(period, KFactorsFrom(session, "EMP", regionLines(files::kEmpCalibration)),
                                               KFactorsFrom(session, "RES", regionLines(files::kResCalibration)));
  } catch (const std::exception& e) {
    summary.notes.push_back(std::string("The region's own residual files cannot be measured: ") + e.what());
  }
  summary.fit = models::FitZoneFactors(period);

  // The files, and the K-factors ATRMODT.EXE will make of them.
  std::vector<platform::FileSetChange> changes;
  // Lines are kept by side and one-based category, so the second measurement uses exactly what
  // will be written, before any file changes.
  std::map<std::pair<bool, int>, std::vector<std::string>> written;
  for (const bool employment : {true, false}) {
    const models::AtrmodCard card = AtrmodCardOf(session, employment ? "EMP" : "RES");
    const int categories = employment ? period.employment.categoryCount : period.households.householdCategories;
    const std::string side = employment ? "employment" : "household";
    // These are notes only: residual files are still written for every category, whatever
    // ATRMOD_RUN, ATTEN_FACTOR or INPUT_FILE say.
    if (card.run == 0) summary.notes.push_back("ATRMOD_RUN of the " + side + " side is 0: the file check leaves its K-factors at 1.");
    if (!(card.attenuation > 0)) {
      summary.notes.push_back("ATTEN_FACTOR of the " + side + " side is not above 0: no residual file can carry its K-factors.");
    }
    // An attenuation that is not above 0, NaN included, is replaced by 1 when the lines are built.
    const double attenuation = card.attenuation > 0 ? card.attenuation : 1.0;
    for (int k = 0; k < categories; ++k) {
      // inputFiles is read by the zero-based category k, while the note names it INPUT_FILE with k
      // + 1.
      if (card.run != 0 && card.inputFiles[static_cast<size_t>(k)] == 0) {
        summary.notes.push_back("INPUT_FILE" + std::to_string(k + 1) + " of the " + side + " side is 0: the file check leaves the category's K-factors at 1.");
      }
      std::vector<double> observed(static_cast<size_t>(zones)), factors(static_cast<size_t>(zones));
      const models::KFactorTable& table = employment ? summary.fit.employment : summary.fit.households;
      for (int z = 0; z < zones; ++z) {
        observed[static_cast<size_t>(z)] = employment ? period.employment.Jobs(z, k)
                                                      : period.households.zones[static_cast<size_t>(z)].households[static_cast<size_t>(k)];
        factors[static_cast<size_t>(z)] = table.At(k, z);
      }
      std::vector<std::string> lines = models::ResidualLines(models::FittedResiduals(observed, factors, attenuation));
      std::string bytes;
      // The bytes to write end each line with CR LF.
      for (const std::string& line : lines) bytes += line + "\r\n";
      changes.push_back({inputs::PerCategoryPath(session.appFolder, employment ? files::kEmpCalibration : files::kResCalibration, k + 1), bytes});
      written[{employment, k + 1}] = std::move(lines);
    }
  }
  // Serves the stored lines by the category number that the name callback parses; a category with
  // no entry reads as absent.
  const auto writtenLines = [&](bool employment) {
    return [&written, employment](int k) -> std::optional<std::vector<std::string>> {
      const auto found = written.find({employment, k});
      if (found == written.end()) return std::nullopt;
      return found->second;
    };
  };
  // The second measurement goes through the same card logic, so it reflects the K-factors the
  // files will give once they are in place.
  summary.after = models::MeasureHeldPeriod(period, KFactorsFrom(session, "EMP", writtenLines(true)), KFactorsFrom(session, "RES", writtenLines(false)));
  summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  // The originals are kept aside before the replacement, so a failure to keep them throws with no
  // residual file changed.
  KeepRegionResiduals(session);
  // All residual files change as one set through the journal, which the next calibrate or restore
  // finishes if this one is interrupted.
  platform::ReplaceFileSet(Journal(session), changes);
  return summary;
}

void RestoreRegionResiduals(const SessionState& session) {
  // A half-finished replacement is settled first, so the files compared below form a whole set.
  platform::FinishFileSetReplacement(Journal(session));
  const std::filesystem::path kept = KeptFolder(session);
  std::error_code ec;
  if (!std::filesystem::is_directory(kept, ec)) {
    throw Failure("There are no residual files of the region's own in " + kept.string() + " to put back: the region was not calibrated here.");
  }
  std::vector<platform::FileSetChange> changes;
  std::set<std::string> keptNames;
  // Every kept file is read before anything changes; one unreadable file throws and leaves the
  // residual files as they are.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(kept, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::optional<std::string> bytes = platform::ReadFileBytes(entry.path());
    if (!bytes) throw Failure("The kept residual file " + entry.path().string() + " cannot be read; nothing was changed.");
    keptNames.insert(platform::ToLower(entry.path().filename().string()));
    changes.push_back({CalibFolder(session) / entry.path().filename(), std::move(bytes)});
  }
  // Fitted files the region did not have go.
  for (const std::filesystem::path& file : ResidualFiles(session)) {
    // Names are compared in lower case, so a kept file that differs only in case still counts as
    // the region's own.
    if (!keptNames.contains(platform::ToLower(file.filename().string()))) changes.push_back({file, std::nullopt});
  }
  platform::ReplaceFileSet(Journal(session), changes);
  // The kept folder is removed only after the set replacement returns, so a later calibrate keeps
  // the region's files afresh.
  std::filesystem::remove_all(kept, ec);
}

std::vector<std::string> CalibrationText(const SessionState& session, const CalibrationSummary& summary) {
  std::vector<std::string> lines;
  for (const models::CategoryFit& c : summary.fit.categories) {
    // The K-factor range is shown as 1/limit and limit; a limit of 4 reads "within 0.25 and 4".
    std::string line = CategoryName(session, c.employment, c.category) + ": " + std::to_string(c.iterations) + " iterations, largest remaining move " +
                       Percent(c.largestMove) + ", K-factors within " + platform::FormatShortestPlain(1 / c.limit) + " and " +
                       platform::FormatShortestPlain(c.limit) + ", " + std::to_string(c.zonesAtLimits.size()) + " zones at the limits";
    if (!c.zonesAtLimits.empty()) {
      line += " (";
      // At most ten zone numbers are listed; with 12 zones at the limits, the first ten appear and
      // the list ends with ", ...)".
      for (size_t i = 0; i < c.zonesAtLimits.size() && i < 10; ++i) line += (i ? ", " : "") + std::to_string(c.zonesAtLimits[i]);
      line += c.zonesAtLimits.size() > 10 ? ", ...)" : ")";
    }
    lines.push_back(line + ".");
    if (!c.note.empty()) lines.push_back("  Note: " + c.note);
  }
  for (const std::string& note : summary.notes) lines.push_back("Note: " + note);
  const auto described = [&](const models::HeldPeriodMoves& moves) {
    if (moves.moves.empty()) return std::string("nothing moves");
    // The first entry of moves is the one reported as the largest.
    const models::ZoneMove& worst = moves.moves.front();
    return Percent(worst.move) + " (zone " + std::to_string(worst.zone) + ", " + CategoryName(session, worst.employment, worst.category) + ")";
  };
  // The before line appears only when measuring with the region's files gave any moves or
  // employment result; after a caught failure both are empty and the line is left out.
  if (!summary.before.moves.empty() || !summary.before.employmentLargest.empty()) {
    lines.push_back("One period with the regional totals held, with the region's residual files: largest zone move " + described(summary.before) + ".");
  }
  lines.push_back("With the fitted residual files: largest zone move " + described(summary.after) + ".");
  lines.push_back("Fitted and measured in " + platform::FormatFixedHalfEven(summary.seconds, 3) + " s.");
  lines.push_back("The residual files in " + CalibFolder(session).string() + " now hold the fit; the region's own are kept in " +
                  KeptFolder(session).string() + " (forecast calibrate --restore puts them back).");
  return lines;
}

int RunCalibrateCommand(const std::filesystem::path& appFolder, bool restore, std::ostream& out, platform::MessageSink& messages) {
  // The region write lock is held for the whole command, from startup to return, under a name that
  // tells a calibrate from a restore.
  const platform::RegionWriteLock region(std::filesystem::absolute(appFolder),
                                         restore ? "forecast calibrate --restore" : "forecast calibrate");
  SessionState session;
  // Startup fills the session from the region folder; a failure is shown through messages and the
  // command exits with 1.
  if (!platform::ShowingFailure(messages, [&] { RunStartup(session, std::filesystem::absolute(appFolder)); })) return 1;
  if (restore) {
    if (!platform::ShowingFailure(messages, [&] { RestoreRegionResiduals(session); })) return 1;
    out << "The region's own residual files are back in " << CalibFolder(session).string() << "." << std::endl;
    return 0;
  }
  platform::SystemClock today;
  CalibrationSummary summary;
  if (!platform::ShowingFailure(messages, [&] { summary = CalibrateRegion(session, messages, today); })) return 1;
  // The report goes to out only after a successful fit; errors reach messages instead, and the
  // exit code is 0 or 1.
  for (const std::string& line : CalibrationText(session, summary)) out << line << '\n';
  out.flush();
  return 0;
}

}  // namespace forecast::runs
