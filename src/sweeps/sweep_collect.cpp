// Gathering the results of a sweep's members into bands.
#include "sweeps/sweep_collect.h"

#include "gis/gis_module.h"
#include "mapping/map_prep.h"
#include "mapping/zone_layer.h"
#include "platform/database.h"
#include "platform/failure.h"
#include "platform/output_file.h"
#include "platform/temporary_file.h"
#include "platform/text.h"
#include "results/result_files.h"
#include "sweeps/band_statistics.h"
#include "sweeps/sweep_folder.h"
#include "sweeps/sweep_member.h"
#include "sweeps/sweep_members.h"

#include <algorithm>
#include <future>
#include <optional>
#include <set>
#include <thread>

namespace forecast::sweeps {

namespace {

using platform::Database;
using platform::Value;

// The result tables of a forecast year: employment, then households.
constexpr const char* kResultKinds[] = {"EMP", "HH"};

// What the members hold: variables in the order of the first member's tables,
// and per member its values at ((variable * years) + year) * zones + zone - 1.
struct Collected {
  std::vector<std::string> variables;
  // Where each variable comes from: the kind of table (0 EMP, 1 HH) and its column there.
  std::vector<std::pair<size_t, std::string>> sources;
  std::vector<std::string> codes;
  std::vector<std::vector<double>> values;
};

// A member's values into `values`, or why it is left out. With no variables
// yet, the member's first tables set them; otherwise `collected` is only read,
// so that members may be read side by side.
std::optional<std::string> ReadMember(const std::filesystem::path& sweep, const std::string& code,
                                      const SweepFactsData& facts, Collected& collected,
                                      std::vector<double>* values) {
  if (!MemberIsComplete(sweep, code)) return std::string("not complete (run forecast sweep run, or its job, again)");
  const std::filesystem::path file = results::ResultDatabasePath(MemberRegion(sweep, code), code);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "its result database " + file.string() + " is missing";
  std::unique_ptr<Database> db;
  try {
    db = Database::Open(file, Database::Mode::ReadOnly);
  } catch (const platform::DatabaseError& error) {
    return std::string(error.what());
  }
  const bool first = collected.variables.empty();
  // Per table, its variables in order; the first member sets them.
  std::vector<platform::QueryResult> tables;
  for (const int year : facts.years) {
    for (const char* kind : kResultKinds) {
      const std::string table = results::ResultTableName(kind, year, code);
      if (!db->TableExists(table)) return "its results lack the table " + table;
      tables.push_back(db->ReadTable(table));
      if (first && year == facts.years.front()) {
        const size_t kindIndex = tables.size() - 1;
        for (const std::string& column : tables.back().columns) {
          if (platform::EqualsNoCase(column, "Zone")) continue;
          // A name both tables use (Basic: jobs and land) is told apart by its table's kind.
          const bool taken = std::any_of(collected.variables.begin(), collected.variables.end(),
                                         [&](const std::string& name) { return platform::EqualsNoCase(name, column); });
          collected.variables.push_back(taken ? std::string(kind) + "_" + column : column);
          collected.sources.emplace_back(kindIndex, column);
        }
      }
    }
  }
  if (collected.variables.empty()) return std::string("its result tables hold no values");
  const size_t years = facts.years.size();
  const size_t zones = static_cast<size_t>(facts.zones);
  values->assign(collected.variables.size() * years * zones, 0.0);
  std::vector<bool> seen(values->size(), false);
  for (size_t t = 0; t < tables.size(); ++t) {
    const platform::QueryResult& table = tables[t];
    const size_t year = t / 2;
    const int zoneColumn = table.ColumnIndex("Zone");
    if (zoneColumn < 0) return "a result table has no Zone column";
    for (size_t v = 0; v < collected.variables.size(); ++v) {
      if (collected.sources[v].first != t % 2) continue;  // the variable lives in the other table of the year
      const int column = table.ColumnIndex(collected.sources[v].second);
      if (column < 0) return "a result table has no column " + collected.sources[v].second;
      for (const platform::Row& row : table.rows) {
        const std::int64_t zone = row[static_cast<size_t>(zoneColumn)].ToInteger();
        const Value& value = row[static_cast<size_t>(column)];
        if (zone < 1 || zone > facts.zones) continue;
        if (value.IsNull() || !value.AsNumber()) {
          return "zone " + std::to_string(zone) + " has no value of " + collected.variables[v] + " in " +
                 std::to_string(facts.years[year]);
        }
        const size_t at = (v * years + year) * zones + static_cast<size_t>(zone - 1);
        (*values)[at] = *value.AsNumber();
        seen[at] = true;
      }
    }
  }
  for (size_t at = 0; at < seen.size(); ++at) {
    if (!seen[at]) {
      const size_t v = at / (years * zones);
      const size_t year = (at / zones) % years;
      return "its results lack zone " + std::to_string(at % zones + 1) + " of " + collected.variables[v] + " in " +
             std::to_string(facts.years[year]);
    }
  }
  return std::nullopt;
}

// The zone field of the template region's layer, "" when there is no layer or no field holds the zones.
std::string ZoneFieldOf(const std::filesystem::path& region, const SweepFactsData& facts, std::ostream& err) {
  const std::filesystem::path layer = mapping::ZoneLayerPath(region);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(layer, ec)) return "";
  if (!facts.zoneField.empty()) return facts.zoneField;
  try {
    return mapping::SuggestedZoneField(layer, mapping::ReadLayerFieldNames(layer), facts.zones);
  } catch (const Failure& failure) {
    err << "forecast: the zone layer cannot be read (" << failure.what() << "); the bands are written without zones.\n";
    return "";
  }
}

// A fixed time for the GeoPackage's record of changes: collecting twice gives the same bytes.
constexpr const char* kFixedChangeTime = "2000-01-01T00:00:00.000Z";

void WriteTables(Database& db, const Collected& collected, const SweepFactsData& facts,
                 const std::vector<std::pair<std::string, std::string>>& memberRows, bool geopackage) {
  // The file is a temporary one until it is whole and flushed: no journal, no waits for the disk meanwhile.
  db.Execute("PRAGMA journal_mode = OFF");
  db.Execute("PRAGMA synchronous = OFF");
  platform::Transaction transaction(db);
  db.Execute("CREATE TABLE \"" + std::string(kMembersTable) +
             "\" (\"member\" TEXT PRIMARY KEY, \"included\" INTEGER NOT NULL, \"note\" TEXT NOT NULL)");
  for (const auto& [code, note] : memberRows) {
    db.Execute("INSERT INTO \"" + std::string(kMembersTable) + "\" VALUES (?, ?, ?)",
               {Value(code), Value(note.empty()), Value(note)});
  }
  std::string columns = "\"zone\" INTEGER NOT NULL, \"year\" INTEGER NOT NULL, \"variable\" TEXT NOT NULL, "
                        "\"members\" INTEGER NOT NULL, \"min\" REAL, \"p10\" REAL, \"median\" REAL, \"p90\" REAL, "
                        "\"max\" REAL";
  std::string marks = "?, ?, ?, ?, ?, ?, ?, ?, ?";
  for (const std::string& code : collected.codes) {
    columns += ", " + Database::QuoteIdentifier(kMemberColumnPrefix + code) + " REAL";
    marks += ", ?";
  }
  db.Execute("CREATE TABLE \"" + std::string(kVariablesTable) +
             "\" (\"variable\" TEXT PRIMARY KEY, \"kind\" TEXT NOT NULL, \"column\" TEXT NOT NULL)");
  for (size_t v = 0; v < collected.variables.size(); ++v) {
    db.Execute("INSERT INTO \"" + std::string(kVariablesTable) + "\" VALUES (?, ?, ?)",
               {Value(collected.variables[v]), Value(kResultKinds[collected.sources[v].first]),
                Value(collected.sources[v].second)});
  }
  db.Execute("CREATE TABLE \"" + std::string(kBandsTable) + "\" (" + columns +
             ", PRIMARY KEY (\"variable\", \"year\", \"zone\")) WITHOUT ROWID");
  const auto insert = db.Prepare("INSERT INTO \"" + std::string(kBandsTable) + "\" VALUES (" + marks + ")");
  const size_t years = facts.years.size();
  const size_t zones = static_cast<size_t>(facts.zones);
  std::vector<Value> row;
  std::vector<double> memberValues(collected.codes.size());
  // Rows in the order of the key, so that each lands at the end of the table.
  std::vector<size_t> order(collected.variables.size());
  for (size_t v = 0; v < order.size(); ++v) order[v] = v;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return collected.variables[a] < collected.variables[b]; });
  for (const size_t v : order) {
    const Value variable(collected.variables[v]);
    for (size_t y = 0; y < years; ++y) {
      for (size_t z = 0; z < zones; ++z) {
        const size_t at = (v * years + y) * zones + z;
        for (size_t m = 0; m < collected.codes.size(); ++m) memberValues[m] = collected.values[m][at];
        const Band band = BandOf(memberValues);
        row = {Value(static_cast<int>(z + 1)), Value(facts.years[y]), variable,
               Value(static_cast<int>(memberValues.size())), Value(band.min), Value(band.p10), Value(band.median),
               Value(band.p90), Value(band.max)};
        for (const double value : memberValues) row.emplace_back(value);
        insert->Run(row);
      }
    }
  }
  if (geopackage) {
    // QGIS lists the tables of a GeoPackage that gpkg_contents names.
    for (const char* table : {kBandsTable, kMembersTable, kVariablesTable}) {
      db.Execute("INSERT INTO gpkg_contents (table_name, data_type, identifier, last_change) VALUES (?, 'attributes', ?, ?)",
                 {Value(table), Value(table), Value(kFixedChangeTime)});
    }
    db.Execute("UPDATE gpkg_contents SET last_change = ?", {Value(kFixedChangeTime)});
  }
  transaction.Commit();
}

}  // namespace

