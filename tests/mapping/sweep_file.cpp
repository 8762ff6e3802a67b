/*
 * Writes a sweep database by hand: a members table with LO, MI and HI included and XX excluded
 * with a note, and a bands table with one row per variable, year and zone. When asked, it also
 * writes a sweep_variables table telling the kind and column of each variable. All band values
 * come from Median and multiples of the zone number.
 */
#include "sweep_file.h"

#include "platform/database.h"

namespace forecast::mapping::testing {

using platform::Database;
using platform::Value;

void SweepFile::Write(const std::filesystem::path& file, int zones, const std::vector<int>& years, bool recordTables) {
  const auto db = Database::Open(file, Database::Mode::Create);
  db->Execute("CREATE TABLE sweep_members (member TEXT PRIMARY KEY, included INTEGER NOT NULL, note TEXT NOT NULL)");
  db->Execute("INSERT INTO sweep_members VALUES ('LO', 1, ''), ('MI', 1, ''), ('HI', 1, ''), "
              "('XX', 0, 'not complete')");
  db->Execute("CREATE TABLE sweep_bands (zone INTEGER, year INTEGER, variable TEXT, members INTEGER, min REAL, "
              "p10 REAL, median REAL, p90 REAL, max REAL, member_LO REAL, member_MI REAL, member_HI REAL)");
  const std::vector<std::pair<std::string, std::string>> variables = {
      {"TOT_EMP", "EMP"}, {"Retail", "EMP"}, {"Total_HHs", "HH"}};
  for (const auto& [variable, kind] : variables) {
    for (const int year : years) {
      for (int zone = 1; zone <= zones; ++zone) {
        // For zone 3, the median is 40, min and LO are 25, p10 is 28, p90 is 52, and max and HI
        // are 55; MI is the median.
        const double median = Median(zone);
        db->Execute("INSERT INTO sweep_bands VALUES (?, ?, ?, 3, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Value(zone), Value(year), Value(variable), Value(median - 5 * zone), Value(median - 4 * zone),
                     Value(median), Value(median + 4 * zone), Value(median + 5 * zone), Value(median - 5 * zone),
                     Value(median), Value(median + 5 * zone)});
      }
    }
  }
  // Without recordTables, the file ends before sweep_variables, so a test can map a sweep that
  // lacks that table.
  if (!recordTables) return;
  db->Execute("CREATE TABLE sweep_variables (variable TEXT PRIMARY KEY, kind TEXT NOT NULL, \"column\" TEXT NOT NULL)");
  for (const auto& [variable, kind] : variables) {
    // Each variable's column is recorded under its own name.
    db->Execute("INSERT INTO sweep_variables VALUES (?, ?, ?)", {Value(variable), Value(kind), Value(variable)});
  }
}

}  // namespace forecast::mapping::testing
