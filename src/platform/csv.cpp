// Comma-separated text as spreadsheets save it.
#include "platform/csv.h"

#include "platform/failure.h"
#include "platform/text_file.h"

#include <fstream>
#include <system_error>

namespace forecast::platform {

namespace {
// The UTF-8 byte-order mark, removed only at the very start of the text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

// Works in one pass with a single in-quotes flag. Quote marks switch the flag and are not kept, so
// inside quotes commas and line ends are ordinary characters.
CsvRows ParseCsv(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  CsvRows lines;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  bool lineHasContent = false;
  // A line is kept when it had a comma, a quote or any character. A lone "" gives one empty field,
  // "a," gives "a" and "", and a blank line adds nothing.
  const auto endLine = [&] {
    if (lineHasContent || !field.empty()) {
      fields.push_back(std::move(field));
      lines.push_back(std::move(fields));
    }
    fields.clear();
    field.clear();
    lineHasContent = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Two quotes inside quoted text stand for one quote. A single quote ends the quoting, and
      // the field may go on unquoted: "ab"c reads as abc.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      lineHasContent = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
      lineHasContent = true;
    } else if (c == '\r' || c == '\n') {
      // CR LF is taken as one line end, so it does not also close an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endLine();
    } else {
      field += c;
      lineHasContent = true;
    }
  }
  // Ends a last line that has no line end of its own.
  endLine();
  return lines;
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& field = fields[i];
    // A field without a comma, a quote or a line break goes out unchanged. Any other field is
    // quoted, with each of its quotes doubled: a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
      line += field;
      continue;
    }
    line += '"';
    for (char c : field) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line;
}

CsvRows ReadCsvFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    throw Failure(file.string() + " does not exist.");
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw Failure(file.string() + " is not a file" + (std::filesystem::is_directory(status) ? " but a folder." : "."));
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > maxBytes) {
    throw Failure(file.string() + " is larger (" + std::to_string(size) + " bytes) than such a file can be (" +
                  std::to_string(maxBytes) + " bytes).");
  }
  std::ifstream in(file, std::ios::binary);
  // The buffer holds exactly the measured size, and the single read below must fill it.
  std::string text(static_cast<size_t>(size), '\0');
  // A file that grew since it was measured is still read no further than the bound.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
    throw Failure(file.string() + " cannot be read.");
  }
  // Anything left after the measured bytes means the file changed after it was measured, and it is
  // refused rather than cut short.
  if (in.peek() != std::char_traits<char>::eof()) {
    throw Failure(file.string() + " grew while it was read.");
  }
  return ParseCsv(text);
}

bool WriteCsvFile(const std::filesystem::path& file, const CsvRows& rows) {
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const auto& row : rows) lines.push_back(CsvLine(row));
  // Each row becomes one CsvLine, and WriteTextLines does the writing.
  return WriteTextLines(file, lines);
}

}  // namespace forecast::platform
