// Reading the tables and saved queries of an Access file.
#include "platform/access_reader.h"

#include "platform/database_format.h"

// The Access library's header includes glib inside extern "C"; glib comes first.
#include <glib.h>
#include <mdbtools.h>

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

namespace forecast::platform {

// Turns a column type into its display name; AccessType::Unknown breaks out of the switch to the
// text after it, as does any value outside the listed ones.
std::string AccessTypeName(AccessType type) {
  switch (type) {
    case AccessType::Boolean: return "Yes/No";
    case AccessType::Byte: return "Byte";
    case AccessType::Integer: return "Integer";
    case AccessType::Long: return "Long Integer";
    case AccessType::Currency: return "Currency";
    case AccessType::Single: return "Single";
    case AccessType::Double: return "Double";
    case AccessType::DateTime: return "Date/Time";
    case AccessType::Binary: return "Binary";
    case AccessType::Text: return "Text";
    case AccessType::Ole: return "OLE Object";
    case AccessType::Memo: return "Memo";
    case AccessType::Guid: return "Replication ID";
    case AccessType::Decimal: return "Decimal";
    case AccessType::Attachment: return "Attachment";
    case AccessType::Unknown: break;
  }
  return "unknown type";
}

namespace {

// Keeps the low 13 bits of a row's start offset from mdb_find_row, so offsets run from 0 to 8191;
// any higher bits are dropped before the offset is measured against the page.
constexpr int kOffsetMask = 0x1fff;
// A long value in a row begins with a 4-byte length word and a 4-byte page-row pointer, and inline
// data starts at byte 12, so all 12 bytes must be there before any form is read.
constexpr std::size_t kLongValueHeader = 12;
// A long value is at most 1 GB in Access; anything larger is damage.
constexpr std::uint32_t kLongValueLengthMask = 0x3fffffff;

// Maps the library's column type codes to AccessType; codes not listed become Unknown, whose
// values ReadRows hands over as raw bytes.
AccessType TypeOf(int code) {
  switch (code) {
    case MDB_BOOL: return AccessType::Boolean;
    case MDB_BYTE: return AccessType::Byte;
    case MDB_INT: return AccessType::Integer;
    case MDB_LONGINT: return AccessType::Long;
    case MDB_MONEY: return AccessType::Currency;
    case MDB_FLOAT: return AccessType::Single;
    case MDB_DOUBLE: return AccessType::Double;
    case MDB_DATETIME: return AccessType::DateTime;
    case MDB_BINARY: return AccessType::Binary;
    case MDB_TEXT: return AccessType::Text;
    case MDB_OLE: return AccessType::Ole;
    case MDB_MEMO: return AccessType::Memo;
    case MDB_REPID: return AccessType::Guid;
    case MDB_NUMERIC: return AccessType::Decimal;
    case MDB_COMPLEX: return AccessType::Attachment;
    default: return AccessType::Unknown;
  }
}

// Sorts a catalogue entry into a kind; an ordinary table entry with either of the tested flag bits
// set counts as a system table.
AccessObjectKind KindOf(const MdbCatalogEntry& entry) {
  switch (entry.object_type) {
    case MDB_TABLE:
      return (entry.flags & 0x80000002) != 0 ? AccessObjectKind::SystemTable : AccessObjectKind::Table;
    case MDB_SYSTEM_TABLE: return AccessObjectKind::SystemTable;
    case MDB_LINKED_TABLE: return AccessObjectKind::LinkedTable;
    case MDB_QUERY: return AccessObjectKind::Query;
    case MDB_FORM: return AccessObjectKind::Form;
    case MDB_REPORT: return AccessObjectKind::Report;
    case MDB_MACRO: return AccessObjectKind::Macro;
    case MDB_MODULE: return AccessObjectKind::Module;
    default: return AccessObjectKind::Other;
  }
}

// Tells only whether the property exists in the hash; its value is not read. A null property set
// or hash counts as absent.
bool HasProperty(const MdbProperties* props, const char* name) {
  return props != nullptr && props->hash != nullptr && g_hash_table_lookup(props->hash, name) != nullptr;
}

// Assembles a little-endian integer of 1 to 8 bytes from the last byte back, then sign-extends it
// from its top bit: the two bytes FF FF give 0xFFFF, bit 15 is set, so the result is -1.
std::int64_t ReadLittleEndian(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  if (bytes < 8 && (value & (std::uint64_t{1} << (bytes * 8 - 1))) != 0) value |= ~std::uint64_t{0} << (bytes * 8);
  return static_cast<std::int64_t>(value);
}

// Writes one code point as 1 to 4 UTF-8 bytes, chosen by its range; for example 0xE9 lies below
// 0x800 and becomes C3 A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// Jet 4 and ACE keep text as UTF-16, optionally "compressed": after the mark
// FF FE, single bytes stand for characters below 256 and a zero byte switches
// between one and two bytes a character.
std::string DecodeUnicodeText(const unsigned char* p, std::size_t size) {
  // UTF-16 units are gathered first, so that the second pass can join a surrogate pair even when
  // it spans a switch between the one-byte and two-byte modes.
  std::vector<std::uint16_t> units;
  if (size >= 2 && p[0] == 0xff && p[1] == 0xfe) {
    // Compressed text starts in the one-byte mode: FF FE 41 42 gives the units 0x41 and 0x42,
    // "AB"; a 00 byte would make the following bytes pairs.
    bool compressed = true;
    std::size_t i = 2;
    while (i < size) {
      if (p[i] == 0) {
        compressed = !compressed;
        ++i;
      } else if (compressed) {
        units.push_back(p[i++]);
      } else if (i + 1 < size) {
        units.push_back(static_cast<std::uint16_t>(p[i] | (p[i + 1] << 8)));
        i += 2;
      } else {
        // A single byte left at the end of a two-byte run has no partner and is dropped.
        break;
      }
    }
  } else {
    // Without the mark the bytes are plain UTF-16LE pairs; an odd final byte is ignored.
    for (std::size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<std::uint16_t>(p[i] | (p[i + 1] << 8)));
  }
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t unit = units[i];
    // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600.
    if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < units.size() && units[i + 1] >= 0xdc00 && units[i + 1] < 0xe000) {
      AppendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (units[i + 1] - 0xdc00));
      ++i;
    } else if (unit >= 0xd800 && unit < 0xe000) {
      AppendUtf8(out, 0xfffd);  // a lone surrogate has no UTF-8 form
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

// Jet 3 keeps text in the Windows code page; Western European (1252) unless told.
class CodePageDecoder {
 public:
  // If iconv cannot open the conversion, the handle is (iconv_t)-1 and Decode falls back to taking
  // each byte as the code point of its value.
  CodePageDecoder() : handle_(iconv_open("UTF-8", "CP1252")) {}
  ~CodePageDecoder() {
    if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
  }
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;

  std::string Decode(const unsigned char* p, std::size_t size) {
    std::string out;
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      for (std::size_t i = 0; i < size; ++i) AppendUtf8(out, p[i]);
      return out;
    }
    // Resets the converter's shift state so that nothing left over from an earlier call carries
    // into this one.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // Each input byte yields at most 4 output bytes, whether converted or copied as its own code
    // point, so the buffer cannot run out; the extra 4 leave slack.
    out.resize(size * 4 + 4);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(p));
    std::size_t inLeft = size;
    char* dest = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
      // A successful call converts everything left; on failure iconv stops with `in` on the byte
      // it could not convert, which the lines below copy as its own code point before the loop
      // resumes after it.
      if (iconv(handle_, &in, &inLeft, &dest, &outLeft) != static_cast<std::size_t>(-1)) break;
      // A byte the code page leaves undefined (81, 8D, 8F, 90, 9D) keeps its value.
      const auto byte = static_cast<unsigned char>(*in++);
      --inLeft;
      std::string one;
      AppendUtf8(one, byte);
      std::memcpy(dest, one.data(), one.size());
      dest += one.size();
      outLeft -= one.size();
    }
    // Trims the unused tail: the final size is the buffer size less the space that stayed free.
    out.resize(out.size() - outLeft);
    return out;
  }

 private:
  iconv_t handle_;
};

}  // namespace

