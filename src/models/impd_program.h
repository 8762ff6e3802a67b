#pragma once
// IMPD, the conversion of the travel impedances into IMPD.BIN.

#include <filesystem>
#include <string>

namespace forecast::models {

// IMPD.exe: reads IMPD.TXT in the folder and writes IMPD.BIN and then impsetout.txt.
void RunImpdProgram(const std::filesystem::path& folder);

}  // namespace forecast::models
