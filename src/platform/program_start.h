#pragma once
// Running a program and waiting for its end.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace forecast::platform {

struct ProgramRun;

// Runs `words` (the program, found on PATH when it names no folder, then its
// arguments) in `workingFolder` and waits for its end, calling `serve` at
// least every 50 ms meanwhile. The program shares this process's standard
// output; its error output is passed on to this process's and kept, its last
// line being its reason. It reads nothing (its input is empty) and is ended
// by the system when this process ends, even by kill -9.
// The program is started without copying this process's memory (vfork):
// copying it cost a model run a few milliseconds each time, and more for every
// page this process touched while the copy stood.
// A program killed by a signal has "The program `name` ended abnormally." as
// its error and -1 as its exit code.
ProgramRun RunProgramAndWait(const std::vector<std::string>& words, const std::filesystem::path& workingFolder,
                             const std::string& name, const std::function<void()>& serve);

}  // namespace forecast::platform
