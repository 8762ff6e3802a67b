// Prepares the inputs of the mapping benchmark.
//   mapping_bench_setup runs DIR CODE...   copies the BL results of the region in DIR as complete policy runs
//   mapping_bench_setup layer FILE N       writes a polygon layer of N zones, the Voronoi cells of random points
#include "gis/voronoi_zone_layer.h"
#include "platform/app_path.h"
#include "platform/database.h"
#include "platform/text_file.h"

#include <iostream>
#include <random>
#include <string>

using forecast::platform::Database;

namespace {

// For each code, the BL output database is copied to CODE_FORCST_OUT.mdb and its "_BL" tables are
// renamed to end in the code. A runtype row for the code is then written with the BL run's number
// of forecast years. It returns 1 if there is no BL row or a copy fails, and 0 otherwise.
int CopyRuns(const std::filesystem::path& folder, int count, char** codes) {
  const auto sys = forecast::platform::ResolveAppPath(folder, "\\VORAN_SYS");
  const auto input = Database::Open(sys / "BL_FORCST_IN.mdb");
  const auto baseline = input->Query("SELECT run_type_num_fcst_yrs FROM runtype WHERE run_type = 'BL'");
  // The BL row supplies the number of forecast years for every new run, so nothing can be done
  // without it.
  if (baseline.rows.empty()) return 1;
  for (int i = 0; i < count; ++i) {
    const std::string code = codes[i];
    if (!forecast::platform::CopyFileReplacing(sys / "BL_FORCST_OUT.mdb", sys / (code + "_FORCST_OUT.mdb"))) return 1;
    const auto results = Database::Open(sys / (code + "_FORCST_OUT.mdb"));
    for (const std::string& table : results->TableNames()) {
      // The size check requires at least one character before "_BL". Cutting two characters keeps
      // the underscore, so "X_BL" becomes "X_" plus the code.
      if (table.size() > 3 && table.substr(table.size() - 3) == "_BL") {
        results->Execute("ALTER TABLE " + Database::QuoteIdentifier(table) + " RENAME TO " +
                         Database::QuoteIdentifier(table.substr(0, table.size() - 2) + code));
      }
    }
    // Any earlier row for the code is removed first, so running again with the same code leaves
    // one row, not two.
    input->Execute("DELETE FROM runtype WHERE run_type = ?", {code});
    // The new ID is one past the largest, and the copy is not marked as the current run.
    input->Execute("INSERT INTO runtype (ID, run_type, run_type_desc, run_type_num_fcst_yrs, yn_current_run) "
                   "VALUES ((SELECT MAX(ID) + 1 FROM runtype), ?, ?, ?, 0)",
                   {code, "Policy " + code, baseline.rows[0][0]});
  }
  return 0;
}

// Points are drawn in the square from -1 to 1 and kept only if they fall inside the unit circle.
// They are then scaled to a radius of 50 and numbered 1 to N in the order they were taken. The
// fixed seed gives the same layer every time. It returns 1 if writing the layer fails.
int WriteLayer(const std::filesystem::path& file, int zones) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<forecast::mapping::ZoneSite> sites;
  while (static_cast<int>(sites.size()) < zones) {
    const double x = unit(random);
    const double y = unit(random);
    if (x * x + y * y <= 1) sites.push_back({static_cast<int>(sites.size()) + 1, x * 50, y * 50});
  }
  try {
    forecast::mapping::WriteVoronoiZoneLayer(file, sites, false);
  } catch (const forecast::Failure& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  // "runs" needs a folder and at least one code. Everything after the folder is passed on as the
  // list of codes.
  if (mode == "runs" && argc > 3) return CopyRuns(argv[2], argc - 3, argv + 3);
  // std::stoi throws if the zone count is not a number.
  if (mode == "layer" && argc == 4) return WriteLayer(argv[2], std::stoi(argv[3]));
  // Any other argument list prints the usage and exits with 2.
  std::cerr << "usage: mapping_bench_setup runs DIR CODE... | layer FILE N\n";
  return 2;
}
