#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace forecast::testing {

// A file that begins as a Jet 3 database does: enough for every check that
// tells an Access file by its header.
inline void WriteAccessHeader(const std::filesystem::path& file) {
  std::string bytes(2048, '\0');
  bytes[1] = '\x01';
  bytes.replace(4, 15, "Standard Jet DB");
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace forecast::testing
