#include "models/model_program.h"

#include <exception>
#include <iostream>
#include <new>

#include "models/model_error.h"
#include "models/model_files.h"
#include "models/process_heap.h"

namespace forecast::models {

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