int CollectSweep(const std::filesystem::path& sweepFolder, const std::filesystem::path& targetFile, std::ostream& out,
                 std::ostream& err) {
  const std::filesystem::path sweep = std::filesystem::absolute(sweepFolder);
  const std::filesystem::path target = std::filesystem::absolute(targetFile);
  SweepFactsData facts;
  std::vector<SweepMember> members;
  try {
    facts = ReadSweepFacts(sweep);
    members = ReadSweepMembers(MembersFile(sweep));
    platform::RequireWritableOutput(target, TemplateRegion(sweep));
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 2;
  }
  // The first member that can be read sets the variables; the others are then read side by side.
  Collected collected;
  std::vector<std::vector<double>> values(members.size());
  std::vector<std::optional<std::string>> leftOut(members.size());
  const auto read = [&](size_t m) {
    try {
      leftOut[m] = ReadMember(sweep, members[m].code, facts, collected, &values[m]);
    } catch (const Failure& failure) {
      leftOut[m] = failure.what();
    }
  };
  size_t first = 0;
  for (; first < members.size(); ++first) {
    read(first);
    if (!leftOut[first]) break;
    collected.variables.clear();
    collected.sources.clear();
  }
  const size_t readers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::future<void>> reading;
  for (size_t k = 0; k < readers && first < members.size(); ++k) {
    reading.push_back(std::async(std::launch::async, [&, k] {
      for (size_t m = first + 1 + k; m < members.size(); m += readers) read(m);
    }));
  }
  for (std::future<void>& reader : reading) reader.get();

  std::vector<std::pair<std::string, std::string>> memberRows;  // code, why left out ("" when included)
  for (size_t m = 0; m < members.size(); ++m) {
    if (leftOut[m]) {
      err << "member " << members[m].code << " left out: " << *leftOut[m] << '\n';
    } else {
      collected.codes.push_back(members[m].code);
      collected.values.push_back(std::move(values[m]));
    }
    memberRows.emplace_back(members[m].code, leftOut[m].value_or(""));
  }
  if (collected.codes.empty()) {
    err << "forecast: no member of " << sweep.string() << " is complete; nothing is collected.\n";
    return 1;
  }
  const std::string field = ZoneFieldOf(TemplateRegion(sweep), facts, err);
  try {
    platform::TemporaryOutput temporary(target);
    if (!field.empty()) {
      mapping::ZoneTable zonesOnly;
      for (int zone = 1; zone <= facts.zones; ++zone) {
        zonesOnly.zones.push_back(zone);
        zonesOnly.values.emplace_back();
      }
      mapping::WriteZoneGeoPackage(temporary.Path(), mapping::ZoneLayerPath(TemplateRegion(sweep)), field, zonesOnly);
    }
    {
      auto db = Database::Open(temporary.Path(), field.empty() ? Database::Mode::Create : Database::Mode::ReadWrite);
      WriteTables(*db, collected, facts, memberRows, !field.empty());
    }
    if (!temporary.Commit()) throw Failure("The sweep cannot be written to " + target.string() + ".");
  } catch (const Failure& failure) {
    err << "forecast: " << failure.what() << '\n';
    return 1;
  }
  out << "Collected " << collected.codes.size() << " of " << members.size() << " members, "
      << collected.variables.size() << " variables, " << facts.years.size() << " years, " << facts.zones
      << " zones" << (field.empty() ? "" : " (GeoPackage with the layer zones)") << ": " << target.string() << '\n';
  return 0;
}

}  // namespace forecast::sweeps
