// Writes the manual page and the bash completion made from the definition of
// the command line; the build runs it.
#include "app/command_line_docs.h"

#include "platform/text_file.h"

#include <iostream>
#include <string>
#include <utility>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: forecast_command_line_docs VERSION MANUAL_PAGE BASH_COMPLETION\n";
    return 2;
  }
  try {
    const std::pair<std::string, std::string> outputs[] = {{argv[2], forecast::ManualPage(argv[1])},
                                                           {argv[3], forecast::BashCompletion()}};
    for (const auto& [file, text] : outputs) {
      if (!forecast::platform::WriteFileAtomically(file, text)) {
        std::cerr << "forecast_command_line_docs: " << file << " cannot be written.\n";
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "forecast_command_line_docs: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
