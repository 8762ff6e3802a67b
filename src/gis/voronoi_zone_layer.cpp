// The demo region's zone layer: Voronoi cells of the zone centres, written as a shapefile.
#include "gis/gdal_drivers.h"
#include "gis/geos_work.h"
#include "gis/gis_module.h"

#include <gdal.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_api.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>
#include <cpl_error.h>
#include <geos_c.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace forecast::mapping::gis {

namespace {

// Converts the sites' miles to grid metres in ToOgr and, squared, to square metres for ACRES in
// WriteLayer.
constexpr double kMetresPerMile = 1609.344;
// One square mile is 1609.344² = 2,589,988.110336 m², which divided by this gives exactly 640
// acres.
constexpr double kSquareMetresPerAcre = 4046.8564224;
// A false origin in a UTM zone, so the layer sits on a real projected grid.
constexpr double kEastingOrigin = 500000.0;
constexpr double kNorthingOrigin = 4400000.0;
// EPSG code of WGS 84 / UTM zone 16N, tried first in WriteLayer; UTM's false easting of 500000
// matches kEastingOrigin.
constexpr int kUtmZone16North = 32616;

// One output row: zone number, NAME text and a shape in miles from the region's centre, owned by
// the Geos holder rather than by the row.
struct Feature {
  int zone = 0;
  std::string name;
  GEOSGeometry* shape = nullptr;  // in miles
};

// The shared GEOS owner with the demo's rule that a shape that cannot be made stops the layer.
class Geos {
 public:
  // Hands g to the shared GeosWork so it is freed with the holder; a null from any GEOS
  // constructor becomes a Failure here, so calls can be nested inside Own without separate checks.
  GEOSGeometry* Own(GEOSGeometry* g) {
    if (!g) throw Failure("A zone shape cannot be made.");
    return work.Keep(g);
  }
  // A square of side 2·half centred on (cx, cy), as a closed five-point ring whose last point
  // repeats the first; Square(6.7, 0, 0.4) spans x 6.3..7.1 and y −0.4..0.4.
  GEOSGeometry* Square(double cx, double cy, double half) {
    GEOSCoordSequence* ring = GEOSCoordSeq_create_r(h, 5, 2);
    const double xs[5] = {cx - half, cx + half, cx + half, cx - half, cx - half};
    const double ys[5] = {cy - half, cy - half, cy + half, cy + half, cy - half};
    for (unsigned i = 0; i < 5; ++i) GEOSCoordSeq_setXY_r(h, ring, i, xs[i], ys[i]);
    return Own(GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, ring), nullptr, 0));
  }
  GeosWork work;
  // Declared after work so it is read from an already built GeosWork, since members are
  // initialised in declaration order.
  const GEOSContextHandle_t h = work.Handle();
};

// The Voronoi cell of every site, in the order of the sites, cut to a disc.
std::vector<GEOSGeometry*> Cells(Geos& geos, const std::vector<ZoneSite>& sites, double radius) {
  const GEOSContextHandle_t h = geos.h;
  // The region boundary: a buffer of the origin with 16 segments per quarter circle, a polygon
  // close to the circle of the given radius.
  GEOSGeometry* disc = geos.Own(GEOSBuffer_r(h, geos.Own(GEOSGeom_createPointFromXY_r(h, 0, 0)), radius, 16));
  // Every slot starts as the whole disc, so a single site's zone is the full region.
  std::vector<GEOSGeometry*> cells(sites.size(), disc);
  if (sites.size() < 2) return cells;
  // Owned one by one until the collection takes them all, so that none is lost when one cannot be made.
  std::vector<GeosWork::Owned> owned;
  for (const ZoneSite& site : sites) {
    owned.push_back(geos.work.Own(GEOSGeom_createPointFromXY_r(h, site.x, site.y)));
    if (!owned.back()) throw Failure("A zone shape cannot be made.");
  }
  std::vector<GEOSGeometry*> points;
  // The collection created next takes ownership of these points, so they leave GeosWork's care
  // only just before it is made.
  for (GeosWork::Owned& point : owned) points.push_back(point.release());
  GEOSGeometry* multipoint =
      geos.Own(GEOSGeom_createCollection_r(h, GEOS_MULTIPOINT, points.data(), static_cast<unsigned>(points.size())));
  // Each point is indexed by its site position i, because the diagram's cells do not come back in
  // site order; the query below narrows the containment test to candidate sites.
  GeosIndex tree(geos.work);
  for (size_t i = 0; i < sites.size(); ++i) {
    tree.Insert(GEOSGetGeometryN_r(h, multipoint, static_cast<int>(i)), i);
  }
  // Last argument 0 asks for cell polygons, not edges; the disc serves as the envelope, so outer
  // cells reach at least its bounding box.
  GEOSGeometry* diagram = geos.Own(GEOSVoronoiDiagram_r(h, multipoint, disc, 0.0, 0));
  for (int c = 0; c < GEOSGetNumGeometries_r(h, diagram); ++c) {
    const GEOSGeometry* cell = GEOSGetGeometryN_r(h, diagram, c);
    for (size_t i : tree.Query(cell)) {
      // GEOSContains_r returns 2 on error, so only a clear 1 claims the cell, and the first site
      // found inside takes it.
      if (GEOSContains_r(h, cell, GEOSGetGeometryN_r(h, multipoint, static_cast<int>(i))) == 1) {
        // The diagram reaches past the disc to its envelope, so each cell is cut back to the round
        // boundary.
        cells[i] = geos.Own(GEOSIntersection_r(h, cell, disc));
        break;
      }
    }
  }
  return cells;
}

