/*
 * Builds a small demo region with a chosen period count and runs start-up on it in the
 * constructor. It then resolves file paths inside that region. Per-period paths take the period's
 * year and the session's current run code, so they rely on that start-up having run.
 */
#include "run_region.h"

#include "session/startup.h"
#include "runs/file_check.h"
#include "runs/forecast_run.h"

#include <stdexcept>

namespace forecast::testing {

inputs::DemoRegionOptions DemoOptions(int periods) {
  inputs::DemoRegionOptions options = DemoRegionFolder::SmallOptions();
  options.periods = periods;
  return options;
}

RunRegion::RunRegion(int periods) : region(DemoOptions(periods)) {
  RunStartup(app.session, region.Path());
}

std::filesystem::path RunRegion::File(const inputs::ModelFile& file) const { return inputs::FilePath(Path(), file); }

std::filesystem::path RunRegion::Period(const inputs::PerPeriodFile& file, int period) const {
  return inputs::PerPeriodPath(Path(), file, Year(period), app.session.CurrentRunCode());
}

std::filesystem::path RunRegion::Period(const inputs::PerPeriodFile& file, int period,
                                        inputs::ModelFolder folder) const {
  return inputs::PerPeriodPath(Path(), file, Year(period), app.session.CurrentRunCode(), folder);
}

void RunRegion::PrepareForecast() {
  if (runs::RunFileCheck(app.services, {}) != runs::FileCheckOutcome::Done) throw std::runtime_error("file check failed");
  runs::WriteAllCards(app.services);
  if (!runs::CopySettingsForModels(app.session)) throw std::runtime_error("settings copy failed");
  // Clears what the check, the cards and the settings copy recorded, so a test sees only what the
  // forecast it runs next produces.
  app.messages.shown.clear();
  models.runs.clear();
  app.processes.runs.clear();
}

}  // namespace forecast::testing
