#pragma once

#include "platform/failure.h"

#include "inputs/forecast_inputs.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace forecast::policy {

inline constexpr const char* kArchiveKeyMessage =
    "Spaces are not allowed, but underscores (_) may be used.\nOnly alphanumeric characters are acceptable in the "
    "Folder name.";
inline constexpr const char* kNoArchiveNameMessage =
    "Please enter a name for the directory folder to contain your old Forecast files.";
inline constexpr const char* kArchiveUsedMessage =
    "You have already used this name for a folder. Please choose another name.";
inline constexpr int kMaxArchiveNameLength = 100;
inline constexpr const char* kArchiveNameTooLongMessage =
    "This folder name is too long. Please choose a name of at most 100 characters.";
inline constexpr const char* kArchiveAnnouncement = "Your previous Baseline forecast outputs will be moved to ";

// Letters A to Z and a to z, digits and the underscore.
bool IsArchiveNameCharacter(char c);

// Why an archive folder name is refused; the message says it to the planner,
// untitled for refused characters as the key check shows it.
class ArchiveNameRefusal : public Failure {
 public:
  enum class Reason { NoName, Characters, TooLong, Used };
  ArchiveNameRefusal(Reason reason, const std::string& message)
      : Failure(message, reason == Reason::Characters ? "" : "VORAN"), reason_(reason) {}
  Reason WhyRefused() const { return reason_; }

 private:
  Reason reason_;
};

// The tests of a folder name before the folder is made: an ArchiveNameRefusal
// when it may not be made. A name longer than the file system allows is
// refused as too long, not as used.
void CheckArchiveName(const std::filesystem::path& appFolder, std::string_view name);

// Makes the archive folder of a rerun inside the application folder and
// returns it. A name that is empty, holds other characters or names anything
// that exists already (matched without regard to case) makes no folder: an
// ArchiveNameRefusal says why.
std::filesystem::path CreateArchiveFolder(const std::filesystem::path& appFolder, std::string_view name);

// Moves the per-period EMPAL and DRAM outputs of a run from the model working
// folder into the archive folder. Every file is copied and compared with its
// original before any original is deleted; a failed copy stops the move with
// nothing deleted. A Failure with the message naming the file when a copy fails.
void MoveRunOutputs(const ForecastInputs& session, int run, const std::filesystem::path& archiveFolder);

// Deletes the per-period EMPAL and DRAM outputs of a run where they exist.
void DeleteRunOutputs(const ForecastInputs& session, int run);

}  // namespace forecast::policy
