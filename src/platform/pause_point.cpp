// A test hook that holds a writing program still at a chosen place.
#include "platform/pause_point.h"

#include "platform/text_file.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

namespace forecast::platform {

void PausePoint(std::string_view step) {
  const char* armed = std::getenv(kPauseStepVariable);
  const char* file = std::getenv(kPauseFileVariable);
  // The pause happens only when both settings exist, the file name is not empty, and the step
  // matches exactly.
  if (!armed || !file || *file == '\0' || step != armed) return;
  const std::filesystem::path signal(file);
  // If the signal file cannot be written, the program goes on without pausing.
  if (!WriteTextLines(signal, {std::to_string(::getpid())})) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  std::error_code ec;
  // Polls every 20 ms; an error from exists ends the wait as though the file were removed.
  while (std::filesystem::exists(signal, ec) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace forecast::platform
