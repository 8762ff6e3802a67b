// The kinds of file the map window exports, and the name a file is written under.
#include "mapping/export_kind.h"

#include "platform/text.h"

#include <array>

namespace forecast::mapping {

namespace {

// One row per export type: the text shown in the save dialog's list of types and the lowercase
// extension a file name is matched against.
struct Kind {
  ExportKind kind;
  const char* filter;
  const char* extension;
};

// The order of the rows is the order of the types in the dialog's list.
constexpr std::array<Kind, 3> kKinds = {{{ExportKind::Png, "PNG picture (*.png)", ".png"},
                                         {ExportKind::Pdf, "PDF page (*.pdf)", ".pdf"},
                                         {ExportKind::GeoPackage, "GeoPackage (*.gpkg)", ".gpkg"}}};

// The extension is lowercased before matching, so "MAP.PNG" finds the PNG row; a name whose
// extension is in no row gives null.
const Kind* KindOfExtension(const std::filesystem::path& file) {
  const std::string extension = platform::ToLower(file.extension().string());
  for (const Kind& kind : kKinds) {
    if (extension == kind.extension) return &kind;
  }
  return nullptr;
}

}  // namespace

std::string ExportFilters() {
  std::string filters;
  for (const Kind& kind : kKinds) filters += (filters.empty() ? "" : ";;") + std::string(kind.filter);
  return filters;
}

ExportKind ExportKindOfPath(const std::filesystem::path& file) {
  const Kind* kind = KindOfExtension(file);
  return kind ? kind->kind : ExportKind::Png;
}

// An empty name is returned as it is, and so is a name that already has a listed extension, even
// one that differs from the chosen filter: "a.pdf" with the PNG filter stays "a.pdf".
std::filesystem::path ExportPath(const std::filesystem::path& typed, const std::string& filter) {
  if (typed.empty() || KindOfExtension(typed)) return typed;
  for (const Kind& kind : kKinds) {
    if (filter == kind.filter) return std::filesystem::path(typed.string() + kind.extension);
  }
  // A filter that matches no row leaves the name as typed.
  return typed;
}

}  // namespace forecast::mapping
