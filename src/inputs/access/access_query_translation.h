#pragma once
// Translating a saved Access action query into SQL that SQLite runs the same way.

#include "inputs/access/query_refused.h"

#include <string>
#include <string_view>

namespace forecast::inputs {

// Translates the SQL of a saved Access action query into SQL that SQLite runs
// with the same effect, where the query uses only what SQLite can do exactly:
// [bracketed] names, #date# literals, True/False, the & operator, IIf, Nz,
// INSERT INTO ... SELECT (or VALUES), UPDATE ... [INNER JOIN ... ON ...] SET
// ... WHERE and DELETE ... FROM ... WHERE. Anything else is refused: a
// QueryRefused with the reason.
std::string TranslateAccessQuery(std::string_view access);

}  // namespace forecast::inputs
