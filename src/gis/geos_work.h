#pragma once
// GEOS contexts, geometries and search trees owned so that nothing leaks.

#include <geos_c.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace forecast::mapping {

// One GEOS context and the geometries made in it, freed together, also when
// an exception passes. The last error and notice GEOS gave are kept for messages.
class GeosWork {
 public:
  GeosWork() : handle_(GEOS_init_r()) {
    GEOSContext_setErrorMessageHandler_r(handle_, KeepMessage, &lastError_);
    GEOSContext_setNoticeMessageHandler_r(handle_, KeepMessage, &lastNotice_);
  }
  ~GeosWork() {
    for (GEOSGeometry* geometry : geometries_) GEOSGeom_destroy_r(handle_, geometry);
    GEOS_finish_r(handle_);
  }
  GeosWork(const GeosWork&) = delete;
  GeosWork& operator=(const GeosWork&) = delete;

  GEOSContextHandle_t Handle() const { return handle_; }
  const std::string& LastError() const { return lastError_; }
  struct Release {
    GEOSContextHandle_t handle;
    void operator()(GEOSGeometry* geometry) const { GEOSGeom_destroy_r(handle, geometry); }
  };
  using Owned = std::unique_ptr<GEOSGeometry, Release>;
  // A geometry freed as soon as its owner goes, for work one shape at a time.
  Owned Own(GEOSGeometry* geometry) const { return Owned(geometry, Release{handle_}); }
  // Takes the geometry into the context's keeping until the context goes; a
  // null one passes through.
  GEOSGeometry* Keep(GEOSGeometry* geometry) {
    if (geometry) geometries_.push_back(geometry);
    return geometry;
  }

 private:
  static void KeepMessage(const char* message, void* userdata) { *static_cast<std::string*>(userdata) = message; }

  GEOSContextHandle_t handle_;
  std::string lastError_;
  std::string lastNotice_;
  std::vector<GEOSGeometry*> geometries_;
};

// A search tree over shapes known by their place in a list. The shapes stay
// the caller's and must outlive the tree.
class GeosIndex {
 public:
  explicit GeosIndex(const GeosWork& geos) : handle_(geos.Handle()), tree_(GEOSSTRtree_create_r(handle_, 10)) {}
  ~GeosIndex() { GEOSSTRtree_destroy_r(handle_, tree_); }
  GeosIndex(const GeosIndex&) = delete;
  GeosIndex& operator=(const GeosIndex&) = delete;

  void Insert(const GEOSGeometry* shape, std::size_t place) {
    GEOSSTRtree_insert_r(handle_, tree_, shape, reinterpret_cast<void*>(static_cast<std::uintptr_t>(place)));
  }
  // The places of the shapes whose bounds meet the shape's, in the tree's order.
  std::vector<std::size_t> Query(const GEOSGeometry* shape) const {
    std::vector<std::size_t> found;
    GEOSSTRtree_query_r(handle_, tree_, shape, Collect, &found);
    return found;
  }

 private:
  static void Collect(void* item, void* userdata) {
    static_cast<std::vector<std::size_t>*>(userdata)->push_back(
        static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(item)));
  }

  GEOSContextHandle_t handle_;
  GEOSSTRtree* tree_;
};

}  // namespace forecast::mapping
