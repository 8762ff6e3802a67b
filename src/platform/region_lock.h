#pragma once
// One writer per region: the lock a program holds while it changes a region.

// One writer per region: the lock every command that changes a region holds.

#include "platform/failure.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace forecast::platform {

// A second writer on a held region: the message says "in use" and names the
// holder when it can ("forecast batch, process 1234").
class RegionInUse : public Failure {
 public:
  using Failure::Failure;
};

// The lock file in VORAN_SYS that writers lock.
inline constexpr const char* kRegionLockFile = "region.lock";

// How long a second writer waits for the region before it is refused.
inline constexpr std::chrono::milliseconds kRegionLockWait{5000};

// Holds the region of an application folder for one program until destroyed.
// Take it in one line where a command that writes to the region starts:
//   const platform::RegionWriteLock region(appFolder, "forecast calibrate");
// A program that holds the region now makes the constructor wait up to
// `wait`, then throw RegionInUse naming that program. Readers take no lock.
//
// The lock is the operating system's lock on VORAN_SYS/region.lock, so the
// kernel releases it whenever the process ends, even by a kill; the file's
// text only names the holder. A process may take the same region again
// (a page inside a wizard that holds it): the inner lock shares the outer one.
// A region whose VORAN_SYS is missing or cannot be written by this user is not
// locked: its command fails with its own message where it first writes.
class RegionWriteLock {
 public:
  RegionWriteLock(const std::filesystem::path& appFolder, const std::string& program,
                  std::chrono::milliseconds wait = kRegionLockWait);
  ~RegionWriteLock();
  RegionWriteLock(const RegionWriteLock&) = delete;
  RegionWriteLock& operator=(const RegionWriteLock&) = delete;

  struct Held;

 private:
  std::shared_ptr<Held> held_;
};

}  // namespace forecast::platform
