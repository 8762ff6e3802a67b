/*
 * Turns any exception into a MappingFailure, so each mapping step reports its failure in one
 * shape.
 */
#include "mapping/mapping_errors.h"

#include <system_error>

namespace forecast::mapping {

int ErrorNumber(const std::exception& failure) {
  if (const auto* system = dynamic_cast<const std::system_error*>(&failure)) return system->code().value();
  return 0;
}

MappingFailure Unexpected(std::string_view label, const std::exception& failure, std::string_view suffix) {
  // A MappingFailure is returned as it is, so nested Unexpected calls do not stack labels; the
  // innermost wording wins.
  if (const auto* own = dynamic_cast<const MappingFailure*>(&failure)) return *own;
  return MappingFailure(
      std::string(label) + std::to_string(ErrorNumber(failure)) + " - " + failure.what() + std::string(suffix), "Error");
}

void ReportUnexpected(platform::MessageSink& messages, std::string_view label, const std::exception& failure,
                      std::string_view suffix) {
  const MappingFailure worded = Unexpected(label, failure, suffix);
  messages.Show(worded.what(), worded.Title());
}

}  // namespace forecast::mapping