// Reads the four 32-bit words from bytes 1 to 16, each assembled little-endian, with words[0]
// taken as the most significant by the division below.
std::string DecimalText(const unsigned char* bytes, int scale) {
  std::uint32_t words[4];
  for (int word = 0; word < 4; ++word) {
    words[word] = 0;
    for (int b = 3; b >= 0; --b) words[word] = (words[word] << 8) | bytes[1 + word * 4 + b];
  }
  // Long division by ten, word by word, for the digits from the last.
  std::string digits;
  // Each pass divides the 128-bit magnitude by ten from the most significant word down, carrying
  // the remainder into the next word, and puts the final remainder in front as a digit; a zero
  // magnitude still yields the single digit 0.
  do {
    std::uint64_t remainder = 0;
    for (std::uint32_t& word : words) {
      const std::uint64_t current = (remainder << 32) | word;
      word = static_cast<std::uint32_t>(current / 10);
      remainder = current % 10;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + remainder));
  } while (words[0] != 0 || words[1] != 0 || words[2] != 0 || words[3] != 0);
  // Scales are clamped to 0 to 38. With scale 2 and magnitude 5, the digits "5" are padded to
  // "005" and then split into "0.05".
  scale = std::max(0, std::min(scale, 38));
  if (static_cast<int>(digits.size()) <= scale) digits.insert(0, static_cast<std::size_t>(scale) - digits.size() + 1, '0');
  if (scale > 0) digits.insert(digits.size() - static_cast<std::size_t>(scale), ".");
  // The sign is dropped when every digit is zero, so a negative zero prints as "0.00" rather than
  // "-0.00".
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return ((bytes[0] & 0x80) != 0 && !zero ? "-" : "") + digits;
}

