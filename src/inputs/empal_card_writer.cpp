// Writing EMPAL.CRD, the employment allocation card of a period.
#include "inputs/card_lines.h"
#include "inputs/card_text.h"
#include "inputs/data_file_catalogue.h"
#include "inputs/model_cards.h"
#include "inputs/constraint_selection.h"

namespace forecast::inputs {

using namespace card;

namespace {

void AppendEmpalCard(CardContext& context, int year, std::vector<std::string>& lines, const CardStart& start) {
    const ForecastInputs& session = context.session;
    const std::string& runCode = start.runCode;
    const int employment = start.employment;
    const int households = start.households;
    const int code = start.constraintCode;

    const TextRecord& switches = session.empalCardParameters;
    // The zone count, the employment and household counts, the constraint code, IFKFAC and AKFAC
    // come first. The eleven switches after them take four columns each instead of five.
    std::string header = PadLeft(session.regionSettings.zoneCount, 5) + PadLeft(std::to_string(employment), 5) +
                         PadLeft(std::to_string(households), 5) + PadLeft(std::to_string(code), kCodeFieldWidth) +
                         PadLeft(switches.Get("IFKFAC"), 5) + PadLeft(switches.Get("AKFAC"), 5);
    for (const char* name : {"IEX", "NVARX1", "NVARX2", "NDAT1", "NDAT2", "NDAT3", "NDAT4", "NDAT5", "NDAT6", "NDAT7",
                             "NDAT8"}) {
      header += PadLeft(switches.Get(name), 4);
    }
    lines.push_back(header);
    AppendHeadingLines(lines, session, context.clock, start);

    for (int k = 1; k <= employment; ++k) {
      const std::string table = "parmse" + std::to_string(k);
      // Unlike the DRAM writer, each employment table is read as its line is built. A table with
      // no rows still yields an empty line for its category.
      const platform::QueryResult rows = ReadRequiredTable(start.parameters, table);
      std::string line;
      if (FirstParameterRow(rows, context.messages)) {
        // Five coefficients from row 0, each rounded to four decimals in eight columns.
        for (const char* column : {"Alpha", "Beta", "Emp", "Land", "Lambda"}) {
          line += PadLeft(FormatDecimals(ColumnOf(rows, 0, column, table), 4), 8);
        }
      }
      lines.push_back(line);
    }

    const platform::QueryResult projection = ProjectionRow(start.inputs, runCode, year);
    std::string projected;
    for (int k = 1; k <= employment; ++k) {
      // Employment category k reads projection column F(k+2), so eight categories read F3 to F10.
      // Each value is written as text in ten columns.
      projected += PadLeft(ColumnOf(projection, 0, "F" + std::to_string(k + 2), "Projections_" + runCode).ToText(), 10);
    }
    lines.push_back(projected);

    // The constraint blocks of the employee group end the card, checked against the region's
    // employee limits.
    AppendConstraintBlocks(lines, start.inputs, policy::ConstraintGroup::Employee, year, code,
                           policy::LimitsOf(session.regionSettings, policy::ConstraintGroup::Employee));
}

}  // namespace

void WriteEmpalCard(CardContext& context, int year, int period) {
  // The card goes to the EMPAL per-period file for the year and period, under the employee group.
  WritePeriodCard(context, files::kEmpalCard, year, period, policy::ConstraintGroup::Employee,
                  [&](std::vector<std::string>& lines, const CardStart& start) { AppendEmpalCard(context, year, lines, start); });
}

std::vector<std::string> EmpalCardLines(CardContext& context, int year, int period) {
  std::vector<std::string> lines;
  // The same lines as the written card, built from BeginCard without touching a file.
  AppendEmpalCard(context, year, lines, BeginCard(context.session, year, period, policy::ConstraintGroup::Employee));
  return lines;
}

}  // namespace forecast::inputs
