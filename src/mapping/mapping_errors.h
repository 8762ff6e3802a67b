#pragma once

#include "platform/failure.h"
#include "platform/messages.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace forecast::mapping {

// A mapping procedure's own failure, worded as the planner reads it, in an
// untitled box unless a title is given.
class MappingFailure : public Failure {
 public:
  explicit MappingFailure(const std::string& message, std::string title = "") : Failure(message, std::move(title)) {}
};

// The number shown for a failure: the system's error code when it has one.
int ErrorNumber(const std::exception& failure);

// The failure a mapping procedure gives up with: a MappingFailure as it is
// worded; any other in a box titled "Error" as label & number & " - " &
// description (& suffix). The procedures throw Failure with the description
// and let this one place add the label; the number is the system's error code
// for a failure of the file system, 0 for their own.
MappingFailure Unexpected(std::string_view label, const std::exception& failure, std::string_view suffix = "");

// Shows Unexpected(label, failure, suffix), for a procedure that reports its failure itself.
void ReportUnexpected(platform::MessageSink& messages, std::string_view label, const std::exception& failure,
                      std::string_view suffix = "");

}  // namespace forecast::mapping
