#pragma once

#include "platform/messages.h"

#include <exception>
#include <string>
#include <string_view>

namespace forecast::mapping {

// The mapping modules report an unexpected failure once, in a box titled
// "Error": the procedure's label, the error number, " - " and the description.
// Callers that see an AlreadyReported failure return failure without a second box.
struct AlreadyReported : std::exception {
  const char* what() const noexcept override { return "already reported"; }
};

// The number shown for a failure: the system's error code when it has one.
int ErrorNumber(const std::exception& failure);

// Shows label & number & " - " & description (& suffix) titled "Error".
void ReportUnexpected(platform::MessageSink& messages, std::string_view label, const std::exception& failure,
                      std::string_view suffix = "");

}  // namespace forecast::mapping
