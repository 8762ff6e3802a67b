#pragma once
// Reading the tables and saved queries of an Access file.

#include "platform/failure.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace forecast::platform {

// A failure to read an Access file; the message names the file and, where
// known, the table.
class AccessError : public Failure {
 public:
  using Failure::Failure;
};

// The column types of the Jet and ACE engines.
enum class AccessType {
  Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Binary, Text, Ole, Memo, Guid, Decimal,
  Attachment, Unknown
};
std::string AccessTypeName(AccessType type);

struct AccessColumn {
  std::string name;
  AccessType type = AccessType::Unknown;
  bool autoNumber = false;
  bool hasValidationRule = false;
  int scale = 0;  // Decimal: digits after the point
};

// One value as the file stores it, read from the row's bytes.
struct AccessValue {
  enum class Kind { Null, Integer, Single, Double, Currency, Date, Text, Bytes, Decimal };
  Kind kind = Kind::Null;
  std::int64_t integer = 0;  // Integer; Currency in ten-thousandths
  double real = 0;           // Double; Single widened exactly; Date in days from 1899-12-30
  std::string bytes;         // Text in UTF-8; Bytes as stored; Decimal as exact decimal text
};

// A Decimal value (17 bytes: the sign, then the magnitude in four
// little-endian 32-bit words, the most significant first) as exact decimal
// text with `scale` digits after the point, such as "-12.50".
std::string DecimalText(const unsigned char* bytes, int scale);

enum class AccessObjectKind { Table, SystemTable, LinkedTable, Query, Form, Report, Macro, Module, Other };

struct AccessObject {
  std::string name;
  AccessObjectKind kind = AccessObjectKind::Other;
};

struct AccessTable {
  std::string name;
  std::vector<AccessColumn> columns;
  std::int64_t storedRowCount = 0;  // the count the table definition keeps
  bool hasValidationRule = false;
};

// One row of the file's description of a saved query (its system table of
// queries): what the row describes (the query's type, a table, a column, a
// join, the criteria, ...), with its names, expression and flag.
struct SavedQueryRow {
  int attribute = 0;
  std::string name1;
  std::string name2;
  std::string expression;
  int flag = 0;
};

// Reads an Access file (Jet 3, Jet 4, ACE); never writes it.
class AccessReader {
 public:
  virtual ~AccessReader() = default;
  virtual std::vector<AccessObject> Objects() = 0;
  virtual AccessTable Table(const std::string& name) = 0;
  // Hands every row of the table to the callback, in the order the file
  // stores them; values in column order. Throws AccessError on a damaged row.
  virtual void ReadRows(const std::string& name, const std::function<void(std::vector<AccessValue>&)>& row) = 0;
  // The number of relationships the file defines (its relationships table).
  virtual int RelationshipCount() = 0;
  // The rows that describe the saved query of that name, in stored order;
  // none when there is no such query.
  virtual std::vector<SavedQueryRow> SavedQueryRows(const std::string& name) = 0;
};

// Opens the file with the Access library; throws AccessError.
std::unique_ptr<AccessReader> OpenAccessReader(const std::filesystem::path& file);

}  // namespace forecast::platform
