// Computing the K-factors that modify the zones' attractiveness.
#include "models/attractiveness_modification.h"

#include <algorithm>
#include <cmath>

#include "models/model_error.h"
#include "models/residual_file.h"

namespace forecast::models {

std::string ResidualFileName(KFactorSide side, int category) {
  // The category number is used as given; e.g. households, category 3 gives drmresh3.bin.
  return (side == KFactorSide::Employment ? "emprese" : "drmresh") + std::to_string(category) + ".bin";
}

// Compares logarithms, so a factor and its reciprocal need the same limit. Zero, negative and
// non-finite entries are skipped, and an empty list gives 4. E.g. needed {0.05, 10}: the widest
// |log| is |log 0.05| ≈ 3.0, so 4 (log 1.39) and 16 (2.77) fail and 64 (4.16) is returned.
double KFactorLimit(const std::vector<double>& needed) {
  constexpr double kRounding = 1e-9;
  double widest = 0;
  for (double k : needed) {
    if (k > 0 && std::isfinite(k)) widest = std::max(widest, std::fabs(std::log(k)));
  }
  // The loop tries 4, 16, ... up to 4^10 inclusive. These are exact powers of two in a double, so
  // the last step still meets limit <= kWidestKFactorLimit.
  for (double limit = kHighestKFactor; limit <= kWidestKFactorLimit; limit *= 4) {
    if (widest <= std::log(limit) + kRounding) return limit;
  }
  return kWidestKFactorLimit;
}

AttractivenessModification ModifyAttractiveness(const AtrmodCard& card, const ResidualLookup& residuals) {
  AttractivenessModification result;
  // Every factor starts at 1. Skipped categories, zones not in the file and zones with a zero
  // estimate therefore keep 1 unless set below.
  result.table = KFactorTable::Ones(card.side, card.zoneCount, card.categoryCount);
  for (int k = 1; k <= card.categoryCount; ++k) {
    KFactorCategorySummary summary;
    if (card.run == 0) {
      summary.source = "none (ATRMOD_RUN is 0)";
      result.categories.push_back(summary);
      continue;
    }
    if (card.inputFiles[static_cast<size_t>(k - 1)] == 0) {
      summary.source = "none (INPUT_FILE" + std::to_string(k) + " is 0)";
      result.categories.push_back(summary);
      continue;
    }
    std::string name = ResidualFileName(card.side, k);
    std::optional<std::vector<std::string>> lines = residuals(name);
    // The .TXT fallback is tried for category 1 only. The error below names the category's own
    // file, not the fallback.
    if (!lines && k == 1) {
      name = card.side == KFactorSide::Employment ? "EMPRES.TXT" : "DRMRES.TXT";
      lines = residuals(name);
    }
    if (!lines) {
      throw ModelInputError("The residual file " + ResidualFileName(card.side, k) + " of category " + std::to_string(k) +
                            " is missing, and INPUT_FILE" + std::to_string(k) + " asks for it.");
    }
    summary.source = name;
    const std::vector<ResidualRow> rows = ParseResidualLines(*lines, name);
    // seen catches a zone given twice in the file. raw starts at 1, so a zone whose estimate is
    // not above 0 keeps 1.
    std::vector<bool> seen(static_cast<size_t>(card.zoneCount), false);
    std::vector<double> raw(static_cast<size_t>(card.zoneCount), 1.0);
    std::vector<double> observedNeeds;
    for (const ResidualRow& row : rows) {
      if (row.zone > card.zoneCount) {
        throw ModelInputError(name + " names zone " + std::to_string(row.zone) + "; the region has " + std::to_string(card.zoneCount) + " zones.");
      }
      const auto zone = static_cast<size_t>(row.zone - 1);
      if (seen[zone]) throw ModelInputError(name + " gives zone " + std::to_string(row.zone) + " more than once.");
      seen[zone] = true;
      ++summary.zonesRead;
      if (row.estimated > 0) {
        // E.g. observed 30, estimated 10 and attenuation 0.5 give 3^0.5 ≈ 1.73. Only zones
        // observed above 0 decide the limit, because observed 0 gives a factor of 0 that no limit
        // could hold.
        raw[zone] = std::pow(row.observed / row.estimated, card.attenuation);
        if (row.observed > 0) observedNeeds.push_back(raw[zone]);
      }
    }
    summary.limit = KFactorLimit(observedNeeds);
    // smallest and largest start at the opposite bounds, so the first factor in the loop replaces
    // both.
    summary.smallest = summary.limit;
    summary.largest = 1 / summary.limit;
    for (size_t zone = 0; zone < raw.size(); ++zone) {
      if (!seen[zone]) continue;
      // A zone observed at 0 has raw 0: it is raised to 1/limit and counted as bounded.
      const double factor = std::clamp(raw[zone], 1 / summary.limit, summary.limit);
      // A factor a hair beyond the limit is the limit written as a residual, not bounded.
      if (std::fabs(std::log(factor / raw[zone])) > 1e-9 || raw[zone] == 0) ++summary.zonesBounded;
      // Factors are stored by category, each category filling a block of zoneCount entries; e.g.
      // with 100 zones, category 2 and zone index 4 the entry is 104.
      result.table.factors[static_cast<size_t>(k - 1) * static_cast<size_t>(card.zoneCount) + zone] = factor;
      summary.smallest = std::min(summary.smallest, factor);
      summary.largest = std::max(summary.largest, factor);
    }
    // With no rows read, the start values 1/limit and limit are reset to 1. When some zones were
    // missing from the file, their factor of 1 is folded into the range.
    if (summary.zonesRead == 0) summary.smallest = summary.largest = 1;
    if (summary.zonesRead < card.zoneCount) summary.smallest = std::min(summary.smallest, 1.0);
    if (summary.zonesRead < card.zoneCount) summary.largest = std::max(summary.largest, 1.0);
    result.categories.push_back(summary);
  }
  return result;
}

}  // namespace forecast::models
