#pragma once
// The failure of a model program's input or output.

#include "platform/failure.h"

#include <stdexcept>
#include <string>

namespace forecast::models {

// A problem with a model program's input (missing, wrong kind, truncated,
// inconsistent) or with writing its output. The message names the file and
// is shown to the planner as it is.
class ModelInputError : public Failure {
 public:
  explicit ModelInputError(const std::string& message) : Failure(message) {}
};

}  // namespace forecast::models