// Turns a shape in miles into an OGR geometry in grid metres by way of WKB, which both libraries
// read and write.
OGRGeometryUniquePtr ToOgr(Geos& geos, const GEOSGeometry* shape) {
  // Miles from the centre to metres on the grid.
  GEOSGeometry* placed = geos.Own(GEOSGeom_transformXY_r(
      geos.h, shape,
      [](double* x, double* y, void*) {
        *x = kEastingOrigin + *x * kMetresPerMile;
        *y = kNorthingOrigin + *y * kMetresPerMile;
        // A site 2 miles east lands at easting 500000 + 2 × 1609.344 = 503218.688; returning 1
        // tells GEOS the point was transformed.
        return 1;
      },
      nullptr));
  size_t size = 0;
  GEOSWKBWriter* writer = GEOSWKBWriter_create_r(geos.h);
  unsigned char* wkb = GEOSWKBWriter_write_r(geos.h, writer, placed, &size);
  GEOSWKBWriter_destroy_r(geos.h, writer);
  OGRGeometry* geometry = nullptr;
  const OGRErr status = OGRGeometryFactory::createFromWkb(wkb, nullptr, &geometry, size);
  GEOSFree_r(geos.h, wkb);
  // Owned before the status check, so a partly built geometry is freed when the Failure is thrown.
  OGRGeometryUniquePtr owned(geometry);
  if (status != OGRERR_NONE) throw Failure("A zone shape cannot be written.");
  return owned;
}

void WriteLayer(Geos& geos, const std::filesystem::path& shapefile, const std::vector<Feature>& features) {
  RegisterDrivers();
  GDALDriverH driver = GDALGetDriverByName("ESRI Shapefile");
  if (!driver) throw Failure("The shapefile driver is not available.");
  const GDALDatasetUniquePtr dataset(
      GDALDataset::FromHandle(GDALCreate(driver, shapefile.string().c_str(), 0, 0, 0, GDT_Unknown, nullptr)));
  if (!dataset) throw Failure("Cannot create " + shapefile.string() + ".");
  OGRSpatialReference srs;  // the layer keeps a copy of its own
  {
    // importFromEPSG needs GDAL's coordinate system database; the quiet handler keeps a failed
    // lookup off the console, and a local system named Region grid is used instead.
    const CPLErrorHandlerPusher quiet(CPLQuietErrorHandler);
    if (srs.importFromEPSG(kUtmZone16North) != OGRERR_NONE) srs.SetLocalCS("Region grid");
  }
  OGRLayerH layer = GDALDatasetCreateLayer(GDALDataset::ToHandle(dataset.get()), shapefile.stem().string().c_str(),
                                           OGRSpatialReference::ToHandle(&srs), wkbPolygon, nullptr);
  if (!layer) throw Failure("Cannot create the layer of " + shapefile.string() + ".");
  // Width 0 leaves the driver's default; a field that cannot be added stops the layer.
  const auto addField = [&](const char* name, OGRFieldType type, int width) {
    OGRFieldDefnH field = OGR_Fld_Create(name, type);
    if (width) OGR_Fld_SetWidth(field, width);
    const OGRErr status = OGR_L_CreateField(layer, field, TRUE);
    OGR_Fld_Destroy(field);
    if (status != OGRERR_NONE) throw Failure(std::string("Cannot add the field ") + name + ".");
  };
  // Fields are later set by index, so this order fixes 0 NAME, 1 ZONE, 2 ACRES, 3 VoranCalc.
  addField("NAME", OFTString, 40);
  addField("ZONE", OFTInteger, 5);
  addField("ACRES", OFTReal, 0);
  addField("VoranCalc", OFTReal, 0);
  for (const Feature& item : features) {
    const OGRFeatureUniquePtr owner(OGRFeature::FromHandle(OGR_F_Create(OGR_L_GetLayerDefn(layer))));
    OGRFeatureH feature = OGRFeature::ToHandle(owner.get());
    OGR_F_SetFieldString(feature, 0, item.name.c_str());
    OGR_F_SetFieldInteger(feature, 1, item.zone);
    double area = 0;
    GEOSArea_r(geos.h, item.shape, &area);
    // A one-square-mile cell gives 1609.344² / 4046.8564224 = 640 acres, rounded to a whole
    // number.
    OGR_F_SetFieldDouble(feature, 2, std::round(area * kMetresPerMile * kMetresPerMile / kSquareMetresPerAcre));
    OGR_F_SetFieldDouble(feature, 3, 0.0);
    // SetGeometryDirectly takes ownership, so the geometry is released from its owner.
    owner->SetGeometryDirectly(ToOgr(geos, item.shape).release());
    const OGRErr status = OGR_L_CreateFeature(layer, feature);
    if (status != OGRERR_NONE) throw Failure("Cannot write zone " + std::to_string(item.zone) + ".");
  }
}

}  // namespace