namespace {

// The first three groups print their bytes reversed within each group, as little-endian fields;
// the last two groups print the bytes in stored order.
std::string GuidText(const unsigned char* p) {
  char text[40];
  std::snprintf(text, sizeof text, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", p[3], p[2],
                p[1], p[0], p[5], p[4], p[7], p[6], p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
  return text;
}

class MdbReader : public AccessReader {
 public:
  // Checks the file's format and page size before the library opens it; pageCount_ bounds the page
  // numbers a long value may point to and the hops its chain may take.
  explicit MdbReader(std::filesystem::path file) : file_(std::move(file)) {
    const DatabaseFileKind kind = DetectDatabaseFormat(file_);
    if (kind.format != DatabaseFormat::Access) throw AccessError("The file " + file_.string() + " is not an Access database.");
    RequireWholePages(file_, kind);
    std::error_code ec;
    pageCount_ = std::filesystem::file_size(file_, ec) / kind.pageSize;
    mdb_ = mdb_open(file_.c_str(), MDB_NOFLAGS);
    if (mdb_ == nullptr) throw AccessError("The Access database " + file_.string() + " cannot be opened.");
    // A refusal from here on runs no destructor: the file is closed first.
    try {
      // The library's page size must agree with the one format detection found, since every bound
      // in the reader is measured in it.
      if (mdb_->fmt == nullptr || mdb_->fmt->pg_size != static_cast<ssize_t>(kind.pageSize)) {
        throw AccessError("The Access database " + file_.string() + " has an unknown page layout.");
      }
      // Jet 3 files keep text in a code page and later ones in UTF-16; DecodeText chooses between
      // them by this flag.
      jet3_ = mdb_->f->jet_version == MDB_VER_JET3;
      if (mdb_read_catalog(mdb_, MDB_ANY) == nullptr) {
        throw AccessError("The list of tables of " + file_.string() + " cannot be read.");
      }
    } catch (...) {
      mdb_close(mdb_);
      throw;
    }
  }
  ~MdbReader() override {
    if (mdb_ != nullptr) mdb_close(mdb_);
  }
  MdbReader(const MdbReader&) = delete;
  MdbReader& operator=(const MdbReader&) = delete;

  // Lists every catalogue entry read at construction and skips null slots; each name is cut at its
  // first zero byte or at the array's length, whichever comes first.
  std::vector<AccessObject> Objects() override {
    std::vector<AccessObject> objects;
    for (unsigned int i = 0; i < mdb_->num_catalog; ++i) {
      const auto* entry = static_cast<const MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (entry == nullptr) continue;
      objects.push_back({std::string(entry->object_name, strnlen(entry->object_name, sizeof entry->object_name)),
                         KindOf(*entry)});
    }
    return objects;
  }

  // Reads the table definition only to describe it, then frees it; no rows are read.
  AccessTable Table(const std::string& name) override {
    MdbTableDef* table = OpenTable(name);
    AccessTable result = Describe(table);
    mdb_free_tabledef(table);
    return result;
  }

  void ReadRows(const std::string& name, const std::function<void(std::vector<AccessValue>&)>& callback) override {
    MdbTableDef* table = OpenTable(name);
    // Frees the table definition on every exit, including a throw from a check or from the
    // callback.
    struct Free {
      MdbTableDef* table;
      ~Free() { mdb_free_tabledef(table); }
    } freeTable{table};
    const AccessTable shape = Describe(table);
    const std::size_t pageSize = static_cast<std::size_t>(mdb_->fmt->pg_size);
    std::vector<MdbField> fields(table->num_cols);
    std::vector<unsigned char> page(pageSize);
    // One vector of values is reused for every row, so the callback must copy whatever it keeps:
    // the next row overwrites it.
    std::vector<AccessValue> values(table->num_cols);
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
      int start = 0;
      size_t length = 0;
      // The code locates the fetched row as cur_row - 1, so a cur_row of 0 leaves no row to locate
      // and is reported as damage.
      if (table->cur_row == 0 || mdb_find_row(mdb_, static_cast<int>(table->cur_row) - 1, &start, &length) != 0) {
        throw AccessError(Where(name) + "a row cannot be found on its page.");
      }
      start &= kOffsetMask;
      if (length == 0 || static_cast<std::size_t>(start) + length > pageSize ||
          mdb_crack_row(table, start, length, fields.data()) < 0) {
        throw AccessError(Where(name) + "a row is damaged.");
      }
      // Reading a memo or OLE value loads other pages into the library's page buffer, so the row's
      // page is copied first and field offsets are read against this copy, not the buffer.
      std::memcpy(page.data(), mdb_->pg_buf, pageSize);
      const guint32 dataPage = table->cur_phys_pg;
      bool movedPage = false;
      for (unsigned int i = 0; i < table->num_cols; ++i) {
        const MdbField& field = fields[i];
        AccessValue& value = values[i];
        value = AccessValue();
        const AccessType type = shape.columns[i].type;
        // A Yes/No column stores its value in the null flag: a null flag reads as 0 and any other
        // as 1, so a Boolean value never has the Null kind.
        if (type == AccessType::Boolean) {
          value.kind = AccessValue::Kind::Integer;
          value.integer = field.is_null ? 0 : 1;
          continue;
        }
        if (field.is_null) continue;
        // Every field must lie wholly within the page before its bytes are read; need() below then
        // checks that a value has the bytes its type reads.
        if (field.start < 0 || field.siz < 0 ||
            static_cast<std::size_t>(field.start) + static_cast<std::size_t>(field.siz) > pageSize) {
          throw AccessError(Where(name) + "a value of column " + shape.columns[i].name + " lies outside its page.");
        }
        const unsigned char* p = page.data() + field.start;
        const auto size = static_cast<std::size_t>(field.siz);
        const auto need = [&](std::size_t bytes) {
          if (size < bytes) throw AccessError(Where(name) + "a value of column " + shape.columns[i].name + " is cut short.");
        };
        switch (type) {
          case AccessType::Byte: need(1); value.kind = AccessValue::Kind::Integer; value.integer = p[0]; break;
          case AccessType::Integer: need(2); value.kind = AccessValue::Kind::Integer; value.integer = ReadLittleEndian(p, 2); break;
          case AccessType::Long:
          // Attachment columns are read as a 4-byte integer, the same as Long Integer.
          case AccessType::Attachment:
            need(4); value.kind = AccessValue::Kind::Integer; value.integer = ReadLittleEndian(p, 4); break;
          case AccessType::Currency: need(8); value.kind = AccessValue::Kind::Currency; value.integer = ReadLittleEndian(p, 8); break;
          case AccessType::Single: {
            need(4);
            float f = 0;
            std::memcpy(&f, p, 4);
            value.kind = AccessValue::Kind::Single;
            value.real = static_cast<double>(f);
            break;
          }
          case AccessType::Double:
          case AccessType::DateTime:
            need(8);
            // Double and Date/Time share the 8-byte layout; only the kind tells them apart.
            std::memcpy(&value.real, p, 8);
            value.kind = type == AccessType::Double ? AccessValue::Kind::Double : AccessValue::Kind::Date;
            break;
          case AccessType::Guid: need(16); value.kind = AccessValue::Kind::Text; value.bytes = GuidText(p); break;
          case AccessType::Text: value.kind = AccessValue::Kind::Text; value.bytes = DecodeText(p, size); break;
          case AccessType::Decimal:
            need(17);
            value.kind = AccessValue::Kind::Decimal;
            value.bytes = DecimalText(p, shape.columns[i].scale);
            break;
          case AccessType::Binary:
          case AccessType::Unknown:
            value.kind = AccessValue::Kind::Bytes;
            value.bytes.assign(reinterpret_cast<const char*>(p), size);
            break;
          case AccessType::Memo:
          case AccessType::Ole: {
            // May read other pages, and sets movedPage when it does so that the data page is
            // reloaded after the row.
            std::string raw = ReadLongValue(name, shape.columns[i].name, p, size, &movedPage);
            if (type == AccessType::Memo) {
              value.kind = AccessValue::Kind::Text;
              value.bytes = DecodeText(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
            } else {
              value.kind = AccessValue::Kind::Bytes;
              value.bytes = std::move(raw);
            }
            break;
          }
          case AccessType::Boolean: break;
        }
      }
      // Puts the row's own page back into the library's buffer before the next fetch, so the
      // library's buffer again holds the page the table is being read from.
      if (movedPage && mdb_read_pg(mdb_, dataPage) != static_cast<ssize_t>(pageSize)) {
        throw AccessError(Where(name) + "its data page cannot be read again.");
      }
      callback(values);
    }
  }

  // Finds the query's object number in MSysObjects by name and type, then gathers every
  // MSysQueries row that bears that number.
  std::vector<SavedQueryRow> SavedQueryRows(const std::string& name) override {
    // The query's object number, from the table of objects (type 5: a query).
    std::optional<std::int64_t> id;
    // Finds a column by name regardless of case, and throws when the system table lacks it, so a
    // missing column stops the read instead of pointing at the wrong one.
    const auto column = [](const AccessTable& table, const char* wanted) {
      for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (g_ascii_strcasecmp(table.columns[i].name.c_str(), wanted) == 0) return static_cast<int>(i);
      }
      throw AccessError("The system tables of the file lack the column " + std::string(wanted) + ".");
    };
    const AccessTable objects = Table("MSysObjects");
    const int idColumn = column(objects, "Id");
    const int nameColumn = column(objects, "Name");
    const int typeColumn = column(objects, "Type");
    ReadRows("MSysObjects", [&](std::vector<AccessValue>& row) {
      // Names must match byte for byte; if several rows match, the last one read wins.
      if (row[static_cast<std::size_t>(typeColumn)].integer == 5 && row[static_cast<std::size_t>(nameColumn)].bytes == name) {
        id = row[static_cast<std::size_t>(idColumn)].integer;
      }
    });
    std::vector<SavedQueryRow> rows;
    if (!id) return rows;
    const AccessTable queries = Table("MSysQueries");
    const int objectColumn = column(queries, "ObjectId");
    const int attributeColumn = column(queries, "Attribute");
    const int name1Column = column(queries, "Name1");
    const int name2Column = column(queries, "Name2");
    const int expressionColumn = column(queries, "Expression");
    const int flagColumn = column(queries, "Flag");
    ReadRows("MSysQueries", [&](std::vector<AccessValue>& row) {
      const auto at = [&](int c) -> AccessValue& { return row[static_cast<std::size_t>(c)]; };
      // Rows of other queries are skipped, and the matches are kept in stored order.
      if (at(objectColumn).integer != *id) return;
      rows.push_back({static_cast<int>(at(attributeColumn).integer), at(name1Column).bytes, at(name2Column).bytes,
                      at(expressionColumn).bytes, static_cast<int>(at(flagColumn).integer)});
    });
    return rows;
  }

  // Counts distinct relationship names, so rows that share a name count once; a table without the
  // name column gives 0.
  int RelationshipCount() override {
    std::set<std::string> names;
    try {
      const AccessTable shape = Table("MSysRelationships");
      int column = -1;
      for (std::size_t i = 0; i < shape.columns.size(); ++i) {
        if (g_ascii_strcasecmp(shape.columns[i].name.c_str(), "szRelationship") == 0) column = static_cast<int>(i);
      }
      if (column < 0) return 0;
      ReadRows("MSysRelationships", [&](std::vector<AccessValue>& row) { names.insert(row[static_cast<std::size_t>(column)].bytes); });
    } catch (const AccessError&) {
      return 0;  // a file without the table (or with a damaged one) defines none the report can tell
    }
    return static_cast<int>(names.size());
  }

 private:
  std::string Where(const std::string& table) const { return file_.string() + ", table " + table + ": "; }

  // Takes the first catalogue entry of table type whose name matches exactly. After
  // mdb_read_table, each failure frees the definition before throwing, because the caller never
  // receives it.
  MdbTableDef* OpenTable(const std::string& name) {
    // A form or a query may share a table's name: only a table entry counts.
    MdbCatalogEntry* entry = nullptr;
    for (unsigned int i = 0; i < mdb_->num_catalog && entry == nullptr; ++i) {
      auto* candidate = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
      if (candidate != nullptr && candidate->object_type == MDB_TABLE && name == candidate->object_name) entry = candidate;
    }
    if (entry == nullptr) throw AccessError(Where(name) + "the table does not exist.");
    MdbTableDef* table = mdb_read_table(entry);
    if (table == nullptr) throw AccessError(Where(name) + "the table definition cannot be read.");
    // Without its map of pages the library cannot step through the rows.
    if (table->usage_map == nullptr) {
      mdb_free_tabledef(table);
      throw AccessError(Where(name) + "the map of its pages cannot be read.");
    }
    // The column list must hold as many entries as the table declares, since Describe and ReadRows
    // index it up to num_cols.
    if (mdb_read_columns(table) == nullptr || table->columns == nullptr || table->columns->len != table->num_cols) {
      mdb_free_tabledef(table);
      throw AccessError(Where(name) + "the columns cannot be read.");
    }
    return table;
  }

  // Copies the name, stored row count, validation flags and each column's type and scale into the
  // reader's own structures, so nothing refers to the library's data after the definition is
  // freed.
  static AccessTable Describe(MdbTableDef* table) {
    AccessTable result;
    result.name = std::string(table->name, strnlen(table->name, sizeof table->name));
    result.storedRowCount = table->num_rows;
    result.hasValidationRule = HasProperty(table->props, "ValidationRule");
    for (unsigned int i = 0; i < table->num_cols; ++i) {
      const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
      AccessColumn column;
      column.name = std::string(col->name, strnlen(col->name, sizeof col->name));
      column.type = TypeOf(col->col_type);
      column.autoNumber = col->is_long_auto != 0;
      column.hasValidationRule = HasProperty(col->props, "ValidationRule");
      column.scale = col->col_scale;
      result.columns.push_back(column);
    }
    return result;
  }

  std::string DecodeText(const unsigned char* p, std::size_t size) {
    return jet3_ ? codePage_.Decode(p, size) : DecodeUnicodeText(p, size);
  }

  // Reads the page holding a long-value row into the library's page buffer
  // and hands back where the row lies on it.
  const unsigned char* LongValueRow(const std::string& table, std::uint32_t pageRow, std::size_t* length) {
    // The pointer keeps the page number in its upper 24 bits and the row index in the low 8:
    // 0x00012A03 is row 3 of page 0x12A (298). Page 0 and pages past the end are refused.
    const std::uint32_t pageNumber = pageRow >> 8;
    if (pageNumber == 0 || pageNumber >= pageCount_ ||
        mdb_read_pg(mdb_, pageNumber) != static_cast<ssize_t>(mdb_->fmt->pg_size)) {
      throw AccessError(Where(table) + "a long value points outside the file.");
    }
    int start = 0;
    size_t size = 0;
    if (mdb_find_row(mdb_, static_cast<int>(pageRow & 0xff), &start, &size) != 0) {
      throw AccessError(Where(table) + "a long value row is damaged.");
    }
    start &= kOffsetMask;
    if (static_cast<std::size_t>(start) + size > static_cast<std::size_t>(mdb_->fmt->pg_size)) {
      throw AccessError(Where(table) + "a long value row lies outside its page.");
    }
    *length = size;
    // Points into the library's page buffer, so it stays valid only until the next page is read.
    return mdb_->pg_buf + start;
  }

  // Memo and OLE values: inline in the row, on one other page, or chained
  // over several pages; every length and link is checked against the file.
  std::string ReadLongValue(const std::string& table, const std::string& column, const unsigned char* p,
                            std::size_t size, bool* movedPage) {
    if (size < kLongValueHeader) throw AccessError(Where(table) + "a value of column " + column + " is cut short.");
    // The top two bits of the header choose the form and the lower 30 give the length: 0x80000005
    // is an inline value of 5 bytes, which must fill the rest of the field exactly.
    const auto header = static_cast<std::uint32_t>(ReadLittleEndian(p, 4));
    const std::uint32_t declared = header & kLongValueLengthMask;
    const auto pointer = static_cast<std::uint32_t>(ReadLittleEndian(p + 4, 4));
    std::string out;
    const auto mismatch = [&] {
      return AccessError(Where(table) + "a value of column " + column + " does not have the length it declares.");
    };
    if ((header & 0x80000000u) != 0) {
      out.assign(reinterpret_cast<const char*>(p + kLongValueHeader), size - kLongValueHeader);
      if (out.size() != declared) throw mismatch();
      return out;
    }
    *movedPage = true;
    if ((header & 0x40000000u) != 0) {
      std::size_t length = 0;
      const unsigned char* row = LongValueRow(table, pointer, &length);
      // The row may be longer than the value; only the declared length is taken.
      if (length < declared) throw mismatch();
      out.assign(reinterpret_cast<const char*>(row), declared);
      return out;
    }
    if ((header & 0xc0000000u) != 0) throw AccessError(Where(table) + "a value of column " + column + " has an unknown form.");
    // In the chained form each row starts with a 4-byte pointer to the next row, 0 ending the
    // chain, and the rest of the row is data.
    std::uint32_t next = pointer;
    std::uint64_t hops = 0;
    while (next != 0) {
      // The hops are bounded by the file's page count, so a chain that links back on itself ends
      // with an error instead of looping.
      if (++hops > pageCount_) throw AccessError(Where(table) + "a value of column " + column + " loops over its pages.");
      std::size_t length = 0;
      const unsigned char* row = LongValueRow(table, next, &length);
      if (length < 4) throw mismatch();
      next = static_cast<std::uint32_t>(ReadLittleEndian(row, 4));
      out.append(reinterpret_cast<const char*>(row + 4), length - 4);
      // Checked at each hop so that an overlong chain fails as soon as it passes the declared
      // length.
      if (out.size() > declared) throw mismatch();
    }
    if (out.size() != declared) throw mismatch();
    return out;
  }

  std::filesystem::path file_;
  // Owned by the reader: closed by the destructor, or by the constructor when it throws.
  MdbHandle* mdb_ = nullptr;
  bool jet3_ = false;
  std::uintmax_t pageCount_ = 0;
  CodePageDecoder codePage_;
};

}  // namespace

// All opening checks run in the constructor, so a reader that is returned has its catalogue
// already read.
std::unique_ptr<AccessReader> OpenAccessReader(const std::filesystem::path& file) {
  return std::make_unique<MdbReader>(file);
}

}  // namespace forecast::platform
