/*
 * Builds what the report pages show. EntryReport copies the typed text. CheckReport shows each
 * found value as its number in shortest form and adds the differences. Both lay the 16 block
 * values out in list order through BlockValueAtListPosition.
 */
#include "impedance/impedance_report.h"

#include "platform/number_text.h"

namespace forecast::impedance {

namespace {

std::string Shown(const std::string& found) { return platform::FormatShortest(platform::LeadingNumber(found)); }

}  // namespace

// p = 1 gives 4 (row 1, column 0) and p = 4 gives 1 (row 0, column 1), so the list runs down each
// block column in turn.
int BlockValueAtListPosition(int position) { return (position % 4) * 4 + position / 4; }

ImpedanceReport EntryReport(const ImpedanceControlValues& entered) {
  ImpedanceReport report;
  report.average = entered.average;
  report.smallest = entered.smallest;
  report.largest = entered.largest;
  for (int p = 0; p < 16; ++p) {
    const size_t k = static_cast<size_t>(BlockValueAtListPosition(p));
    // The typed text is shown unchanged, and the differences stay all false.
    report.topList[static_cast<size_t>(p)] = entered.top[k];
    report.bottomList[static_cast<size_t>(p)] = entered.bottom[k];
  }
  return report;
}

ImpedanceReport CheckReport(const ImpedanceControlValues& entered, const ImpedanceCheckValues& found) {
  ImpedanceReport report;
  report.average = Shown(found.average);
  report.smallest = Shown(found.smallest);
  report.largest = Shown(found.largest);
  for (int p = 0; p < 16; ++p) {
    const size_t k = static_cast<size_t>(BlockValueAtListPosition(p));
    // k / 4 and k % 4 pick the found block's row and column, matching where entered box k stands.
    report.topList[static_cast<size_t>(p)] = Shown(found.top[k / 4][k % 4]);
    report.bottomList[static_cast<size_t>(p)] = Shown(found.bottom[k / 4][k % 4]);
  }
  report.differences = CompareImpedance(entered, found);
  return report;
}

}  // namespace forecast::impedance
