/*
 * Reads the current run's first period into memory for fitting and measuring. It parses the EMPAL
 * and DRAM cards as the card writer would produce them, reads the calibration employment and
 * household tables and an impedance matrix, then holds the regional totals. Each ModelInputError
 * from a reader or parser is rethrown as a Failure that names the file or card, so callers deal
 * with one kind of error.
 */
#include "runs/held_period.h"

#include "inputs/data_file_catalogue.h"
#include "inputs/model_cards.h"
#include "models/model_error.h"
#include "platform/failure.h"
#include "platform/text_file.h"

namespace forecast::runs {

namespace files = inputs::files;

namespace {

// Calls a table reader with the file's folder and bare name, the form the model readers take, and
// puts the full path in front of any input error.
template <typename Read>
auto ReadModelFile(const std::filesystem::path& file, Read read) {
  try {
    return read(file.parent_path(), file.filename().string());
  } catch (const models::ModelInputError& error) {
    throw Failure(file.string() + ": " + error.what());
  }
}

}  // namespace

models::AtrmodCard AtrmodCardOf(const SessionState& session, std::string_view side) {
  try {
    return models::ParseAtrmodCard(inputs::AtrmodCardLines(session, side), "ATRMOD.CRD");
  } catch (const models::ModelInputError& error) {
    throw Failure(std::string("The ATRMOD card of the side ") + std::string(side) + " cannot be read: " + error.what());
  }
}

models::HeldPeriod LoadHeldPeriod(SessionState& session, platform::MessageSink& messages, const platform::Clock& clock) {
  // Stops before ForecastYear is asked about run 0, which here stands for no current run.
  if (session.currentRunIndex == 0) throw Failure("No run of the region is the current one.");
  const int year = session.ForecastYear(session.currentRunIndex, 1);
  inputs::CardContext context{session, messages, clock};
  models::HeldPeriod period;
  try {
    period.empal = models::ParseEmpalCard(inputs::EmpalCardLines(context, year, 1), "EMPAL.CRD");
    period.dram = models::ParseDramCard(inputs::DramCardLines(context, year, 1), "DRAM.CRD");
  } catch (const models::ModelInputError& error) {
    throw Failure(std::string("The cards of the first period cannot be read: ") + error.what());
  }
  const std::filesystem::path& app = session.appFolder;
  period.employment = ReadModelFile(inputs::FilePath(app, files::kCalibDrmEmp), models::ReadEmploymentTable);
  period.households = ReadModelFile(inputs::FilePath(app, files::kCalibDrmDat), models::ReadHouseholdTable);
  const std::filesystem::path original = inputs::FilePath(app, files::kOriginalImpedance);
  // The held-aside original impedances are read when that file is usable; otherwise the working
  // impedance file is read.
  period.impedance = ReadModelFile(platform::IsUsableFile(original) ? original : inputs::FilePath(app, files::kImpedance),
                                   models::ReadImpedanceMatrix);
  // Both tables are stamped with the EMPAL card's start year before the totals are held, whatever
  // years the files themselves carry.
  period.employment.year = period.households.year = period.empal.preamble.startYear;
  models::HoldRegionalTotals(&period);
  return period;
}

}  // namespace forecast::runs
