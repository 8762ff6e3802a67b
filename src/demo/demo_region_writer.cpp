/*
 * Writes a region held in memory into an application folder: first the folder tree, then text
 * files (settings, calibration report, employment check list, fixed-width tables of employment,
 * households and land use, map switch), then a parameter database and an input database, then the
 * model data and the zone layer. WriteDemoRegion refuses a folder that already holds files, then
 * builds the demo region and passes it to WriteRegionFiles. Every table sized by category has
 * eight slots, and categories beyond the region's counts get zeros or "0". A failed text write
 * becomes a Failure; any other standard exception is rethrown as a Failure with its message.
 */
#include "demo/demo_region.h"

#include "demo/demo_region_parameters.h"
#include "inputs/region_files.h"
#include "demo/demo_model_data.h"
#include "platform/database.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/text_file.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace forecast::inputs {

using platform::Database;
using platform::FieldDefinition;
using platform::FieldType;
using platform::Value;

namespace {

// Right-aligns text in a 10-character column: "Zone" becomes six spaces and "Zone". Text of 10 or
// more characters is cut to 9 plus a space, so "Commercial" becomes "Commercia " and neighbouring
// columns never run together.
std::string Field10(const std::string& text) {
  return text.size() >= 10 ? text.substr(0, 9) + " " : std::string(10 - text.size(), ' ') + text;
}

std::string Number(double value, int decimals) { return platform::FormatFixed(value, decimals); }

// Each name is followed by a comma, including the last: {"A", "B"} gives "A,B,", and no names give
// "". This matches the trailing comma of the land-use line.
std::string JoinWithCommas(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += name + ",";
  return out;
}

// Totals are summed over the base-year zones; the area comes from landUse[6], the total-area slot.
std::vector<std::string> SettingsLines(const DemoRegion& region) {
  const DemoRegionOptions& o = region.options;
  double population = 0;
  double jobs = 0;
  double residents = 0;
  double area = 0;
  for (const DemoZone& zone : region.zones) {
    population += zone.population;
    jobs += zone.EmploymentTotal();
    residents += zone.employedResidents;
    area += zone.landUse[6];
  }
  std::string incomeRatios;
  // One ratio per household category, 0.25 apart from 0.80: with four categories, "0.80 1.05 1.30
  // 1.55".
  for (int h = 0; h < o.householdCategories; ++h) incomeRatios += (h ? " " : "") + Number(0.8 + 0.25 * h, 2);
  // The first line holds the three counts separated by spaces. The conversion ratio divides jobs
  // by households estimated at 2.55 persons each: 100000 jobs and 255000 persons give 1.0000. The
  // unemployment, commutation and RJPE lines are literal text.
  return {
      std::to_string(o.zones) + " " + std::to_string(o.employmentCategories) + " " + std::to_string(o.householdCategories),
      "The name of the region: " + region.name,
      "The Number of Zones: " + std::to_string(o.zones),
      "The total region population: " + Number(population, 0),
      "The current data year: " + std::to_string(o.baseYear),
      "The lag data year: " + std::to_string(o.lagYear),
      "The Current year employment types available: Yes",
      "The Lag year employment types available: Yes",
      "The number of employment categories: " + std::to_string(o.employmentCategories),
      "The employment categories:" + JoinWithCommas(region.employmentCategoryNames),
      "The Current year household types available: Yes",
      "The Lag year household types available: Yes",
      "The number of household categories: " + std::to_string(o.householdCategories),
      "The household categories:" + JoinWithCommas(region.householdCategoryNames),
      "The total land area of the region: " + Number(area, 1),
      "The land use types checked off:Residential,Commercial,Basic,Streets,Vacant,Unusable,Total,",
      "The number of forecast time periods: " + std::to_string(o.periods),
      "The employment to household conversion ratio: " + Number(jobs / (population / 2.55), 4),
      "The employment per household by income category ratio: " + incomeRatios,
      "The Unemployment rates: 0.048",
      "The net commutation rate: 0.021",
      "The option chose for RJPE: 1",
      "Total number of reported jobs: " + Number(jobs, 0),
      "Total number of reported number of persons employed: " + Number(residents, 0),
      "The ratio of jobs to persons employed: " + Number(jobs / residents, 4),
      "The employment categories do or don't match: do",
  };
}

// A calibration report with its values where the suite's reader looks for them.
std::vector<std::string> RegressionReportLines() {
  std::vector<std::string> lines(80);
  lines[0] = "BRAK CALIBRATION REPORT";
  lines[2] = "Residential allocation (DRAM) regression results";
  const char* labels[19] = {"R2", "RSQADJ", "SEEST", "FSTAT", "NOBS", "LOGLIK", "AIC",
                            "B1 EMP", "B2 HH", "B3 LAND", "B4 VAC", "B5 DEV", "B6 RES",
                            "T1 EMP", "T2 HH", "T3 LAND", "T4 VAC", "T5 DEV", "T6 RES"};
  const int lineNumbers[19] = {17, 18, 19, 20, 21, 22, 23, 43, 44, 45, 46, 47, 48, 69, 70, 71, 72, 73, 74};
  lines[15] = "Goodness of fit";
  lines[41] = "Coefficients";
  lines[67] = "t statistics";
  for (int i = 0; i < 19; ++i) {
    char text[64];
    // The label is left-justified in seven characters, followed by six decimals: "R2     :
    // 0.874312", "B1 EMP : -0.041873".
    std::snprintf(text, sizeof text, "%-7s: %.6f", labels[i], kDemoRegressionValues[i]);
    lines[static_cast<size_t>(lineNumbers[i] - 1)] = text;
  }
  lines[79] = "END OF REPORT";
  return lines;
}

// Always eight lines. Category k is in group 1 only when k is at most kDemoBasicCategories (1), so
// only the first line ends in "1". Categories past the region's count are labelled "Unused6" and
// so on. The region must name at least employmentCategories categories.
std::vector<std::string> EmpCheckListLines(const DemoRegion& region) {
  // Basic employment forms the first group of the DRAM card; the others serve the population.
  std::vector<std::string> lines;
  for (int k = 1; k <= 8; ++k) {
    const bool inFirstGroup = k <= kDemoBasicCategories;
    std::string label = k <= region.options.employmentCategories ? region.employmentCategoryNames[static_cast<size_t>(k - 1)]
                                                                  : "Unused" + std::to_string(k);
    lines.push_back(label + " in group 1: " + (inFirstGroup ? "1" : "0"));
  }
  return lines;
}

// A header row, then one row per zone: its number, then whatever the callback returns, each in a
// Field10 column. The caller must make the header match the callback's value count.
std::vector<std::string> PrnLines(const std::vector<std::string>& header, const std::vector<DemoZone>& zones,
                                  const std::function<std::vector<double>(const DemoZone&)>& values, int decimals) {
  std::vector<std::string> lines;
  std::string head;
  for (const std::string& title : header) head += Field10(title);
  lines.push_back(head);
  for (const DemoZone& zone : zones) {
    std::string line = Field10(std::to_string(zone.number));
    for (double v : values(zone)) line += Field10(Number(v, decimals));
    lines.push_back(line);
  }
  return lines;
}

// One placeholder per value: three values give "?, ?, ?". The values are bound by position, so
// their count and order must match the table's columns.
void Insert(Database& db, const std::string& table, const std::vector<Value>& values) {
  std::string marks;
  for (size_t i = 0; i < values.size(); ++i) marks += i ? ", ?" : "?";
  db.Execute("INSERT INTO " + Database::QuoteIdentifier(table) + " VALUES (" + marks + ")", values);
}

// Double columns named F1 to Fcount, as an imported spreadsheet names them.
std::vector<FieldDefinition> SpreadsheetColumns(int count) {
  std::vector<FieldDefinition> fields;
  for (int i = 1; i <= count; ++i) fields.push_back({"F" + std::to_string(i), FieldType::Double, false});
  return fields;
}

// Everything runs in one transaction. Commit is reached only after all sixteen tables are written,
// so an exception on the way skips it.
void WriteParameterDatabase(const std::filesystem::path& file, const DemoRegion& region) {
  auto db = Database::Open(file, Database::Mode::Create);
  platform::Transaction transaction(*db);
  // Eight EMPAL tables, parmse1 to parmse8, are written whatever the category count. Each has one
  // row from DemoEmpalCoefficientsOf; for k=1, alpha is 0.39 and beta is -0.095.
  for (int k = 1; k <= 8; ++k) {
    const std::string table = "parmse" + std::to_string(k);
    db->CreateTable(table, {{"Alpha", FieldType::Double, false}, {"Beta", FieldType::Double, false},
                            {"Emp", FieldType::Double, false}, {"Land", FieldType::Double, false},
                            {"Lambda", FieldType::Double, false}});
    const DemoEmpalCoefficients c = DemoEmpalCoefficientsOf(k);
    Insert(*db, table, {Value(c.alpha), Value(c.beta), Value(c.emp), Value(c.land), Value(c.lambda)});
  }
  const int nh = region.options.householdCategories;
  // Eight DRAM tables, each with six coefficients and HH1 to HH8 mix columns. That makes 14
  // fields, matched by the 14 values of the row. Mix shares past nh are 0.
  for (int k = 1; k <= 8; ++k) {
    const std::string table = "parmsh" + std::to_string(k);
    std::vector<FieldDefinition> fields = {{"Alpha", FieldType::Double, false},   {"Beta", FieldType::Double, false},
                                           {"VacDev", FieldType::Double, false},  {"PerDev", FieldType::Double, false},
                                           {"ResLand", FieldType::Double, false}, {"LagHH", FieldType::Double, false}};
    for (int h = 1; h <= 8; ++h) fields.push_back({"HH" + std::to_string(h), FieldType::Double, false});
    db->CreateTable(table, fields);
    const DemoDramCoefficients c = DemoDramCoefficientsOf(k, nh);
    std::vector<Value> row = {Value(c.alpha), Value(c.beta), Value(c.vacDev), Value(c.perDev), Value(c.resLand), Value(c.lagHH)};
    for (double mix : c.householdMix) row.emplace_back(mix);
    Insert(*db, table, row);
  }
  transaction.Commit();
}

void WriteInputDatabase(const std::filesystem::path& file, const DemoRegion& region) {
  const int ne = region.options.employmentCategories;
  const int nh = region.options.householdCategories;
  auto db = Database::Open(file, Database::Mode::Create);
  platform::Transaction transaction(*db);

  db->CreateTable("runtype", {{"ID", FieldType::Integer32, true},
                              {"run_type", FieldType::Text, true},
                              {"run_type_desc", FieldType::Text, false},
                              {"run_type_num_fcst_yrs", FieldType::Integer16, false},
                              {"yn_current_run", FieldType::Boolean, false}});
  // The single baseline run. Its "BL" is the RUN_TYPE the two card tables name.
  Insert(*db, "runtype", {Value(1), Value("BL"), Value("Baseline forecast"), Value(region.options.periods), Value(true)});

  // Projections came from a spreadsheet: two heading rows, then one row per period, all text.
  std::vector<FieldDefinition> projectionColumns;
  // The layout is F1 year, F2 population, F3 to F10 the eight employment categories, and F11 the
  // total.
  for (int i = 1; i <= 11; ++i) projectionColumns.push_back({"F" + std::to_string(i), FieldType::Text, false});
  db->CreateTable("Projections", projectionColumns);
  std::vector<Value> heading1 = {Value("Year"), Value("Population")};
  std::vector<Value> heading2 = {Value("(yyyy)"), Value("(persons)")};
  for (int k = 1; k <= 8; ++k) {
    heading1.emplace_back(k <= ne ? region.employmentCategoryNames[static_cast<size_t>(k - 1)] : std::string("Emp") + std::to_string(k));
    heading2.emplace_back("(jobs)");
  }
  heading1.emplace_back("Total Emp");
  heading2.emplace_back("(jobs)");
  Insert(*db, "Projections", heading1);
  Insert(*db, "Projections", heading2);
  // One row per forecast year. projectedPopulation and projectedEmployment need at least as many
  // entries as forecastYears.
  for (size_t p = 0; p < region.forecastYears.size(); ++p) {
    std::vector<Value> row = {Value(std::to_string(region.forecastYears[p])), Value(Number(region.projectedPopulation[p], 0))};
    double total = 0;
    for (int k = 1; k <= 8; ++k) {
      const double jobs = k <= ne ? region.projectedEmployment[p][static_cast<size_t>(k - 1)] : 0.0;
      total += jobs;
      row.emplace_back(Number(jobs, 0));
    }
    // The total is summed before rounding, so 10.4 and 10.4 give "21" beside cells of "10" and
    // "10". The transfer procedure below instead sums the rounded cells.
    row.emplace_back(Number(total, 0));
    Insert(*db, "Projections", row);
  }

  // The columns are ID, five text settings, then INPUT_FILE1 to INPUT_FILE8.
  const auto atrmodColumns = [] {
    std::vector<FieldDefinition> fields = {{"ID", FieldType::Integer32, true}};
    for (const char* name : {"ATRMOD_RUN", "RES_4_DRAM", "RES_SOURCE", "MOD_PROCEDURE", "ATTEN_FACTOR"}) {
      fields.push_back({name, FieldType::Text, false});
    }
    for (int k = 1; k <= 8; ++k) fields.push_back({"INPUT_FILE" + std::to_string(k), FieldType::Text, false});
    return fields;
  };
  // EMP_ATRMOD (RES_4_DRAM "0") flags the first ne input files, and RES_ATRMOD (RES_4_DRAM "1")
  // flags the first nh. In both, RUN, RES_SOURCE and MOD_PROCEDURE are "1" and ATTEN_FACTOR is
  // 0.5.
  for (const auto& [table, side, count] : {std::tuple{"EMP_ATRMOD", "0", ne}, std::tuple{"RES_ATRMOD", "1", nh}}) {
    db->CreateTable(table, atrmodColumns());
    std::vector<Value> row = {Value(1), Value("1"), Value(side), Value("1"), Value("1"), Value(kDemoAttenuation)};
    for (int k = 1; k <= 8; ++k) row.emplace_back(k <= count ? "1" : "0");
    Insert(*db, table, row);
  }

  // The columns are ID, six switches, NDAT1 to NDAT8 and RUN_TYPE: 16 in all, matched by the 16
  // values of the row below.
  std::vector<FieldDefinition> empCard = {{"ID", FieldType::Integer32, true}};
  for (const char* name : {"IFCON", "IFKFAC", "AKFAC", "IEX", "NVARX1", "NVARX2"}) empCard.push_back({name, FieldType::Text, false});
  for (int k = 1; k <= 8; ++k) empCard.push_back({"NDAT" + std::to_string(k), FieldType::Text, false});
  empCard.push_back({"RUN_TYPE", FieldType::Text, false});
  db->CreateTable("VORAN-EMP_CARD", empCard);
  std::vector<Value> empRow = {Value(1), Value("0"), Value("1"), Value("1"), Value("0"), Value("1"), Value("1")};
  for (int k = 1; k <= 8; ++k) empRow.emplace_back(k <= ne ? "1" : "0");
  empRow.emplace_back("BL");
  Insert(*db, "VORAN-EMP_CARD", empRow);

  // The columns are ID and twelve text fields, matched by the 13 values inserted. BET4 takes
  // kDemoServingJobsPower.
  std::vector<FieldDefinition> resCard = {{"ID", FieldType::Integer32, true}};
  for (const char* name : {"TRIP_GEN", "IFCON", "IFKK", "IFLAND", "KFAC_ATT", "IEQSLN", "LUIT", "ITRHH", "BET4",
                           "ILAGV", "IEXTV", "RUN_TYPE"}) {
    resCard.push_back({name, FieldType::Text, false});
  }
  db->CreateTable("VORAN-RES_CARD", resCard);
  // Households follow the jobs, K-factors and the land relation in force; no switch the models have no use for.
  Insert(*db, "VORAN-RES_CARD", {Value(1), Value("1"), Value("0"), Value("1"), Value("1"), Value("1"), Value("0"),
                                 Value("1"), Value("0"), Value(kDemoServingJobsPower), Value("1"), Value("0"), Value("BL")});

  db->CreateTable("UN_EMP", SpreadsheetColumns(1));
  // Eight rows of one column: 0.03 + 0.005k, so 0.035 for k=1, and 0 past ne.
  for (int k = 1; k <= 8; ++k) Insert(*db, "UN_EMP", {Value(k <= ne ? DemoUnemploymentRate(k) : 0.0)});

  db->CreateTable("REG_EMP", SpreadsheetColumns(8));
  std::vector<Value> workers;
  // A single row of workers per household, 1.1 + 0.18(h−1): 1.10, 1.28, 1.46, 1.64, then zeros
  // past nh.
  for (int h = 1; h <= 8; ++h) workers.emplace_back(h <= nh ? DemoWorkersPerHousehold(h) : 0.0);
  Insert(*db, "REG_EMP", workers);

  // Workers of each household category per job of each employment category.
  db->CreateTable("CONV_MATRIX", SpreadsheetColumns(8));
  // Row e holds DemoConversionRow's shares, rounded to four decimals and zero past nh. Rows past
  // ne are all zero.
  for (int e = 1; e <= 8; ++e) {
    std::vector<Value> row;
    const std::vector<double> shares = e <= ne ? DemoConversionRow(e, nh) : std::vector<double>(8, 0.0);
    for (double share : shares) row.emplace_back(share);
    Insert(*db, "CONV_MATRIX", row);
  }

  // The two rows are told apart only by order: the net commutation rate first, then the RJPE
  // option.
  db->CreateTable("REG_COMMUTING", SpreadsheetColumns(1));
  Insert(*db, "REG_COMMUTING", {Value(kDemoNetCommutationRate)});
  Insert(*db, "REG_COMMUTING", {Value(kDemoRjpeOption)});

  db->CreateTable("REG_EMP_HH", SpreadsheetColumns(2));
  // Eight rows of (k, 1.35), with 0 in place of 1.35 past nh.
  for (int k = 1; k <= 8; ++k) Insert(*db, "REG_EMP_HH", {Value(k), Value(k <= nh ? 1.35 : 0.0)});

  // Location constraints; the key is numbered by the database.
  db->Execute(
      "CREATE TABLE \"const\" (\"year\" SMALLINT, \"contype\" SMALLINT, \"emphh\" TEXT COLLATE NOCASE, "
      "\"zone\" SMALLINT, \"type\" SMALLINT, \"value\" DOUBLE, \"id\" INTEGER PRIMARY KEY AUTOINCREMENT)");

  // The input database's own refresh: total employment of each period follows its categories.
  db->Execute("CREATE TABLE \"" + std::string(Database::kProceduresTable) + "\" (\"name\" TEXT NOT NULL, \"sql\" TEXT NOT NULL)");
  // The procedure recomputes F11 as the integer text sum of F3 to F10. It applies only to rows
  // whose F1 casts to a positive integer. SQLite casts "Year" and "(yyyy)" to 0, so the two
  // heading rows keep their text.
  Insert(*db, Database::kProceduresTable,
         {Value("transfer"),
          Value("UPDATE \"Projections\" SET \"F11\" = CAST(CAST(ROUND(CAST(\"F3\" AS REAL) + CAST(\"F4\" AS REAL) + "
                "CAST(\"F5\" AS REAL) + CAST(\"F6\" AS REAL) + CAST(\"F7\" AS REAL) + CAST(\"F8\" AS REAL) + "
                "CAST(\"F9\" AS REAL) + CAST(\"F10\" AS REAL)) AS INTEGER) AS TEXT) WHERE CAST(\"F1\" AS INTEGER) > 0")});
  transaction.Commit();
}

// The error_code overloads never throw. A missing folder counts as not holding files, and so does
// one whose emptiness cannot be read, since is_empty then returns false.
bool FolderHoldsFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::exists(folder, ec) && !std::filesystem::is_empty(folder, ec);
}

}  // namespace

