#pragma once
// Starting other programs, behind an interface so that tests can stand in.

#include <filesystem>
#include <string>
#include <vector>

namespace forecast::platform {

// Window styles of a started program; they only matter where programs have windows.
enum class WindowStyle { Hidden = 0, NormalNoFocus = 4 };

struct ProgramRun {
  bool started = false;  // false: the program could not be found or started
  int exitCode = -1;
  std::string error;     // why it did not start or did not finish
  std::string reason;    // the last line the program wrote to its error output: its own word on a failure
};

// The last non-blank line of a program's error output, without its line end.
std::string LastErrorLine(const std::string& errorOutput);

// Starts other programs: the model programs (waited for) and the sibling
// programs of the suite (not waited for).
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Runs a model program in its working folder and waits for its end while the
  // window system keeps being served. The program ends when this process ends,
  // so a rerun never races a program left running.
  virtual ProgramRun RunAndWait(const std::filesystem::path& workingFolder, const std::string& program,
                                WindowStyle style) = 0;
  // Starts a sibling program of the suite from the application folder with the
  // launch token; false when it is missing or cannot be started.
  virtual bool StartSibling(const std::filesystem::path& appFolder, const std::string& program) = 0;
  // Whether StartSibling could start the program: it is there and may be run.
  // A page offers the way to a sibling program only where it is installed.
  virtual bool SiblingInstalled(const std::filesystem::path& appFolder, const std::string& program) const = 0;
  // Opens a document with the application the desktop has for its type, not
  // waited for; false when the file is missing or no application is registered.
  virtual bool OpenDocument(const std::filesystem::path&) { return false; }
};

// The token the suite's programs hand each other.
inline constexpr const char* kLaunchToken = "SESSION=5818027593051748";

// Where model programs are looked for. A region may come from someone else, so
// by default only the programs installed with forecast run; a region's own
// programs run only when the user asks for them.
enum class ProgramSource {
  Installed,    // beside this executable only
  RegionFirst,  // the working folder, then the application folder, then installed
};
// RegionFirst when the environment variable FORECAST_REGION_PROGRAMS is "1",
// otherwise Installed.
ProgramSource ProgramSourceFromEnvironment();
inline constexpr const char* kRegionProgramsVariable = "FORECAST_REGION_PROGRAMS";

// The folders searched, in order.
std::vector<std::filesystem::path> ModelSearchFolders(ProgramSource source, const std::filesystem::path& workingFolder,
                                                      const std::filesystem::path& appFolder,
                                                      const std::filesystem::path& installedFolder);

// The words of a model program's command line: the value of the environment
// variable named "COMMAND.com" split into words, then the program found first
// in the search folders.
std::vector<std::string> ModelCommandLine(const std::string& commandPrefix, const std::string& program,
                                          const std::vector<std::filesystem::path>& searchFolders);

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// Where the model programs and the GIS module installed with forecast are:
// the folder the installation puts them in, found from the executable's
// folder, when it exists (an installed system: /usr/bin to /usr/libexec/forecast),
// else the executable's folder itself (a build, where all lie side by side).
std::filesystem::path ProgramsFolderBeside(const std::filesystem::path& executableFolder);
std::filesystem::path InstalledProgramsFolder();

// The real runner: model programs started by RunProgramAndWait (program_start.h),
// sibling programs and documents by Qt's process class.
class QtProcessRunner : public ProcessRunner {
 public:
  explicit QtProcessRunner(std::filesystem::path appFolder, ProgramSource source = ProgramSourceFromEnvironment())
      : appFolder_(std::move(appFolder)), source_(source) {}
  ProgramRun RunAndWait(const std::filesystem::path& workingFolder, const std::string& program,
                        WindowStyle style) override;
  bool StartSibling(const std::filesystem::path& appFolder, const std::string& program) override;
  bool SiblingInstalled(const std::filesystem::path& appFolder, const std::string& program) const override;
  bool OpenDocument(const std::filesystem::path& file) override;

 private:
  std::filesystem::path appFolder_;
  ProgramSource source_;
};

}  // namespace forecast::platform
