#pragma once
// Putting a saved Access query's SQL back together from the rows that describe it.

#include "inputs/access/query_refused.h"
#include "platform/access_reader.h"

#include <string>
#include <vector>

namespace forecast::inputs {

// Puts the SQL text of a saved Access query back together from the rows
// that describe it: SELECT, INSERT INTO (append), UPDATE and DELETE queries
// over tables of the same file. Queries with parameters, other files,
// make-table, crosstab, union and pass-through queries are refused: a
// QueryRefused with the reason.
std::string SavedQuerySql(const std::vector<platform::SavedQueryRow>& rows);

}  // namespace forecast::inputs
