#pragma once

#include <filesystem>
#include <string>

namespace forecast::testing {

// The Access samples kept with the tests (see data/README.md).
inline std::filesystem::path AccessSample(const std::string& name) {
  return std::filesystem::path(ACCESS_SAMPLES_DIR) / name;
}

}  // namespace forecast::testing
