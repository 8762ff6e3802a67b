#include "inputs/access/access_conversion.h"

#include "access_test_files.h"
#include "platform/access_reader.h"
#include "platform/database.h"
#include "support/temp_dir.h"

#include <QDate>

#include <gtest/gtest.h>

#include <link.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <random>
#include <thread>

namespace forecast::inputs {
namespace {

using platform::AccessValue;
using platform::Database;
using platform::Value;

// The text of the failure a conversion throws; "" when it converted.
template <typename... Args>
std::string ConversionFailure(Args&&... args) {
  try {
    ConvertAccessFile(std::forward<Args>(args)...);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return {};
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the copy must hold for a value the Access file stores.
void ExpectSameValue(const AccessValue& access, const Value& copy, const std::string& where) {
  switch (access.kind) {
    case AccessValue::Kind::Null:
      EXPECT_TRUE(copy.IsNull()) << where;
      break;
    case AccessValue::Kind::Integer:
      ASSERT_TRUE(copy.IsInteger()) << where;
      EXPECT_EQ(copy.ToInteger(), access.integer) << where;
      break;
    case AccessValue::Kind::Currency:
      ASSERT_TRUE(copy.IsReal() || copy.IsInteger()) << where;
      EXPECT_EQ(copy.ToDouble(), static_cast<double>(access.integer) / 10000.0) << where;
      break;
    case AccessValue::Kind::Single:
    case AccessValue::Kind::Double: {
      ASSERT_TRUE(copy.IsReal() || copy.IsInteger()) << where;
      const double value = copy.ToDouble();
      EXPECT_EQ(std::memcmp(&value, &access.real, sizeof value), 0) << where << ": " << value << " vs " << access.real;
      break;
    }
    case AccessValue::Kind::Date: {
      // Checked against the calendar of another library.
      ASSERT_TRUE(copy.IsText()) << where;
      const double whole = std::trunc(access.real);
      const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
      const auto seconds = static_cast<int>(std::llround(std::fabs(access.real - whole) * 86400.0));
      const QString expected = date.toString("yyyy-MM-dd") + " " + QTime(0, 0).addSecs(seconds).toString("HH:mm:ss");
      EXPECT_EQ(copy.ToText(), expected.toStdString()) << where << ": " << access.real;
      break;
    }
    case AccessValue::Kind::Decimal:
      EXPECT_EQ(copy.ToDouble(), std::strtod(access.bytes.c_str(), nullptr)) << where;
      break;
    case AccessValue::Kind::Text:
      ASSERT_TRUE(copy.IsText()) << where;
      EXPECT_EQ(copy.ToText(), access.bytes) << where;
      break;
    case AccessValue::Kind::Bytes:
      ASSERT_TRUE(copy.IsBytes()) << where;
      EXPECT_EQ(copy.ToText(), access.bytes) << where;
      break;
  }
}

struct SampleCase {
  const char* file;
  int tables;
  const char* engine;
};

class SampleConversion : public ::testing::TestWithParam<SampleCase> {};

// Every table, row and value of the sample arrives in the copy, in stored order.
TEST_P(SampleConversion, EveryTableRowAndValueArrives) {
  const SampleCase sample = GetParam();
  testing::TempDir dir;
  const std::filesystem::path source = testing::AccessSample(sample.file);
  const std::filesystem::path target = dir.Path() / "copy.db";
  const AccessConversionReport report = ConvertAccessFile(source, target);
  EXPECT_EQ(report.engine, sample.engine);
  ASSERT_EQ(static_cast<int>(report.tables.size()), sample.tables);

  const auto reader = platform::OpenAccessReader(source);
  const auto db = Database::Open(target, Database::Mode::ReadOnly);
  for (const AccessConversionReport::Table& reported : report.tables) {
    const platform::AccessTable table = reader->Table(reported.name);
    EXPECT_EQ(reported.rows, table.storedRowCount);
    std::vector<std::string> names;
    for (const auto& column : table.columns) names.push_back(column.name);
    ASSERT_EQ(db->ColumnNames(reported.name), names) << reported.name;
    const platform::QueryResult copy = db->ReadTable(reported.name);
    ASSERT_EQ(static_cast<std::int64_t>(copy.rows.size()), table.storedRowCount) << reported.name;
    std::size_t r = 0;
    reader->ReadRows(reported.name, [&](std::vector<AccessValue>& values) {
      for (std::size_t c = 0; c < values.size(); ++c) {
        ExpectSameValue(values[c], copy.rows[r][c], reported.name + " row " + std::to_string(r) + " " + names[c]);
      }
      ++r;
    });
    EXPECT_EQ(r, copy.rows.size());
  }
  // No temporary file stays beside the copy.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleConversion,
                         ::testing::Values(SampleCase{"nwind.mdb", 9, "Jet 3"}, SampleCase{"DateTestDatabase.mdb", 1, "Jet 4"},
                                           SampleCase{"ASampleDatabase.accdb", 1, "ACE 12"}));

std::string TypeOf(Database& db, const std::string& table, const std::string& column) {
  return db.Query("SELECT type FROM pragma_table_info(?) WHERE name = ?", {Value(table), Value(column)}).rows.at(0).at(0).ToText();
}

// The values that the reading itself must get right, known from the sample.
TEST(AccessConversion, KnownValuesOfTheTradingSample) {
  testing::TempDir dir;
  const std::filesystem::path target = dir.Path() / "nwind.db";
  const AccessConversionReport report = ConvertAccessFile(testing::AccessSample("nwind.mdb"), target);
  const auto db = Database::Open(target, Database::Mode::ReadOnly);

  EXPECT_TRUE(db->TableExists("Umsätze"));
  EXPECT_EQ(TypeOf(*db, "Order Details", "Quantity"), "SMALLINT");
  EXPECT_EQ(TypeOf(*db, "Order Details", "OrderID"), "INTEGER");
  EXPECT_EQ(TypeOf(*db, "Order Details", "UnitPrice"), "DOUBLE");
  EXPECT_EQ(TypeOf(*db, "Products", "Discontinued"), "BOOLEAN");
  EXPECT_EQ(TypeOf(*db, "Orders", "OrderDate"), "TEXT");
  EXPECT_EQ(TypeOf(*db, "Categories", "Picture"), "BLOB");

  // An AutoNumber that rises in stored order numbers on; one that does not
  // stays a plain number, so no key reorders the rows.
  const auto isKey = [&](const char* table, const char* column) {
    return db->Query("SELECT pk FROM pragma_table_info(?) WHERE name = ?", {Value(table), Value(column)}).rows.at(0).at(0).ToInteger() == 1;
  };
  EXPECT_TRUE(isKey("Products", "ProductID"));
  EXPECT_FALSE(isKey("Orders", "OrderID"));

  // Rows in the order the file keeps them, not the order of their key.
  const platform::QueryResult orders = db->ReadTable("Orders");
  EXPECT_EQ(orders.rows.at(0).at(0).ToInteger(), 10330);
  EXPECT_EQ(orders.rows.at(0).at(3).ToText(), "1994-11-16 00:00:00");
  EXPECT_EQ(orders.rows.at(0).at(7).ToDouble(), 12.75);
  EXPECT_TRUE(orders.rows.at(1).at(11).IsNull());  // no region: NULL, not ""

  const platform::QueryResult employees = db->ReadTable("Employees");
  EXPECT_EQ(employees.rows.at(0).at(7).ToText(), "507 - 20th Ave. E.\r\nApt. 2A");
  const platform::QueryResult customers = db->ReadTable("Customers");
  EXPECT_EQ(customers.rows.at(1).at(4).ToText(), "Avda. de la Constituci\xC3\xB3n 2222");

  const platform::QueryResult categories = db->ReadTable("Categories");
  ASSERT_TRUE(categories.rows.at(0).at(3).IsBytes());
  const std::string picture = categories.rows.at(0).at(3).ToText();
  EXPECT_GT(picture.size(), 10000u);
  EXPECT_NE(picture.find("Bitmap Image"), std::string::npos);

  // What did not come over, and what changed, is told.
  const std::string told = [&] {
    std::string text;
    for (const std::string& line : report.Lines()) text += line + "\n";
    return text;
  }();
  for (const char* expected : {"saved query Invoices", "form Orders", "report Invoice", "module Startup", "relationships",
                               "column Discount: Single values widened to double", "Order Details: 2155 rows"}) {
    EXPECT_NE(told.find(expected), std::string::npos) << expected << "\n" << told;
  }
}

TEST(AccessConversion, DecimalsAsExactText) {
  struct Case {
    std::vector<unsigned char> bytes;
    int scale;
    const char* text;
  };
  const auto bytes = [](unsigned char sign, std::uint32_t high, std::uint32_t low) {
    std::vector<unsigned char> out(17, 0);
    out[0] = sign;
    for (int b = 0; b < 4; ++b) {
      out[9 + b] = static_cast<unsigned char>(high >> (8 * b));  // third word
      out[13 + b] = static_cast<unsigned char>(low >> (8 * b));  // least significant word
    }
    return out;
  };
  for (const Case& c : {Case{bytes(0, 0, 1250), 2, "12.50"}, Case{bytes(0x80, 0, 5), 3, "-0.005"},
                        Case{bytes(0, 1, 0), 0, "4294967296"}, Case{bytes(0x80, 0, 0), 2, "0.00"},
                        Case{bytes(0, 0, 7), 0, "7"}}) {
    EXPECT_EQ(platform::DecimalText(c.bytes.data(), c.scale), c.text);
  }
}

// Dates right across the range of Access, converted by the day count alone.
TEST(AccessConversion, DatesAcrossTheWholeRange) {
  struct Case {
    double days;
    const char* text;
  };
  for (const Case& c : {Case{0, "1899-12-30 00:00:00"}, Case{1.5, "1899-12-31 12:00:00"},
                        Case{-1.25, "1899-12-29 06:00:00"}, Case{-657434, "0100-01-01 00:00:00"},
                        Case{2958465.999988426, "9999-12-31 23:59:59"}, Case{-693593, "0001-01-01 00:00:00"},
                        Case{60, "1900-02-28 00:00:00"}, Case{61, "1900-03-01 00:00:00"},
                        Case{36585, "2000-02-29 00:00:00"}, Case{0.5 + 1.0 / 86400000.0, "1899-12-30 12:00:00.001"}}) {
    std::string text;
    ASSERT_TRUE(AccessDateText(c.days, &text)) << c.days;
    EXPECT_EQ(text, c.text) << c.days;
  }
  std::string text;
  for (double outside : {2958466.0, -700000.0, double(NAN), double(INFINITY)}) EXPECT_FALSE(AccessDateText(outside, &text)) << outside;
}

TEST(AccessConversion, TheDateSampleKeepsDatesBefore1900AndAfter4637) {
  testing::TempDir dir;
  const std::filesystem::path target = dir.Path() / "dates.db";
  ASSERT_NO_THROW(ConvertAccessFile(testing::AccessSample("DateTestDatabase.mdb"), target));
  const platform::QueryResult rows = Database::Open(target, Database::Mode::ReadOnly)->ReadTable("DateTest");
  ASSERT_EQ(rows.rows.size(), 6u);
  EXPECT_EQ(rows.rows[0][1].ToText().substr(0, 10), "2021-12-02");
  EXPECT_EQ(rows.rows[1][1].ToText().substr(0, 4), "9999");
  EXPECT_EQ(rows.rows[2][1].ToText().substr(0, 4), "1898");
  EXPECT_EQ(rows.rows[3][1].ToText().substr(0, 4), "0632");
  EXPECT_EQ(rows.rows[5][4].ToText(), "New line\r\nin field");
}

// No sample holds an empty text, so one is made: the last variable-length
// value of a Jet 4 row ends where its end-of-data offset says; moving that
// offset back to the value's start leaves a present value of no characters.
TEST(AccessConversion, AnEmptyTextStaysApartFromNull) {
  std::string bytes = ReadAll(testing::AccessSample("DateTestDatabase.mdb"));
  const std::string value = "\xFF\xFENo new line";  // compressed Unicode
  const std::size_t at = bytes.find(value);
  ASSERT_NE(at, std::string::npos);
  const auto word = [&](std::size_t p) { return static_cast<unsigned char>(bytes[p]) | static_cast<unsigned char>(bytes[p + 1]) << 8; };
  const std::size_t end = at + value.size();
  ASSERT_EQ(word(end) - word(end + 2), static_cast<int>(value.size()));  // end of data, then the value's start
  bytes[end] = bytes[end + 2];
  bytes[end + 1] = bytes[end + 3];
  testing::TempDir dir;
  WriteAll(dir.Path() / "empty.mdb", bytes);
  ConvertAccessFile(dir.Path() / "empty.mdb", dir.Path() / "empty.db");
  const platform::QueryResult rows = Database::Open(dir.Path() / "empty.db", Database::Mode::ReadOnly)->ReadTable("DateTest");
  ASSERT_EQ(rows.rows.size(), 6u);
  EXPECT_TRUE(rows.rows[5][5].IsText());
  EXPECT_EQ(rows.rows[5][5].ToText(), "");
  EXPECT_EQ(rows.rows[5][4].ToText(), "New line\r\nin field");
  EXPECT_EQ(rows.rows[4][5].ToText(), "Escaped new line \\r\\n in field");
}

// A damaged file ends in a clear failure naming it, or in a sound copy;
// never in a crash of the caller, a hang or a partial file.
TEST(AccessConversion, DamagedCopiesFailCleanlyOrConvertSoundly) {
  testing::TempDir dir;
  std::mt19937 random(24);
  int failures = 0;
  int conversions = 0;
  for (const char* name : {"DateTestDatabase.mdb", "ASampleDatabase.accdb", "nwind.mdb"}) {
    const std::string original = ReadAll(testing::AccessSample(name));
    const std::size_t page = std::string(name) == "nwind.mdb" ? 2048 : 4096;
    std::vector<std::string> damaged;
    damaged.push_back(original.substr(0, original.size() / 2 + 100));          // cut inside a page
    // Cut at a page boundary: fails, or converts when every row lies before the cut.
    damaged.push_back(original.substr(0, (original.size() / page / 2) * page));
    for (int i = 0; i < 12; ++i) {
      std::string copy = original;
      // Flip bits past the header page, where the tables and rows lie.
      for (int flips = 0; flips < 8; ++flips) {
        const std::size_t at = page + random() % (copy.size() - page);
        copy[at] = static_cast<char>(copy[at] ^ (1 << (random() % 8)));
      }
      damaged.push_back(copy);
    }
    for (std::size_t i = 0; i < damaged.size(); ++i) {
      const std::filesystem::path source = dir.Path() / ("damaged-" + std::to_string(i) + "-" + name);
      const std::filesystem::path target = dir.Path() / ("out-" + std::to_string(i) + "-" + name + ".db");
      WriteAll(source, damaged[i]);
      // A hang ends at the limit; a short one keeps the test quick.
      platform::ChildLimits limits;
      limits.wallTime = std::chrono::seconds(5);
      const std::string error = ConversionFailure(source, target, std::vector<RequiredTable>{}, limits);
      ++conversions;
      if (error.empty()) {
        const auto db = Database::Open(target, Database::Mode::ReadOnly);
        EXPECT_EQ(db->Query("PRAGMA integrity_check").rows.at(0).at(0).ToText(), "ok");
      } else {
        ++failures;
        EXPECT_FALSE(std::filesystem::exists(target)) << error;
        EXPECT_NE(error.find(source.string()), std::string::npos) << error;
      }
      if (i == 0) {
        EXPECT_NE(error.find("not a whole number"), std::string::npos) << error;
      }
      std::filesystem::remove(source);
    }
  }
  EXPECT_GT(failures, 0);
  // Nothing but the sound copies stays behind: no temporary file, no journal.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().extension(), ".db") << entry.path();
  }
  EXPECT_EQ(conversions, 42);
}

// A reading that outlives its time or memory is ended and named.
// A file the library opens but whose list of tables is cut off is refused and closed again.
TEST(AccessConversion, ARefusedFileIsClosed) {
  testing::TempDir dir;
  const std::filesystem::path cut = dir.Path() / "cut.accdb";
  {
    std::ifstream in(testing::AccessSample("ASampleDatabase.accdb"), std::ios::binary);
    std::string pages(8192, '\0');
    in.read(pages.data(), static_cast<std::streamsize>(pages.size()));
    std::ofstream(cut, std::ios::binary) << pages;
  }
  const auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  const auto before = openFiles();
  for (int i = 0; i < 20; ++i) EXPECT_THROW(platform::OpenAccessReader(cut), platform::AccessError);
  EXPECT_EQ(openFiles(), before);
}

TEST(AccessConversion, TheLimitsEndAReadingThatTakesTooMuch) {
  testing::TempDir dir;
  const std::filesystem::path source = testing::AccessSample("nwind.mdb");
  platform::ChildLimits tooShort;
  tooShort.wallTime = std::chrono::milliseconds(1);
  const std::string slow = ConversionFailure(source, dir.Path() / "a.db", std::vector<RequiredTable>{}, tooShort);
  EXPECT_NE(slow.find("time limit"), std::string::npos) << slow;
  EXPECT_NE(slow.find("nwind.mdb"), std::string::npos) << slow;

  platform::ChildLimits tooSmall;
  tooSmall.memoryBytes = 8u << 20;
  const std::string big = ConversionFailure(source, dir.Path() / "b.db", std::vector<RequiredTable>{}, tooSmall);
  EXPECT_NE(big.find("nwind.mdb"), std::string::npos) << big;
  // Too little even to load the worker.
  EXPECT_NE(big.find("could not be started"), std::string::npos) << big;
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// A thread of the caller holds the dynamic loader's lock (the loader keeps it
// while dl_iterate_phdr calls back) for the whole conversion, and the reading
// loads the code page converter through that loader. A reading that shared the
// caller's memory would wait for the lock to the end of its time.
TEST(AccessConversion, ConvertsWhileAnotherThreadOfTheCallerHoldsALock) {
  testing::TempDir dir;
  struct Hold {
    std::promise<void> holding;
    std::shared_future<void> release;
  };
  std::promise<void> release;
  Hold hold{{}, release.get_future().share()};
  std::thread holder([&hold] {
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void* data) {
          auto* held = static_cast<Hold*>(data);
          held->holding.set_value();
          held->release.wait();
          return 1;  // once is enough
        },
        &hold);
  });
  hold.holding.get_future().wait();
  const std::filesystem::path target = dir.Path() / "nwind.db";
  const std::string error = ConversionFailure(testing::AccessSample("nwind.mdb"), target);
  release.set_value();
  holder.join();
  EXPECT_EQ(error, "");
  EXPECT_TRUE(std::filesystem::exists(target));
}

// However the worker program fails, the failure names the file and says how,
// and nothing the worker wrote stays behind.
TEST(AccessConversion, AFailingWorkerGivesAClearMessageAndLeavesNoFile) {
  struct Case {
    const char* worker;
    const char* script;  // nullptr: no program at all
    const char* said;
  };
  const Case cases[] = {
      {"missing", nullptr, "could not be started: No such file or directory"},
      {"crashing",
       "printf 'half a copy' > \"$2\"\nprintf 'half' > \"$2-journal\"\nprintf 'TABLE\\tOrders\\n' >&3\nkill -SEGV $$",
       "table Orders: the reading was ended by signal 11"},
      {"endless", "printf 'half a copy' > \"$2\"\nwhile :; do :; done", "the reading took longer than its time limit"},
      {"unloadable", "echo 'unloadable: error while loading shared libraries: libmdb.so.3' >&2\nexit 127",
       "could not be started: unloadable: error while loading shared libraries: libmdb.so.3."},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const std::filesystem::path worker = dir.Path() / c.worker;
    if (c.script != nullptr) {
      WriteAll(worker, std::string("#!/bin/sh\n") + c.script + "\n");
      std::filesystem::permissions(worker, std::filesystem::perms::owner_all);
    }
    const std::filesystem::path output = dir.Path() / "output";
    std::filesystem::create_directory(output);
    platform::ChildLimits limits;
    limits.wallTime = std::chrono::seconds(1);
    const std::filesystem::path source = testing::AccessSample("DateTestDatabase.mdb");
    const std::string error = ConversionFailure(source, output / "copy.db", std::vector<RequiredTable>{}, limits, worker);
    EXPECT_NE(error.find(c.said), std::string::npos) << c.worker << ": " << error;
    EXPECT_NE(error.find(source.string()), std::string::npos) << c.worker << ": " << error;
    if (c.script == nullptr) {
      EXPECT_NE(error.find(worker.string()), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_empty(output)) << c.worker;
  }
}

TEST(AccessConversion, RefusesAnExistingTargetAndFilesThatAreNotAccess) {
  testing::TempDir dir;
  const std::filesystem::path target = dir.Path() / "there.db";
  WriteAll(target, "keep me");
  const std::string existing = ConversionFailure(testing::AccessSample("DateTestDatabase.mdb"), target);
  EXPECT_NE(existing.find("already exists"), std::string::npos) << existing;
  EXPECT_EQ(ReadAll(target), "keep me");
  const std::string notAccess = ConversionFailure(target, dir.Path() / "new.db");
  EXPECT_NE(notAccess.find("not a Microsoft Access file"), std::string::npos) << notAccess;
}

// The required tables of a database the program needs are checked in the copy.
TEST(AccessConversion, AMissingRequiredTableFailsTheConversion) {
  testing::TempDir dir;
  const std::filesystem::path target = dir.Path() / "x.db";
  const std::string table = ConversionFailure(testing::AccessSample("DateTestDatabase.mdb"), target,
                                              std::vector<RequiredTable>{{"runtype", {"ID"}}});
  EXPECT_NE(table.find("runtype"), std::string::npos) << table;
  EXPECT_FALSE(std::filesystem::exists(target));
  const std::string column = ConversionFailure(testing::AccessSample("DateTestDatabase.mdb"), target,
                                               std::vector<RequiredTable>{{"DateTest", {"IDCol", "Nothing"}}});
  EXPECT_NE(column.find("Nothing"), std::string::npos) << column;
}

}  // namespace
}  // namespace forecast::inputs
