// Fuzzes the Access reader on a whole file: the list of objects, every table's
// columns and rows, the relationships and the saved queries. A damaged file is
// refused with a Failure (an AccessError, or the check of its size in pages);
// nothing else may happen. The seeds are the first
// pages of the samples in tests/inputs/access/data (Jet 3, Jet 4, ACE), enough
// for the reader to find their tables.
#include "platform/access_reader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The library reads files, not memory: one file per fuzzing process, written anew for each input.
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("fuzz-access-" + std::to_string(::getpid()) + ".mdb");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  using forecast::platform::AccessObjectKind;
  try {
    const auto reader = forecast::platform::OpenAccessReader(file);
    reader->RelationshipCount();
    for (const auto& object : reader->Objects()) {
      try {
        if (object.kind == AccessObjectKind::Table || object.kind == AccessObjectKind::SystemTable) {
          reader->Table(object.name);
          reader->ReadRows(object.name, [](std::vector<forecast::platform::AccessValue>&) {});
        } else if (object.kind == AccessObjectKind::Query) {
          reader->SavedQueryRows(object.name);
        }
      } catch (const forecast::platform::AccessError&) {
        // one damaged table leaves the others to be read
      }
    }
  } catch (const forecast::Failure&) {
    // a refusal is an answer too
  }
  return 0;
}
