// Starting other programs, behind an interface so that tests can stand in.
#include "platform/process_runner.h"

#include "platform/app_path.h"
#include "platform/program_start.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace forecast::platform {

// Only the exact value "1" selects RegionFirst; an unset variable, "", "true" or "01" all give
// Installed.
ProgramSource ProgramSourceFromEnvironment() {
  const char* value = std::getenv(kRegionProgramsVariable);
  return value != nullptr && std::string_view(value) == "1" ? ProgramSource::RegionFirst : ProgramSource::Installed;
}

std::vector<std::filesystem::path> ModelSearchFolders(ProgramSource source, const std::filesystem::path& workingFolder,
                                                      const std::filesystem::path& appFolder,
                                                      const std::filesystem::path& installedFolder) {
  // With Installed, copies of a program in the working or application folder are never looked at,
  // so only the installed one can run.
  if (source == ProgramSource::Installed) return {installedFolder};
  return {workingFolder, appFolder, installedFolder};
}

std::vector<std::string> ModelCommandLine(const std::string& commandPrefix, const std::string& program,
                                          const std::vector<std::filesystem::path>& searchFolders) {
  // The prefix words come first and the program last, e.g. prefix "wine -q" and program "model"
  // found in the application folder give {"wine", "-q", <that folder's model>}.
  std::vector<std::string> words = SplitWords(commandPrefix);
  // Stays the bare name when no folder holds a regular file of that name, so RunProgramAndWait
  // then looks for it on PATH.
  std::string found = program;
  for (const std::filesystem::path& folder : searchFolders) {
    const std::filesystem::path candidate = ResolveChild(folder, program);
    // The error_code form makes a missing or unreadable folder count as not found instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) {
      found = candidate.string();
      break;
    }
  }
  words.push_back(found);
  return words;
}

std::string LastErrorLine(const std::string& errorOutput) {
  // Blank lines never replace an earlier line: "first\nsecond\n\n" gives "second". Empty input
  // gives "".
  std::string last;
  size_t start = 0;
  while (start < errorOutput.size()) {
    size_t end = errorOutput.find('\n', start);
    if (end == std::string::npos) end = errorOutput.size();
    std::string line = Trim(errorOutput.substr(start, end - start));
    if (!line.empty()) last = std::move(line);
    // After the last line this can pass the end of the text, which ends the loop.
    start = end + 1;
  }
  return last;
}

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  // If reading the link fails, the current folder is used instead.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return std::filesystem::current_path();
}

std::filesystem::path ProgramsFolderBeside(const std::filesystem::path& executableFolder) {
  // lexically_normal folds ".." parts in the text alone, without looking at the disk.
  const std::filesystem::path installed = (executableFolder / FORECAST_PROGRAMS_FROM_EXECUTABLE).lexically_normal();
  std::error_code ec;
  // A failed check counts as no such folder, so a build where everything lies side by side uses
  // the executable's own folder.
  return std::filesystem::is_directory(installed, ec) ? installed : executableFolder;
}

std::filesystem::path InstalledProgramsFolder() { return ProgramsFolderBeside(ExecutableFolder()); }

ProgramRun QtProcessRunner::RunAndWait(const std::filesystem::path& workingFolder, const std::string& program,
                                       WindowStyle /*style*/) {
  // An unset variable becomes an empty prefix, so the program is the first word.
  const char* prefix = std::getenv("COMMAND.com");
  const std::vector<std::string> words = ModelCommandLine(
      prefix ? prefix : "", program, ModelSearchFolders(source_, workingFolder, appFolder_, InstalledProgramsFolder()));
  QCoreApplication::processEvents();
  // Keep serving the window while the program runs; no time limit.
  ProgramRun run = RunProgramAndWait(words, workingFolder, program, [] { QCoreApplication::processEvents(); });
  QCoreApplication::processEvents();
  return run;
}

bool QtProcessRunner::SiblingInstalled(const std::filesystem::path& appFolder, const std::string& program) const {
  const std::filesystem::path file = ResolveChild(appFolder, program);
  std::error_code ec;
  // Both checks are needed: an existing file without execute permission for this user counts as
  // not installed.
  return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

bool QtProcessRunner::StartSibling(const std::filesystem::path& appFolder, const std::string& program) {
  if (!SiblingInstalled(appFolder, program)) return false;
  const std::filesystem::path file = ResolveChild(appFolder, program);
  // The sibling is not waited for and gets the launch token as its only argument. The result says
  // only whether it could be started.
  return QProcess::startDetached(QString::fromStdString(file.string()), {QString::fromLatin1(kLaunchToken)},
                                 QString::fromStdString(appFolder.string()));
}

}  // namespace forecast::platform

namespace forecast::platform {

namespace {

// The trimmed standard output of a short desktop query, "" when it fails.
QString QueryDesktop(const QString& program, const QStringList& arguments) {
  QProcess query;
  query.start(program, arguments);
  // A query that takes more than 10 s, crashes or exits with a non-zero code gives "", which
  // callers read as failure.
  if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
  return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

}  // namespace

bool QtProcessRunner::OpenDocument(const std::filesystem::path& file) {
  if (!IsUsableFile(file)) return false;
  const QString mime = QStandardPaths::findExecutable("xdg-mime");
  const QString open = QStandardPaths::findExecutable("xdg-open");
  if (mime.isEmpty() || open.isEmpty()) return false;
  const QString name = QString::fromStdString(file.string());
  const QString type = QueryDesktop(mime, {"query", "filetype", name});
  // Both the file type and a default application for it are checked first. The detached xdg-open
  // is never waited for, so a failure on its side would go unseen.
  if (type.isEmpty() || QueryDesktop(mime, {"query", "default", type}).isEmpty()) return false;
  return QProcess::startDetached(open, {name});
}

}  // namespace forecast::platform
