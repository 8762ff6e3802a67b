#pragma once

// SHA-256 digests: of a file's bytes, and of texts fed in pieces (the record
// of what a period was forecast from). Digests already stored in a region are
// compared with new ones, so both stay the plain SHA-256 in lower-case hexadecimal.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace forecast::platform {

// A SHA-256 digest built up from pieces of text.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(std::string_view bytes);
  // The digest of everything added so far, in hexadecimal; more may be added after.
  std::string Hex() const;

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// The SHA-256 of a file's bytes in hexadecimal, or nothing when it cannot be read.
std::optional<std::string> FileChecksum(const std::filesystem::path& file);

}  // namespace forecast::platform
