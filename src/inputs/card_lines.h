#pragma once
// What the EMPAL and DRAM card writers share: their tables, rows and constraint blocks.

// The lines the EMPAL and DRAM cards share, and the reading of their tables.

#include "inputs/forecast_inputs.h"
#include "inputs/data_file_catalogue.h"
#include "inputs/model_cards.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/failure.h"
#include "platform/messages.h"
#include "inputs/constraint_kinds.h"
#include "inputs/constraint_table.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace forecast::inputs::card {

// A card cannot be written; the text says which table and what is wrong.
class CardFailure : public Failure {
 public:
  using Failure::Failure;
};

// What the EMPAL and DRAM cards of one period start from.
struct CardStart {
  std::string runCode;
  platform::Database& parameters;
  platform::Database& inputs;
  int employment = 0;
  int households = 0;
  std::string periodLabel;
  int constraintCode = 0;  // of the card's group in this year
};
// Checks that a run is current, the databases are open and the category
// counts fit a card; throws CardFailure otherwise.
CardStart BeginCard(const ForecastInputs& session, int year, int period, policy::ConstraintGroup group);
// Lines 2 to 6 of both cards: title, run, the two category name lines, years.
void AppendHeadingLines(std::vector<std::string>& lines, const ForecastInputs& session, const platform::Clock& clock,
                        const CardStart& start);

// The year before, a hyphen and the year: 2000-2010.
std::string PeriodLabel(const ForecastInputs& session, int year, int period);
// The region name, two blanks and today as month-day-yy without leading zeros.
std::string TitleLine(const ForecastInputs& session, const platform::Clock& clock);
// The run code, a blank and the period label.
std::string RunLine(const ForecastInputs& session, const std::string& periodLabel);
// Six blanks, the year before, six blanks, the year.
std::string YearsLine(const std::string& periodLabel);
// The first count names, 8 characters each.
std::string CategoryNamesLine(const std::array<std::string, 9>& names, int count);
// A category count a card can hold, 1 to 8.
int CheckedCategoryCount(int count, std::string_view kind);

// An open database of the session; throws when it is not open.
platform::Database& RequiredDatabase(const std::unique_ptr<platform::Database>& db, std::string_view name);
// A table that must exist; throws naming the table and the database.
platform::QueryResult ReadRequiredTable(platform::Database& db, std::string_view table);
// A column of a row read from a table; throws naming the table and the column.
const platform::Value& ColumnOf(const platform::QueryResult& rows, size_t row, std::string_view column,
                                std::string_view table);
// The first row of a parameter table; an empty table shows the database
// message and gives nothing, each time it is asked for.
std::optional<platform::Row> FirstParameterRow(const platform::QueryResult& table, platform::MessageSink& messages);
// The projection row of a year in Projections_ + run code.
platform::QueryResult ProjectionRow(platform::Database& db, const std::string& runCode, int year);
// The row of a year in any projections table.
platform::QueryResult ProjectionTableRow(platform::Database& db, const std::string& table, int year);

// Where the first line of a card carries its constraint code: the fourth field
// of five characters on the EMPAL card, the fifth on the DRAM card.
inline constexpr size_t kCodeFieldWidth = 5;
inline constexpr size_t kEmpalCodeColumn = 3 * kCodeFieldWidth;
inline constexpr size_t kDramCodeColumn = 4 * kCodeFieldWidth;
// The constraint code on the first line of a written card of the group (EMPAL
// for employees, DRAM for households); nothing when it cannot be read.
std::optional<int> WrittenConstraintCode(const std::string& firstLine, policy::ConstraintGroup group);

// For each type 1 to 4 in force under the code: the count line and the rows.
// A row that does not fit the region or the card's columns throws, naming it.
void AppendConstraintBlocks(std::vector<std::string>& lines, platform::Database& db, policy::ConstraintGroup group,
                            int year, int code, const policy::ConstraintLimits& limits);

// Builds a card with `build` and writes it. A failure throws CardFailure
// worded as described in model_cards.h and leaves no card of that name.
template <typename Build>
void WriteCard(const std::filesystem::path& file, const std::string& what, Build&& build);
// Writes the lines built, or, with none, removes the card and throws the failure.
void FinishCard(const std::filesystem::path& file, const std::string& what, const std::vector<std::string>* lines,
                const std::string& failure);
// WriteCard for the card of one period of the current run (EMPAL or DRAM),
// whose constraints are those of `group`; build(lines, start).
template <typename Build>
void WritePeriodCard(CardContext& context, const PerPeriodFile& file, int year, int period,
                     policy::ConstraintGroup group, Build&& build);

template <typename Build>
void WriteCard(const std::filesystem::path& file, const std::string& what, Build&& build) {
  std::vector<std::string> lines;
  try {
    build(lines);
  } catch (const std::exception& e) {
    FinishCard(file, what, nullptr, e.what());
    return;
  }
  FinishCard(file, what, &lines, "");
}

template <typename Build>
void WritePeriodCard(CardContext& context, const PerPeriodFile& file, int year, int period,
                     policy::ConstraintGroup group, Build&& build) {
  const ForecastInputs& session = context.session;
  const std::string what = std::string(file.prefix) + " card for " + std::to_string(year);
  WriteCard(PerPeriodPath(session.appFolder, file, year, session.CurrentRunCode()), what,
            [&](std::vector<std::string>& lines) { build(lines, BeginCard(session, year, period, group)); });
}

}  // namespace forecast::inputs::card
