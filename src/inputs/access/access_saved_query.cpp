// Putting a saved Access query's SQL back together from the rows that describe it.
#include "inputs/access/access_saved_query.h"

#include "platform/text.h"

#include <algorithm>

namespace forecast::inputs {

namespace {

// What a row describes.
enum Attribute { kType = 1, kParameter = 2, kRemoteDatabase = 4, kTable = 5, kColumn = 6, kJoin = 7, kWhere = 8,
                 kGroupBy = 9, kHaving = 10, kOrderBy = 11 };
// The query's type, the flag of its type row.
enum QueryType { kSelect = 1, kMakeTable = 2, kAppend = 3, kUpdate = 4, kDelete = 5 };
constexpr int kAppendValue = 0x8000;  // a column row that holds one of INSERT's VALUES

// A name in brackets unless it is a plain word.
std::string Bracketed(const std::string& name) {
  // A name of letters, digits and underscores stays as it is ("Zone_1"); any other name, the empty
  // one included, is bracketed ("Zone Data" gives "[Zone Data]", "" gives "[]").
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
  return plain ? name : "[" + name + "]";
}

// A table or a join of tables, and the names (or aliases) it holds.
struct Source {
  // The SQL text of this source, and every table name or alias it contains, which is how a join
  // row finds the sources it connects.
  std::string text;
  std::vector<std::string> tables;
  bool Holds(const std::string& table) const {
    return std::any_of(tables.begin(), tables.end(), [&](const std::string& t) { return platform::EqualsNoCase(t, table); });
  }
};

// Each table row first becomes a source of its own. Each join row then merges the two sources
// holding its names into one parenthesised source. Whatever sources remain are listed with commas.
// Example: tables A, B, C with joins A–B then B–C give "(A INNER JOIN B ON e1) LEFT JOIN C ON e2".
std::string FromClause(const std::vector<platform::SavedQueryRow>& rows) {
  std::string from;
  std::vector<Source> sources;
  for (const auto& row : rows) {
    if (row.attribute != kTable) continue;
    // A table row that carries an expression is taken to point into another file.
    if (!row.expression.empty()) {
      throw QueryRefused("it reads a table of another file");
    }
    // The source is found by its alias when one is given, otherwise by the table's own name.
    Source source{Bracketed(row.name1), {row.name2.empty() ? row.name1 : row.name2}};
    if (!row.name2.empty()) source.text += " AS " + Bracketed(row.name2);
    sources.push_back(source);
  }
  for (const auto& row : rows) {
    if (row.attribute != kJoin) continue;
    // Flags 1, 2 and 3 are the only join kinds; any other flag leaves kind null and is refused
    // below.
    const char* kind = row.flag == 1 ? " INNER JOIN " : row.flag == 2 ? " LEFT JOIN " : row.flag == 3 ? " RIGHT JOIN " : nullptr;
    const auto left = std::find_if(sources.begin(), sources.end(), [&](const Source& s) { return s.Holds(row.name1); });
    const auto right = std::find_if(sources.begin(), sources.end(), [&](const Source& s) { return s.Holds(row.name2); });
    // left == right means both names already sit in one source, a second join between tables
    // already joined, which this nesting cannot express.
    if (kind == nullptr || left == sources.end() || right == sources.end() || left == right) {
      throw QueryRefused("its joins cannot be put back together");
    }
    Source joined{"(" + left->text + kind + right->text + " ON " + row.expression + ")", left->tables};
    joined.tables.insert(joined.tables.end(), right->tables.begin(), right->tables.end());
    // The merged source takes the earlier slot, so sources keep their order. Erasing only the
    // later one leaves the iterator to the earlier slot valid.
    const auto first = std::min(left, right);
    const auto second = std::max(left, right);
    *first = joined;
    sources.erase(second);
  }
  if (sources.empty()) {
    throw QueryRefused("it names no table");
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    std::string text = sources[i].text;
    // The outermost join needs no parentheses of its own.
    if (sources.size() == 1 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    from += (i ? ", " : "") + text;
  }
  return from;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

}  // namespace

// Two passes over the rows: the first finds the type and target from the type row (the last one if
// there are several), so that the second can read column rows by type whatever order the rows come
// in. With no type row, type stays 0 and the query is refused as of no known type.
std::string SavedQuerySql(const std::vector<platform::SavedQueryRow>& rows) {
  int type = 0;
  std::string target;
  std::vector<std::string> columns;
  std::vector<std::string> targets;
  std::vector<std::string> values;
  std::vector<std::string> sets;
  std::vector<std::string> groups;
  std::vector<std::string> orders;
  std::string where;
  std::string having;
  for (const auto& row : rows) {
    if (row.attribute == kType) {
      type = row.flag;
      target = row.name1;
    }
  }
  for (const auto& row : rows) {
    switch (row.attribute) {
      case kParameter:
        // These refusals fire during collection, so a make-table query that also has parameters is
        // reported for its parameters.
        throw QueryRefused("it asks for parameters");
      case kRemoteDatabase:
        throw QueryRefused("it reads another file");
      case kColumn:
        if (type == kAppend && (row.flag & kAppendValue) != 0) {
          values.push_back(row.expression);
          if (!row.name2.empty()) targets.push_back(Bracketed(row.name2));
        } else {
          columns.push_back(row.expression + (row.name1.empty() ? "" : " AS " + Bracketed(row.name1)));
          if (!row.name2.empty()) targets.push_back(Bracketed(row.name2));
          // For an update, name2 is the column being set and expression its new value: "[Pop] =
          // [Pop]*2".
          if (type == kUpdate) sets.push_back(Bracketed(row.name2) + " = " + row.expression);
        }
        break;
      // Only the last WHERE or HAVING row counts, while GROUP BY and ORDER BY rows accumulate in
      // row order.
      case kWhere: where = row.expression; break;
      case kGroupBy: groups.push_back(row.expression); break;
      case kHaving: having = row.expression; break;
      // A name1 of "D", in any case, sorts descending; anything else sorts ascending.
      case kOrderBy: orders.push_back(row.expression + (platform::EqualsNoCase(row.name1, "D") ? " DESC" : "")); break;
      default: break;
    }
  }
  if (type != kSelect && type != kAppend && type != kUpdate && type != kDelete) {
    throw QueryRefused(type == kMakeTable ? "it makes a table" : "it is not a select, append, update or delete query");
  }
  // An append with VALUES needs no FROM, so FromClause is skipped and its table rows are not
  // required.
  const std::string from = type == kAppend && !values.empty() ? std::string() : FromClause(rows);
  std::string tail;
  if (!where.empty()) tail += " WHERE " + where;
  // UPDATE and DELETE take only WHERE from the tail.
  if (type == kSelect || type == kAppend) {
    if (!groups.empty()) tail += " GROUP BY " + Joined(groups);
    if (!having.empty()) tail += " HAVING " + having;
    if (!orders.empty()) tail += " ORDER BY " + Joined(orders);
  }
  const std::string select = "SELECT " + (columns.empty() ? std::string("*") : Joined(columns)) + " FROM " + from + tail;
  switch (type) {
    case kSelect: return select;
    case kAppend:
      // Target columns, when present, must pair one to one with the VALUES, or with the selected
      // columns when there are no VALUES: 3 columns and 2 targets are refused. With no targets the
      // INSERT has no column list.
      if (!targets.empty() && targets.size() != (values.empty() ? columns.size() : values.size())) {
        throw QueryRefused("its columns and target columns do not pair up");
      }
      return "INSERT INTO " + Bracketed(target) + (targets.empty() ? "" : " (" + Joined(targets) + ")") +
             (values.empty() ? " " + select : " VALUES (" + Joined(values) + ")");
    case kUpdate:
      if (sets.empty()) {
        throw QueryRefused("it sets no column");
      }
      // The FROM text stands as the updated table, so a joined source yields an UPDATE over a
      // join.
      return "UPDATE " + from + " SET " + Joined(sets) + tail;
    default:  // kDelete, the only type left
      return "DELETE " + (columns.empty() ? std::string("*") : Joined(columns)) + " FROM " + from + tail;
  }
}

}  // namespace forecast::inputs
