/*
 * Compares the entered control values with those the converter found, value by value, through
 * their leading numbers. ImpedanceDifferences holds one flag per value, and its helpers sum up
 * each block and the whole.
 */
#include "impedance/impedance_comparison.h"

#include "platform/number_text.h"

#include <algorithm>

namespace forecast::impedance {

bool SameImpedance(std::string_view entered, std::string_view found) {
  // Only the parsed leading numbers are compared, so any text after the number plays no part.
  return platform::LeadingNumber(entered) == platform::LeadingNumber(found);
}

bool ImpedanceDifferences::TopDiffers() const { return std::any_of(top.begin(), top.end(), [](bool d) { return d; }); }

bool ImpedanceDifferences::BottomDiffers() const {
  return std::any_of(bottom.begin(), bottom.end(), [](bool d) { return d; });
}

// True when any of the 35 flags (3 single values, 16 top, 16 bottom) is set.
bool ImpedanceDifferences::Any() const { return average || smallest || largest || TopDiffers() || BottomDiffers(); }

ImpedanceDifferences CompareImpedance(const ImpedanceControlValues& entered, const ImpedanceCheckValues& found) {
  ImpedanceDifferences differences;
  differences.average = !SameImpedance(entered.average, found.average);
  differences.smallest = !SameImpedance(entered.smallest, found.smallest);
  differences.largest = !SameImpedance(entered.largest, found.largest);
  for (size_t k = 0; k < 16; ++k) {
    // Entered box k is row k / 4, column k % 4 of the found block; k = 6 compares with
    // found.top[1][2].
    differences.top[k] = !SameImpedance(entered.top[k], found.top[k / 4][k % 4]);
    differences.bottom[k] = !SameImpedance(entered.bottom[k], found.bottom[k / 4][k % 4]);
  }
  return differences;
}

}  // namespace forecast::impedance
