#pragma once
// A row of a parameter table kept as texts, exactly as the database gives them.

#include "platform/text.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forecast {

// A row of a parameter table kept as texts, exactly as the database gives them.
class TextRecord {
 public:
  void Set(const std::string& column, std::string value) {
    for (auto& entry : entries_) {
      if (platform::EqualsNoCase(entry.first, column)) {
        entry.second = std::move(value);
        return;
      }
    }
    entries_.emplace_back(column, std::move(value));
  }
  // The text of a column, "" when the record has none.
  std::string Get(std::string_view column) const {
    for (const auto& entry : entries_) {
      if (platform::EqualsNoCase(entry.first, column)) return entry.second;
    }
    return {};
  }
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace forecast
