/*
 * Builds a demo region of kZones zones with four employment and four household categories, and
 * reads its forecast years from the Projections table of BL_FORCST_IN.mdb. Tests then add runtype
 * rows with SetRun and write result databases with WriteResults. Every stored number comes from
 * Value, so a test can recompute any expected cell without reading the database.
 */
#include "mapping_region.h"

#include "platform/database.h"
#include "platform/text.h"

namespace forecast::mapping::testing {

using platform::Database;

namespace {

inputs::DemoRegionOptions Options() {
  inputs::DemoRegionOptions options;
  options.zones = MappingRegion::kZones;
  options.employmentCategories = 4;
  options.householdCategories = 4;
  return options;
}

}  // namespace

MappingRegion::MappingRegion() : region_(Options()) {
  const auto db = Database::Open(SysFile("BL_FORCST_IN.mdb"));
  const auto projections = db->ReadTable("Projections");
  // Rows 0 and 1 of Projections are skipped; each row from index 2 on gives one forecast year from
  // its F1 column.
  for (size_t row = 2; row < projections.rows.size(); ++row) {
    years_.push_back(static_cast<int>(projections.rows[row][static_cast<size_t>(projections.ColumnIndex("F1"))].ToInteger()));
  }
}

void MappingRegion::SetRun(const std::string& code, int periods) const {
  const auto db = Database::Open(SysFile("BL_FORCST_IN.mdb"));
  // Deleting before inserting makes SetRun replace a run of the same code. The new ID is the row
  // count plus one, counted after the delete.
  db->Execute("DELETE FROM runtype WHERE run_type = ?", {code});
  db->Execute("INSERT INTO runtype (ID, run_type, run_type_desc, run_type_num_fcst_yrs, yn_current_run) "
              "VALUES ((SELECT COUNT(*) + 1 FROM runtype), ?, ?, ?, 0)",
              {code, "Run " + code, periods});
}

double MappingRegion::Value(int zone, int year, const std::string& field) {
  // Example: zone 5, year 2010, field "TOT_EMP" (7 characters) gives 50 + 10 + 0.7 = 60.7.
  // Different fields of one zone and year therefore differ only in the tenths, by name length.
  return zone * 10.0 + (year - 2000) + static_cast<double>(field.size()) / 10.0;
}

// periods must not exceed the number of years read in the constructor, since years_ is indexed
// directly.
void MappingRegion::WriteResults(const std::string& code, int periods, bool lowerCaseNames) const {
  // Only table and field names are lowercased; values stay the same, so a test can check that
  // names are matched without regard to case.
  const auto name = [&](const std::string& text) { return lowerCaseNames ? platform::ToLower(text) : text; };
  const auto db = Database::Open(SysFile(code + "_FORCST_OUT.mdb"), Database::Mode::Create);
  platform::Transaction transaction(*db);
  const std::vector<std::string> emp = {"Basic", "Retail", "Service", "Finance", "TOT_EMP"};
  const std::vector<std::string> hh = {"LowInc", "LowMid", "UpMid", "HighInc", "Total_HHs", "Usable"};
  for (int p = 0; p < periods; ++p) {
    const int year = years_[static_cast<size_t>(p)];
    for (const auto* fields : {&emp, &hh}) {
      const std::string table = name((fields == &emp ? "EMP_" : "HH_") + std::to_string(year) + "_" + code);
      std::vector<platform::FieldDefinition> definitions = {{name("Zone"), platform::FieldType::Integer16, true}};
      for (const std::string& field : *fields) definitions.push_back({name(field), platform::FieldType::Double, true});
      // Dropping an existing table first lets a second call for the same code and year overwrite
      // the earlier tables.
      db->DropTableIfExists(table);
      db->CreateTable(table, definitions);
      for (int zone = 1; zone <= kZones; ++zone) {
        std::vector<platform::Value> row = {zone};
        std::string marks = "?";
        for (const std::string& field : *fields) {
          row.emplace_back(Value(zone, year, field));
          marks += ",?";
        }
        // Each row is the zone followed by one value per field, with one placeholder per column
        // built alongside.
        db->Execute("INSERT INTO " + Database::QuoteIdentifier(table) + " VALUES (" + marks + ")", row);
      }
    }
  }
  // All tables and rows are written in one transaction, so nothing is kept unless the whole
  // database is written.
  transaction.Commit();
}

}  // namespace forecast::mapping::testing