// The check runs before the region is built. DemoFolderNotEmpty is its own type, so callers can
// tell a refused folder from a failed write.
void WriteDemoRegion(const std::filesystem::path& appFolder, const DemoRegionOptions& options) {
  if (FolderHoldsFiles(appFolder)) {
    throw DemoFolderNotEmpty("The folder " + appFolder.string() +
                             " already holds files; the demo region is written only into an empty folder.");
  }
  WriteRegionFiles(appFolder, BuildDemoRegion(options));
}

void WriteRegionFiles(const std::filesystem::path& appFolder, const DemoRegion& region) {
  try {
    // create_directories also makes appFolder itself and succeeds on folders that already exist.
    // When it fails, its filesystem_error reaches the std::exception handler below.
    for (const char* folder : {"VORAN_SYS/FORECASTING/ATRMOD", "VORAN_SYS/CALIB/DATA", "DATA", "GIS"}) {
      std::filesystem::create_directories(appFolder / folder);
    }
    // Each text file goes to the path RegionFile gives for its name. A false return from
    // WriteTextLines becomes a Failure naming the file and the folder.
    const auto write = [&](std::string_view name, const std::vector<std::string>& lines) {
      if (!platform::WriteTextLines(RegionFile(appFolder, name), lines)) {
        throw Failure("Cannot write " + std::string(name) + " in " + appFolder.string() + ".");
      }
    };
    write(kSettingsFile, SettingsLines(region));
    write(kRegressionReportFile, RegressionReportLines());
    write(kEmpCheckListFile, EmpCheckListLines(region));

    // The header is "Zone", then the category names (cut by Field10 past nine characters), then
    // "Total". Each row holds the categories, then their sum, with no decimals.
    std::vector<std::string> empHeader = {"Zone"};
    for (const std::string& name : region.employmentCategoryNames) empHeader.push_back(name);
    empHeader.push_back("Total");
    write(kEmploymentPrnFile, PrnLines(empHeader, region.zones, [&](const DemoZone& z) {
            std::vector<double> values = z.employment;
            values.push_back(z.EmploymentTotal());
            return values;
          }, 0));
    std::vector<std::string> hhHeader = {"Zone"};
    for (const std::string& name : region.householdCategoryNames) hhHeader.push_back(name);
    hhHeader.push_back("TotalHH");
    hhHeader.push_back("Pop");
    // Each row holds the household categories, their sum and the population, matching "TotalHH"
    // and "Pop".
    write(kHouseholdPrnFile, PrnLines(hhHeader, region.zones, [&](const DemoZone& z) {
            std::vector<double> values = z.households;
            values.push_back(z.HouseholdTotal());
            values.push_back(z.population);
            return values;
          }, 0));
    // The seven land slots in their stored order, with one decimal.
    write(kLandUsePrnFile,
          PrnLines({"Zone", "Resident", "Commerc", "Basic", "Streets", "Vacant", "Unusable", "TotalArea"}, region.zones,
                   [](const DemoZone& z) { return std::vector<double>(z.landUse, z.landUse + 7); }, 1));
    write(kMapitSwitchFile, {"Map results after the review: True"});
    WriteParameterDatabase(RegionFile(appFolder, kParmDatabaseFile), region);
    WriteInputDatabase(RegionFile(appFolder, kInputDatabaseFile), region);
    // What the calibration and impedance units leave: base-year model data, residuals, impedances.
    models::WriteDemoModelData(appFolder, region);
    WriteDemoZoneLayer(appFolder, region);
  } catch (const Failure&) {
    throw;
  } catch (const std::exception& e) {
    // A folder or database that cannot be made is the planner's to mend, told as it is.
    throw Failure(e.what());
  }
}

}  // namespace forecast::inputs
