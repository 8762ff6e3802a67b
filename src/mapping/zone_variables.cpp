#include "mapping/zone_variables.h"

#include "mapping/mapping_errors.h"

#include <set>

namespace forecast::mapping {

bool ZoneVariables::Add(int zone, const std::string& name, double value, platform::MessageSink& messages) {
  auto& variables = zones_[zone];
  if (!variables.emplace(name, value).second) {
    messages.Show("Error in Add Variable To Container: Variable " + name + " already exists for zone " +
                      std::to_string(zone) + ".",
                  "");
    return false;
  }
  return true;
}

double ZoneVariables::Get(int zone, const std::string& name, platform::MessageSink& messages) const {
  const auto found = zones_.find(zone);
  if (found == zones_.end()) {
    messages.Show("Error in Get Variable From Container: Error finding the ZoneVariables container.", "");
    throw AlreadyReported();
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
  std::set<std::string> names;
  for (const auto& [zone, variables] : zones_) {
    for (const auto& [name, value] : variables) names.insert(name);
  }
  return {names.begin(), names.end()};
}

}  // namespace forecast::mapping
