// A command prefix that holds the programs it starts until the test lets them go.
#pragma once

#include <filesystem>
#include <fstream>

namespace forecast::testing {

// Writes a script that starts its arguments once Release() was called (or after
// ten seconds, so that a failing test does not hang). Tests that must act while
// a program runs wait for their own condition instead of a fixed sleep.
class HeldPrograms {
 public:
  explicit HeldPrograms(const std::filesystem::path& folder)
      : prefix_(folder / "held.sh"), release_(folder / "held.release") {
    std::ofstream(prefix_) << "#!/bin/sh\ni=0\nwhile [ ! -e '" << release_.string()
                           << "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\nexec \"$@\"\n";
    std::filesystem::permissions(prefix_, std::filesystem::perms::owner_all);
  }
  const std::filesystem::path& Prefix() const { return prefix_; }
  void Release() const { std::ofstream(release_).close(); }

 private:
  std::filesystem::path prefix_;
  std::filesystem::path release_;
};

}  // namespace forecast::testing
