#pragma once

#include "platform/failure.h"
#include "platform/messages.h"

#include <exception>
#include <string>
#include <string_view>

namespace forecast::mapping {

// A mapping procedure's own failure, worded as the planner reads it, in an
// untitled box.
class MappingFailure : public Failure {
 public:
  explicit MappingFailure(const std::string& message) : Failure(message, "") {}
};

// The number shown for a failure: the system's error code when it has one.
int ErrorNumber(const std::exception& failure);

// The mapping modules report a failure once, where the procedure gives up: a
// MappingFailure as it is worded; any other in a box titled "Error" as label &
// number & " - " & description (& suffix).
void ReportUnexpected(platform::MessageSink& messages, std::string_view label, const std::exception& failure,
                      std::string_view suffix = "");

}  // namespace forecast::mapping
