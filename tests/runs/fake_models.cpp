/*
 * Imitates the region's model programs for tests. The constructor hooks Execute into a
 * FakeProcessRunner. Each call of a known program reads that program's input files from the
 * folder, records them as a Run, and then writes tagged outputs, unless behaviour asks for a
 * failure. Count and Find query the recorded runs afterwards. A run's period comes from how many
 * FCSTCNVT.EXE calls have finished, so periods only line up when the programs are called in the
 * forecast's order.
 */
#include "fake_models.h"

#include "platform/app_path.h"
#include "platform/text_file.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace forecast::testing {

namespace fs = std::filesystem;

// Reads the whole file as bytes. An absent or unopenable file gives the "<missing>" marker instead
// of throwing, so tests can compare against it.
std::string Content(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteContent(const fs::path& file, const std::string& content) {
  if (!platform::WriteFileAtomically(file, content)) throw std::runtime_error("cannot write " + file.string());
}

// Writes a /bin/sh script named after the program, with mode 755, so a real process runner can
// start it under that program's name.
void WriteScript(const fs::path& folder, const std::string& program, const std::string& body) {
  const fs::path file = folder / program;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "#!/bin/sh\n" << body << '\n';
    // Throws if opening or writing the script failed, before any permissions are set.
    if (!out) throw std::runtime_error("cannot write " + file.string());
  }
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

FakeModels::FakeModels(FakeProcessRunner& runner) {
  // The lambda keeps this, so the object must stay at its address for as long as the runner may
  // still call onRun.
  runner.onRun = [this](const fs::path& folder, const std::string& program) { return Execute(folder, program); };
}

// A negative period counts the program's runs in every period.
int FakeModels::Count(const std::string& program, int period) const {
  int count = 0;
  for (const Run& run : runs) count += run.program == program && (period < 0 || run.period == period) ? 1 : 0;
  return count;
}

// Returns the first recorded run of that program and period, or nullptr. Later attempts of a
// retried period are only reachable by scanning runs.
const FakeModels::Run* FakeModels::Find(const std::string& program, int period) const {
  for (const Run& run : runs) {
    if (run.program == program && run.period == period) return &run;
  }
  return nullptr;
}

platform::ProgramRun FakeModels::Execute(const fs::path& folder, const std::string& program) {
  struct Program {
    const char* name;
    std::vector<const char*> inputs;
    const char* binary;  // the output that a fault empties or leaves out
    const char* report;
  };
  static const Program programs[] = {
      {"EMPALT.EXE", {"EMPAL.CRD", "DRMEMP.BIN", "DRMDAT.BIN", "IMPD.BIN", "EKFAC.BIN"}, "EMPFCST.BIN", "EMPAL.OUT"},
      {"DRAMT.EXE", {"DRAM.CRD", "EMPFCST.BIN", "DRMDAT.BIN", "IMPD.BIN", "DKFAC.BIN"}, "DRMFCST.BIN", "DRAM.OUT"},
      {"FCSTCNVT.EXE", {"EMPFCST.BIN", "DRMFCST.BIN"}, "EMPFCST.TXT", nullptr},
      {"ATRMODT.EXE", {"ATRMOD.CRD", "EMPRES.TXT", "DRMRES.TXT"}, nullptr, "ATRMOD.OUT"},
  };
  const Program* known = nullptr;
  for (const Program& candidate : programs) {
    if (program == candidate.name) known = &candidate;
  }
  platform::ProgramRun result;
  // An unknown program is neither recorded nor started.
  if (!known) {
    result.error = "no stand-in for " + program;
    return result;
  }
  Run run;
  run.program = program;
  const bool atrmod = program == "ATRMODT.EXE";
  // ATRMODT.EXE runs before the forecast and gets period 0. The others take the period after the
  // last one FCSTCNVT.EXE finished; for example, after two conversions EMPALT.EXE is period 3.
  run.period = atrmod ? 0 : finishedPeriods_ + 1;
  const auto in = [&](const char* name) { return Content(platform::ResolveChild(folder, name)); };
  // An input absent from the folder is recorded as the missing marker, not skipped.
  for (const char* name : known->inputs) run.inputs[name] = in(name);
  const char* binary = known->binary;
  if (atrmod) {
    // The third number of the card tells the side: 0 employment, 1 households.
    std::istringstream card(run.inputs["ATRMOD.CRD"]);
    std::string count, first, side;
    card >> count >> first >> side;
    run.side = side == "0" ? "EMP" : side == "1" ? "RES" : "?";
    // ATRMODT.EXE has no fixed binary. A card such as "3 1 0" gives side EMP and output EKFAC.BIN,
    // and any side other than "0" writes DKFAC.BIN.
    binary = run.side == "EMP" ? "EKFAC.BIN" : "DKFAC.BIN";
  }
  const FakeRun how = behaviour ? behaviour(program, run.period) : FakeRun::Normal;
  // The run is recorded before the failure checks, so failed attempts count too, even ones that
  // never started.
  runs.push_back(run);
  if (how == FakeRun::NotStarted) {
    result.error = program + " cannot be started";
    return result;
  }
  result.started = true;
  result.exitCode = 0;
  // The program starts but exits with 1 and a reason and writes no files, so outputs left by
  // earlier runs stay as they were.
  if (how == FakeRun::NothingWritten) {
    result.exitCode = 1;
    result.reason = program + ": told to fail";
    return result;
  }
  auto& written = runs.back().outputs;
  const auto write = [&](const std::string& name, const std::string& content) {
    WriteContent(folder / name, content);
    written[name] = content;
  };
  // Conversion writes both text files from the binary inputs, and it is the only step that
  // advances the period.
  if (program == "FCSTCNVT.EXE") {
    write("EMPFCST.TXT", "text of " + run.inputs["EMPFCST.BIN"]);
    write("DRMFCST.TXT", "text of " + run.inputs["DRMFCST.BIN"]);
    ++finishedPeriods_;
    return result;
  }
  // The serial makes each output unique, so tests can tell which attempt's file was filed. For
  // example, the second call, a household ATRMODT.EXE run, is tagged "ATRMODT.EXE #2 RES".
  const std::string tag = program + " #" + std::to_string(++serial_) + (run.side.empty() ? "" : " " + run.side);
  // NoOutput leaves the binary unwritten and EmptyOutput writes it empty. The report is still
  // written in both cases.
  if (how != FakeRun::NoOutput) write(binary, how == FakeRun::EmptyOutput ? "" : "output of " + tag);
  write(known->report, how == FakeRun::EmptyReport ? "" : "report of " + tag);
  return result;
}

}  // namespace forecast::testing
