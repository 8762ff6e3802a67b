#pragma once
// The failure of an Access query that cannot come over as SQLite runs it.

#include "platform/failure.h"

namespace forecast::inputs {

// Why a saved Access query is not taken over ("it asks for parameters", "the
// function Format has no exact counterpart"): a clause for a note, not a message of its own.
class QueryRefused : public Failure {
 public:
  using Failure::Failure;
};

}  // namespace forecast::inputs
