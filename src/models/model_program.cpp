// The frame of every model program: its entry, its report and its exit code.
#include "models/model_program.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>

#include "models/model_error.h"
#include "models/model_files.h"
#include "models/process_heap.h"

namespace forecast::models {

namespace {

// Between its parallel parts a program's second thread would otherwise spin
// for up to a millisecond at a time, using a core the work (or the other
// programs on the machine) needs; a short spin still catches the next part
// when it follows at once. The OpenMP runtime reads its settings before
// main, in a constructor of ordinary priority, so this one runs first (in
// the statically linked programs). A setting of the user's own is kept.
__attribute__((constructor(101))) void ShortenThreadSpin() {
  if (std::getenv("OMP_WAIT_POLICY") == nullptr) ::setenv("GOMP_SPINCOUNT", "20000", 0);
}

}  // namespace

void RunModelStep(const std::filesystem::path& folder, const std::vector<std::string>& outputs, const std::function<void()>& body) {
  for (const std::string& name : outputs) RemoveOutput(folder, name);
  std::string error;
  try {
    body();
    return;
  } catch (const ModelInputError& e) {
    error = e.what();
  } catch (const std::bad_alloc&) {
    error = "Not enough memory for the inputs in " + folder.string() + ".";
  } catch (const std::exception& e) {
    error = std::string("Unexpected failure: ") + e.what();
  }
  for (const std::string& name : outputs) RemoveOutput(folder, name);
  throw ModelInputError(error);
}

int ModelProgramMain(const char* programName, void (*run)(const std::filesystem::path&)) {
  PrepareHeapForModelRun();
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) {
    std::cerr << programName << ": cannot find the working folder.\n";
    return 1;
  }
  try {
    run(folder);
  } catch (const Failure& failure) {
    std::cerr << programName << ": " << failure.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace forecast::models
