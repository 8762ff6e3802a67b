#pragma once
// Starting the members' jobs as processes of their own and waiting for their ends.

#include "platform/failure.h"

#include <filesystem>
#include <map>
#include <string>

namespace forecast::sweeps {

// The boundary a local sweep run starts its members through.
class MemberJobs {
 public:
  virtual ~MemberJobs() = default;
  struct Ended {
    std::string code;
    bool succeeded = false;
    std::string message;  // the last line the job wrote, its word on a failure
  };
  // Starts the member's job; a Failure with the reason when it cannot start.
  virtual void Start(const std::string& code) = 0;
  // Waits for one started job to end.
  virtual Ended WaitForOne() = 0;
};

// Runs `program sweep member SWEEP CODE`, the line of jobs.txt, with its
// output in the member's folder (run-output.txt). A job ends with this
// process, even when this process is killed.
class ProcessMemberJobs : public MemberJobs {
 public:
  ProcessMemberJobs(std::filesystem::path program, std::filesystem::path sweep)
      : program_(std::move(program)), sweep_(std::move(sweep)) {}
  void Start(const std::string& code) override;
  Ended WaitForOne() override;

 private:
  std::filesystem::path program_;
  std::filesystem::path sweep_;
  std::map<int, std::string> running_;  // process id to member code
};

// The member's job output file.
std::filesystem::path MemberJobOutput(const std::filesystem::path& sweep, const std::string& code);

}  // namespace forecast::sweeps
