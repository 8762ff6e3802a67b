/*
 * Keeps each zone's values in a name-to-value table, held in a map ordered by zone number. A
 * zone's table exists only after its first Add, so Get throws only for a zone that was never given
 * a value. Names gathers the names across all the zone tables.
 */
#include "mapping/zone_variables.h"

#include "mapping/mapping_errors.h"

#include <set>

namespace forecast::mapping {

void ZoneVariables::Add(int zone, const std::string& name, double value) {
  // operator[] creates an empty table the first time a zone is seen, so HasZone is true from the
  // zone's first Add.
  auto& variables = zones_[zone];
  if (!variables.emplace(name, value).second) {
    throw MappingFailure("Error in Add Variable To Container: Variable " + name + " already exists for zone " +
                         std::to_string(zone) + ".");
  }
}

double ZoneVariables::Get(int zone, const std::string& name) const {
  const auto found = zones_.find(zone);
  if (found == zones_.end()) {
    throw MappingFailure("Error in Get Variable From Container: Error finding the ZoneVariables container.");
  }
  const auto value = found->second.find(name);
  return value == found->second.end() ? 0.0 : value->second;
}

std::optional<double> ZoneVariables::Find(int zone, const std::string& name) const {
  const auto found = zones_.find(zone);
  if (found == zones_.end()) return std::nullopt;
  const auto value = found->second.find(name);
  if (value == found->second.end()) return std::nullopt;
  return value->second;
}

std::vector<std::string> ZoneVariables::Names() const {
  // The set removes names shared by several zones and sorts them; e.g. zone 1 {POP, EMP} and zone
  // 2 {EMP} give EMP, POP.
  std::set<std::string> names;
  for (const auto& [zone, variables] : zones_) {
    for (const auto& [name, value] : variables) names.insert(name);
  }
  return {names.begin(), names.end()};
}

}  // namespace forecast::mapping
