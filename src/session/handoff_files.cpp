/*
 * Writes and reads the one-line files that hand a page name from one program of the suite to the
 * next.
 */
#include "session/handoff_files.h"

#include "inputs/region_files.h"
#include "platform/text_file.h"

namespace forecast {

bool WriteHandoffFile(const std::filesystem::path& appFolder, std::string_view file, std::string_view pageName) {
  return platform::WriteTextLines(inputs::RegionFile(appFolder, file), {std::string(pageName)});
}

std::string ReadResumePageName(const std::filesystem::path& appFolder) {
  const auto lines = platform::ReadTextLines(inputs::RegionFile(appFolder, kResumeFile));
  // A missing, empty or overlong file yields an empty name.
  if (!lines || lines->empty() || lines->size() > inputs::kMaxTextLines) return {};
  return lines->front();
}

}  // namespace forecast
