#pragma once
// The rules stored SQL runs under: what it may touch, how long it may run,
// how much memory it may take and how much it may add to its database.

#include "platform/database.h"

#include <string>

struct sqlite3;

namespace forecast::platform {

// The engine's error as a DatabaseError: its words after the prefix and, where
// it knows one, the cause a user can act on.
DatabaseError EngineError(sqlite3* db, int code, const std::string& prefix);

// Runs every statement of the text on the connection under the rules; throws
// DatabaseError whose message begins with the prefix and says which statement
// was refused and why, or which bound stopped it. The caller's transaction
// takes back whatever the text changed before it failed.
void RunUnderProcedureRules(sqlite3* handle, const std::filesystem::path& file, const std::string& sql,
                            const std::string& prefix, const Database::ProcedureBounds& bounds);

}  // namespace forecast::platform
