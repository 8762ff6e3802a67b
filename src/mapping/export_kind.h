// The kinds of file the map window exports, and the name a file is written under.
#pragma once

#include <filesystem>
#include <string>

namespace forecast::mapping {

enum class ExportKind { Png, Pdf, GeoPackage };

// The save dialog's list of types: "PNG picture (*.png);;PDF page (*.pdf);;GeoPackage (*.gpkg)".
std::string ExportFilters();

// The kind of a file by its extension (any case); PNG for any other.
ExportKind ExportKindOfPath(const std::filesystem::path& file);

// The file that is written when `typed` is given with the type `filter` chosen
// from the list: a name that already ends in an extension of the list keeps
// it; any other gets the chosen type's extension ("zones" as a GeoPackage is
// "zones.gpkg").
std::filesystem::path ExportPath(const std::filesystem::path& typed, const std::string& filter);

}  // namespace forecast::mapping
