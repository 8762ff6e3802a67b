// Writing DRAM.CRD, the household allocation card of a period.
#include "inputs/card_lines.h"
#include "inputs/card_text.h"
#include "inputs/data_file_catalogue.h"
#include "inputs/emp_check_list.h"
#include "inputs/model_cards.h"
#include "platform/text.h"
#include "inputs/constraint_selection.h"

namespace forecast::inputs {

using namespace card;
using platform::QueryResult;

namespace {

// The row count demanded of UN_EMP and CONV_MATRIX, whose rows are read one per employment
// category.
constexpr int kRegionalRows = 8;

// A regional table with at least `rows` rows.
QueryResult RegionalTable(platform::Database& db, const std::string& table, size_t rows, int year) {
  QueryResult result = ReadRequiredTable(db, table);
  // Extra rows are accepted; only a shortfall is refused, with the row count and the year in the
  // message.
  if (result.rows.size() < rows) {
    throw CardFailure("the table " + table + " has " + std::to_string(result.rows.size()) + " rows, fewer than the " +
                      std::to_string(rows) + " the card for " + std::to_string(year) + " needs.");
  }
  return result;
}

// Regional tables name their columns F1, F2 and so on, so ColumnName(3) is "F3".
std::string ColumnName(int k) { return "F" + std::to_string(k); }

// The two lines that split the employment categories into the card's two groups.
void AppendEmploymentGroups(std::vector<std::string>& lines, const EmpGroupCounts& counts, int employment) {
  int first = 0;
  // The first group's size is the sum of the eight check counts. For example, counts 2, 1, 0, 0,
  // 0, 0, 0, 0 give 3.
  for (int k = 1; k <= 8; ++k) first += counts[static_cast<size_t>(k)];
  std::string firstGroup = PadLeft(std::to_string(first), 3);
  std::string secondGroup = PadLeft(std::to_string(employment - first), 3);
  // Each line holds its count in three columns, then eight three-column slots. The first line
  // numbers categories 01 to first, the second numbers first+1 to employment, and unused slots
  // show 00. With first 3 and employment 5, the lines read "  3 01 02 03 00 00 00 00 00" and "  2
  // 04 05 00 00 00 00 00 00".
  for (int i = 1; i <= 8; ++i) {
    firstGroup += PadLeft(i <= first ? FormatTwoDigits(i) : "00", 3);
    secondGroup += PadLeft(first + i <= employment ? FormatTwoDigits(first + i) : "00", 3);
  }
  lines.push_back(firstGroup);
  lines.push_back(secondGroup);
}

// The card's lines; the commuting values it carries as written.
void AppendDramCard(CardContext& context, int year, std::vector<std::string>& lines, const CardStart& start,
                    std::string* netCommutationRate, std::string* rjpeOption) {
    const ForecastInputs& session = context.session;
    const int employment = start.employment;
    const int households = start.households;
    const int code = start.constraintCode;

    const TextRecord& switches = session.dramCardParameters;
    // Every header field is right-aligned. The fields are the zone count, the household and
    // employment category counts, TRIP_GEN, and the constraint code in its own width.
    std::string header = PadLeft(session.regionSettings.zoneCount, 5) + PadLeft(std::to_string(households), 5) +
                         PadLeft(std::to_string(employment), 5) + PadLeft(switches.Get("TRIP_GEN"), 5) +
                         PadLeft(std::to_string(code), kCodeFieldWidth);
    for (const char* name : {"IFKK", "IFLAND", "KFAC_ATT", "IEQSLN", "LUIT", "ITRHH"}) {
      header += PadLeft(switches.Get(name), 5);
    }
    // BET4 is rounded to three decimals in seven columns; ILAGV and IEXTV follow in four columns
    // each.
    header += PadLeft(FormatDecimals(platform::Value(switches.Get("BET4")), 3), 7) +
              PadLeft(switches.Get("ILAGV"), 4) + PadLeft(switches.Get("IEXTV"), 4);
    // A region that sets how many of a zone's households may leave it in a period has the column; others keep their header.
    if (const std::string leaving = switches.Get("HHLEAVE"); !platform::Trim(leaving).empty()) header += PadLeft(leaving, 6);
    lines.push_back(header);
    AppendHeadingLines(lines, session, context.clock, start);

    std::vector<QueryResult> tables;
    // Each household category's table is read once, up front, so that the three blocks below share
    // it. A missing table throws from ReadRequiredTable.
    for (int k = 1; k <= households; ++k) tables.push_back(ReadRequiredTable(start.parameters, "parmsh" + std::to_string(k)));
    // Reads the named column of row 0 of category k's table, rounded to four decimals and
    // right-aligned in the given width.
    const auto cell = [&](int k, const std::string& column, int width) {
      const std::string table = "parmsh" + std::to_string(k);
      return PadLeft(FormatDecimals(ColumnOf(tables[static_cast<size_t>(k - 1)], 0, column, table), 4), width);
    };

    for (int k = 1; k <= households; ++k) {
      std::string line;
      // When the table has no first row, the line stays empty but is still added, so the block
      // keeps one line per category.
      if (FirstParameterRow(tables[static_cast<size_t>(k - 1)], context.messages)) {
        line = cell(k, "Alpha", 15);
        for (const char* column : {"Beta", "VacDev", "PerDev", "ResLand"}) line += cell(k, column, 10);
      }
      lines.push_back(line);
    }
    for (int k = 1; k <= households; ++k) {
      // In this block, a category without a first row adds no line at all.
      if (!FirstParameterRow(tables[static_cast<size_t>(k - 1)], context.messages)) continue;
      // More than five coefficients continue on a second line, which starts wide again.
      std::string line;
      // With eight household categories, HH1 to HH5 go on one line (widths 15, 10, 10, 10, 10) and
      // HH6 to HH8 on the next (widths 15, 10, 10). Five or fewer categories fit on a single line.
      for (int h = 1; h <= households; ++h) {
        if (h == 6) {
          lines.push_back(line);
          line.clear();
        }
        line += cell(k, "HH" + std::to_string(h), h == 1 || h == 6 ? 15 : 10);
      }
      lines.push_back(line);
    }
    for (int k = 1; k <= households; ++k) {
      lines.push_back(FirstParameterRow(tables[static_cast<size_t>(k - 1)], context.messages) ? cell(k, "LagHH", 15)
                                                                                              : std::string());
    }

    // Regression values 1 to 19 go on three lines of 7, 6 and 6 values, each in ten columns; slot
    // 0 is not read.
    for (const auto& [first, last] : {std::pair{1, 7}, std::pair{8, 13}, std::pair{14, 19}}) {
      std::string line;
      for (int i = first; i <= last; ++i) line += PadLeft(session.regressionValues[static_cast<size_t>(i)], 10);
      lines.push_back(line);
    }

    // The two group lines are written only when empchklist.txt can be read and parsed. Otherwise
    // the card goes on without them.
    if (const std::optional<EmpGroupCounts> counts = LoadEmpCheckList(session.appFolder)) {
      AppendEmploymentGroups(lines, *counts, employment);
    }

    const QueryResult unemployment = RegionalTable(start.inputs, "UN_EMP", kRegionalRows, year);
    std::string line;
    // Column F1 of rows 0 to employment-1 goes on one line, in eight-column fields.
    for (int e = 1; e <= employment; ++e) {
      line += PadLeft(FormatDecimals(ColumnOf(unemployment, static_cast<size_t>(e - 1), "F1", "UN_EMP"), 4), 8);
    }
    lines.push_back(line);

    // Only the first row of REG_EMP is read, in columns F1 to F{households}.
    const QueryResult workers = RegionalTable(start.inputs, "REG_EMP", 1, year);
    line.clear();
    for (int h = 1; h <= households; ++h) {
      line += PadLeft(FormatDecimals(ColumnOf(workers, 0, ColumnName(h), "REG_EMP"), 4), 8);
    }
    lines.push_back(line);

    const QueryResult conversion = RegionalTable(start.inputs, "CONV_MATRIX", kRegionalRows, year);
    // One line per employment category (row), with one eight-column field per household category
    // (column).
    for (int e = 1; e <= employment; ++e) {
      line.clear();
      for (int h = 1; h <= households; ++h) {
        line += PadLeft(FormatDecimals(ColumnOf(conversion, static_cast<size_t>(e - 1), ColumnName(h), "CONV_MATRIX"), 4), 8);
      }
      lines.push_back(line);
    }

    // Row 0 holds the net commutation rate and row 1 the RJPE option, both in F1. They are written
    // together on one line, and their texts are handed back through the two pointers.
    const QueryResult commuting = RegionalTable(start.inputs, "REG_COMMUTING", 2, year);
    const platform::Value& netCommutation = ColumnOf(commuting, 0, "F1", "REG_COMMUTING");
    const platform::Value& rjpe = ColumnOf(commuting, 1, "F1", "REG_COMMUTING");
    lines.push_back(PadLeft(FormatDecimals(netCommutation, 3), 10) + PadLeft(FormatDecimals(rjpe, 3), 10));
    *netCommutationRate = netCommutation.ToText();
    *rjpeOption = rjpe.ToText();

    const QueryResult projection = ProjectionRow(start.inputs, start.runCode, year);
    // Only F2 of the run's projection row for the year goes on this card, as text in fifteen
    // columns.
    lines.push_back(PadLeft(ColumnOf(projection, 0, "F2", "Projections_" + start.runCode).ToText(), 15));

    // The constraint blocks close the card, using the household group and the region's household
    // limits.
    AppendConstraintBlocks(lines, start.inputs, policy::ConstraintGroup::Household, year, code,
                           policy::LimitsOf(session.regionSettings, policy::ConstraintGroup::Household));
}

}  // namespace

void WriteDramCard(CardContext& context, int year, int period) {
  ForecastInputs& session = context.session;
  // These are filled while the card is built and copied into the settings only after
  // WritePeriodCard returns, so a throw leaves the session's values as they were.
  std::string netCommutationRate;
  std::string rjpeOption;
  WritePeriodCard(context, files::kDramCard, year, period, policy::ConstraintGroup::Household,
                  [&](std::vector<std::string>& lines, const CardStart& start) {
                    AppendDramCard(context, year, lines, start, &netCommutationRate, &rjpeOption);
                  });
  // The models read the commuting values from the card; the session follows them.
  session.regionSettings.netCommutationRate = netCommutationRate;
  session.regionSettings.rjpeOption = rjpeOption;
}

std::vector<std::string> DramCardLines(CardContext& context, int year, int period) {
  std::vector<std::string> lines;
  std::string netCommutationRate, rjpeOption;
  // BeginCard supplies the same start as a written card, but nothing goes to a file. The commuting
  // values land in locals and are dropped, so the session's settings are untouched.
  AppendDramCard(context, year, lines, BeginCard(context.session, year, period, policy::ConstraintGroup::Household),
                 &netCommutationRate, &rjpeOption);
  return lines;
}

}  // namespace forecast::inputs
