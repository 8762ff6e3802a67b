#pragma once

#include "platform/messages.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace forecast::mapping {

// Per zone, the named values the maps and the densities read.
class ZoneVariables {
 public:
  // A MappingFailure when the zone already holds the name; the first value stays.
  void Add(int zone, const std::string& name, double value);
  // The stored value; a name never stored reads as 0. A zone without any value
  // is a MappingFailure.
  double Get(int zone, const std::string& name) const;
  // The stored value, without messages; nothing when the zone lacks it.
  std::optional<double> Find(int zone, const std::string& name) const;
  bool HasZone(int zone) const { return zones_.count(zone) != 0; }
  size_t ZoneCount() const { return zones_.size(); }
  // Every name held by any zone, in alphabetical order.
  std::vector<std::string> Names() const;

 private:
  std::map<int, std::unordered_map<std::string, double>> zones_;
};

}  // namespace forecast::mapping
