/*
 * Builds a region with runs BL and P, prepares and loads its map data, and checks the GeoPackage
 * that WriteZoneGeoPackage writes from ExportTable. The file is reopened through GDAL's C API.
 * Each feature's geometry and a chosen set of columns are compared with the loaded variables and
 * densities. A second test requires that a zone field absent from the shapefile throws a Failure
 * and leaves no file.
 */
#include "gis/gis_module.h"
#include "mapping/map_prep.h"
#include "mapping/map_values.h"
#include "mapping/zone_layer.h"
#include "mapping_region.h"

#include <gdal.h>
#include <ogr_api.h>
#include <gtest/gtest.h>

#include <cmath>

namespace forecast::mapping {
namespace {

using testing::MappingRegion;

TEST(GeoPackageExport, HoldsEveryZoneWithTheContainersValuesAndTheIndicators) {
  MappingRegion region;
  region.WriteResults("BL", 6);
  region.SetRun("P", 2);
  region.WriteResults("P", 2);
  platform::RecordingMessages messages;
  ASSERT_EQ(PrepareMapData(region.Path(), "ZONE", messages).outcome, MapPrepResult::Outcome::Built);
  MapData data;
  ASSERT_TRUE(LoadMapData(region.Path(), &data, messages));
  const auto file = region.Path() / "zones.gpkg";
  WriteZoneGeoPackage(file, ZoneLayerPath(region.Path()), "ZONE", ExportTable(data));

  GDALAllRegister();
  GDALDatasetH dataset = GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
  ASSERT_TRUE(dataset);
  OGRLayerH layer = GDALDatasetGetLayerByName(dataset, "zones");
  ASSERT_TRUE(layer);
  // The TRUE argument makes GDAL count the features even when that is slow, so the count is exact.
  EXPECT_EQ(OGR_L_GetFeatureCount(layer, TRUE), MappingRegion::kZones);
  const std::string year = std::to_string(region.Years()[1]);
  // Every column says its year, the base year's usable land too.
  EXPECT_LT(OGR_FD_GetFieldIndex(OGR_L_GetLayerDefn(layer), "Usable"), 0);
  const std::vector<std::string> columns = {"TOT_EMP2000", "Usable_2000", "EMP_" + year + "_BL_TOT_EMP",
                                            "HH_" + year + "_P_Usable", "HouseholdsWeightedDensity_P_" + year,
                                            "EmploymentWeightedDensity_BL_2000"};
  OGRFeatureH feature = nullptr;
  int features = 0;
  while ((feature = OGR_L_GetNextFeature(layer)) != nullptr) {
    ++features;
    const int zone = OGR_F_GetFieldAsInteger(feature, OGR_F_GetFieldIndex(feature, "Zone"));
    ASSERT_GE(zone, 1);
    ASSERT_NE(OGR_F_GetGeometryRef(feature), nullptr);
    EXPECT_GT(OGR_G_Area(OGR_F_GetGeometryRef(feature)), 0);
    for (const std::string& column : columns) {
      const int index = OGR_F_GetFieldIndex(feature, column.c_str());
      ASSERT_GE(index, 0) << column;
      // Plain variable columns are found by name, and Usable_2000 is read as Usable. Any other
      // column is split at underscores into type, run and year, the form of the density columns.
      std::optional<double> expected = data.variables.Find(zone, column == "Usable_2000" ? "Usable" : column);
      if (!expected) {
        std::string type = column.substr(0, column.find('_'));
        const std::string rest = column.substr(type.size() + 1);
        const std::string run = rest.substr(0, rest.find('_'));
        const int y = std::stoi(rest.substr(run.size() + 1));
        const MappingRun* mapped = data.FindRun(run);
        ASSERT_TRUE(mapped) << column;
        // The year's position in the run's year list picks the density entry for this zone.
        const size_t yearIndex = static_cast<size_t>(
            std::find(mapped->years.begin(), mapped->years.end(), y) - mapped->years.begin());
        expected = data.densities.at(type).at(run).at(static_cast<size_t>(zone - 1)).at(yearIndex);
      }
      // Undefined densities must be written as unset fields, not as the marker value.
      if (*expected == kUndefinedDensity) {
        EXPECT_FALSE(OGR_F_IsFieldSetAndNotNull(feature, index)) << column << " zone " << zone;
      } else {
        EXPECT_DOUBLE_EQ(OGR_F_GetFieldAsDouble(feature, index), *expected) << column << " zone " << zone;
      }
    }
    // Each feature from OGR_L_GetNextFeature belongs to the caller and is freed here.
    OGR_F_Destroy(feature);
  }
  EXPECT_EQ(features, MappingRegion::kZones);
  GDALClose(dataset);
}

// A zone field the layer lacks stops the export with a message that names it,
// and no file is left behind.
TEST(GeoPackageExport, AMissingZoneFieldIsTheExportsFailureAndLeavesNoFile) {
  MappingRegion region;
  const auto file = region.Path() / "zones.gpkg";
  ZoneTable table;
  table.zones = {1};
  table.values = {{}};
  try {
    WriteZoneGeoPackage(file, ZoneLayerPath(region.Path()), "NO_SUCH_FIELD", table);
    ADD_FAILURE() << "written";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Error in the GeoPackage export: Field NO_SUCH_FIELD not found in zone.shp.");
  }
  // The export must remove its partial file when it fails.
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace forecast::mapping
