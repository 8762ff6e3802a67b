/*
 * Test doubles for the boundaries a session talks to. FakeNavigator records the pages it is asked
 * to show and whether the program was ended. FakeProcessRunner records each run, sibling start and
 * opened document, and lets a test choose the results. FakeApp owns one of each, along with a
 * session, recorded messages and a clock fixed at a date, and builds its AppServices from them.
 * Because services is declared last, every member it is built from is constructed before it.
 */
#pragma once

#include "session/app_services.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/process_runner.h"

#include <functional>
#include <string>
#include <vector>

namespace forecast::testing {

// Records what the pages ask of the wizard.
class FakeNavigator : public Navigator {
 public:
  void ShowPage(std::string_view pageName) override { shown.emplace_back(pageName); }
  // The exit page is stored under a marker name, so a test can find it among the real page names
  // in shown.
  void ShowExitPage() override { shown.emplace_back("<exit page>"); }
  void EndProgram() override { ended = true; }
  std::vector<std::string> shown;
  bool ended = false;
};

// Stands in for the programs: each run calls the handler, which may write the
// program's outputs into the working folder.
class FakeProcessRunner : public platform::ProcessRunner {
 public:
  struct Run {
    std::filesystem::path folder;
    std::string program;
  };
  platform::ProgramRun RunAndWait(const std::filesystem::path& workingFolder, const std::string& program,
                                  platform::WindowStyle) override {
    runs.push_back({workingFolder, program});
    // Without a handler, each run counts as started with exit code 0, so a page that only needs
    // its programs to succeed needs no setup.
    if (onRun) return onRun(workingFolder, program);
    platform::ProgramRun run;
    run.started = true;
    run.exitCode = 0;
    return run;
  }
  bool StartSibling(const std::filesystem::path&, const std::string& program) override {
    siblings.push_back(program);
    return siblingsStart;
  }
  // One flag answers both questions: with siblingsStart on, a sibling is reported as installed and
  // its start succeeds.
  bool SiblingInstalled(const std::filesystem::path&, const std::string&) const override { return siblingsStart; }
  bool OpenDocument(const std::filesystem::path& file) override {
    documents.push_back(file);
    return documentsOpen;
  }
  std::function<platform::ProgramRun(const std::filesystem::path&, const std::string&)> onRun;
  std::vector<std::filesystem::path> documents;
  bool documentsOpen = false;
  std::vector<Run> runs;
  std::vector<std::string> siblings;
  bool siblingsStart = false;
};

// A session with fakes for every boundary.
struct FakeApp {
  SessionState session;
  platform::RecordingMessages messages;
  FakeProcessRunner processes;
  platform::FixedClock clock{{2026, 12, 10}};
  FakeNavigator navigator;
  AppServices services{session, messages, processes, clock, navigator};
};

}  // namespace forecast::testing