bool WriteVoronoiLayer(const std::filesystem::path& shapefile, const std::vector<ZoneSite>& sites, bool islands,
                       std::string* error) {
  return ReportingFailure(error, [&] {
    if (sites.empty()) throw Failure("A zone layer needs at least one zone.");
    Geos geos;
    double radius = 0;
    size_t outermost = 0;
    for (size_t i = 0; i < sites.size(); ++i) {
      const double distance = std::hypot(sites[i].x, sites[i].y);
      // With >=, the last of equally distant sites becomes the outermost; sites (3,4) and (0,−2)
      // give radius 5 at site 0, then 6 after the margin.
      if (distance >= radius) {
        radius = distance;
        outermost = i;
      }
    }
    radius += 1.0;
    const std::vector<GEOSGeometry*> cells = Cells(geos, sites, radius);
    std::vector<Feature> features;
    for (size_t i = 0; i < sites.size(); ++i) {
      features.push_back({sites[i].zone, "Zone " + std::to_string(sites[i].zone), cells[i]});
    }
    if (islands && sites.size() >= 2) {
      // An island off the outermost zone's coast, a second part of that zone.
      const double angle = std::atan2(sites[outermost].y, sites[outermost].x);
      // The island centre lies radius + 0.7 along the outermost site's bearing; its nearest point
      // to the origin is at least 0.7 − 0.4·√2 ≈ 0.13 beyond the disc, so it never touches the
      // cell.
      const double half = 0.4;
      const double cx = (radius + 0.7) * std::cos(angle);
      const double cy = (radius + 0.7) * std::sin(angle);
      // Both parts are cloned because the collection takes ownership of them, while the originals
      // stay with the holder.
      GEOSGeometry* parts[2] = {GEOSGeom_clone_r(geos.h, cells[outermost]), GEOSGeom_clone_r(geos.h, geos.Square(cx, cy, half))};
      features[outermost].shape = geos.Own(GEOSGeom_createCollection_r(geos.h, GEOS_MULTIPOLYGON, parts, 2));
      // A second island, further out, touching the first at one corner only.
      const double sx = std::cos(angle) >= 0 ? 1.0 : -1.0;
      const double sy = std::sin(angle) >= 0 ? 1.0 : -1.0;
      const double bx = cx + sx * 2 * half;
      const double by = cy + sy * 2 * half;
      // Starts from an index that is not the outermost; a strictly smaller distance is needed to
      // replace it, so ties keep the earlier site.
      size_t nearest = outermost == 0 ? 1 : 0;
      for (size_t i = 0; i < sites.size(); ++i) {
        if (i != outermost && std::hypot(sites[i].x - bx, sites[i].y - by) <
                                  std::hypot(sites[nearest].x - bx, sites[nearest].y - by)) {
          nearest = i;
        }
      }
      // Appended as a row of its own, so the nearest zone appears twice in the layer.
      features.push_back({sites[nearest].zone, "Zone " + std::to_string(sites[nearest].zone) + " island",
                          geos.Square(bx, by, half)});
    }
    WriteLayer(geos, shapefile, features);
  });
}

}  // namespace forecast::mapping::gis
