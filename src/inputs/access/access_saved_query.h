#pragma once

#include "platform/access_reader.h"

#include <string>
#include <vector>

namespace forecast::inputs {

// Puts the SQL text of a saved Access query back together from the rows
// that describe it: SELECT, INSERT INTO (append), UPDATE and DELETE queries
// over tables of the same file. Queries with parameters, other files,
// make-table, crosstab, union and pass-through queries are refused with the
// reason (false, *reason set).
bool SavedQuerySql(const std::vector<platform::SavedQueryRow>& rows, std::string* sql, std::string* reason);

}  // namespace forecast::inputs
