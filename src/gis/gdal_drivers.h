#pragma once
// GDAL's drivers, registered once for the whole GIS module.

#include <gdal.h>

#include <mutex>

namespace forecast::mapping::gis {

// Registers every driver GDAL has, the first time any of the module's
// functions needs one; later calls cost nothing.
inline void RegisterDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

}  // namespace forecast::mapping::gis
