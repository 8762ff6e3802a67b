// A file or folder that cannot be written while the object lives, even for a
// test run as root (which file modes do not stop): the immutable flag then.
#pragma once

#include <filesystem>

namespace forecast::testing {

class ReadOnly {
 public:
  explicit ReadOnly(std::filesystem::path path);
  ~ReadOnly();
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;
  // False when neither way took: the test cannot show a read-only file here.
  bool Holds() const { return holds_; }

 private:
  std::filesystem::path path_;
  std::filesystem::perms before_;
  bool immutable_ = false;
  bool holds_ = false;
};

}  // namespace forecast::testing
