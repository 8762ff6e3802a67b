#pragma once
// The bounds a sensible model result stays within.

#include "models/employment_table.h"
#include "models/household_table.h"
#include "models/impedance_matrix.h"
#include "models/k_factor_table.h"
#include "models/residual_file.h"

#include <string>
#include <vector>

namespace forecast::models {

// No region holds more than this many jobs, households, persons or acres in
// one zone; a computed value beyond it comes from an absurd input.
inline constexpr double kLargestSensibleValue = 1e12;

// One input number, with where it was read.
struct InputValue {
  std::string file;
  std::string place;  // "line 7", "zone 12, category 3"
  double value = 0;
};

// The largest input numbers of a program run, so that a result that makes no
// sense can be traced to the input that caused it.
class InputExtremes {
 public:
  // Every number of a card's text lines.
  void AddCardLines(const std::string& file, const std::vector<std::string>& lines);
  void Add(const EmploymentTable& table, const std::string& file);
  void Add(const HouseholdTable& table, const std::string& file);
  void Add(const ImpedanceMatrix& matrix, const std::string& file);
  void Add(const KFactorTable& table, const std::string& file);
  void Add(const std::vector<ResidualRow>& rows, const std::string& file);
  // The input of largest magnitude; value 0 and no file when none was added.
  const InputValue& Largest() const { return largest_; }

 private:
  // Keeps the value if it is the largest yet; place() names where it was
  // read, and is asked only then, since most values are not.
  template <typename PlaceOf>
  void Consider(const std::string& file, double value, const PlaceOf& place);
  // Considers the largest of many values; placeAt(index) names where it was read.
  template <typename PlaceAt>
  void ConsiderLargestOf(const std::string& file, const double* values, size_t count, const PlaceAt& placeAt);
  InputValue largest_;
  bool any_ = false;
};

// Throws ModelInputError naming the file, place and value when the largest
// input is not finite or beyond sense; called before anything is computed.
void RequireSensibleInputs(const InputExtremes& inputs);

// Throws ModelInputError, naming the output, the place and the largest input,
// unless every value of the result is finite and within sense.
void RequireSensible(const EmploymentTable& result, const std::string& file, const InputExtremes& inputs);
void RequireSensible(const HouseholdTable& result, const std::string& file, const InputExtremes& inputs);
// K-factors must also lie within the bounds the modification keeps them in.
void RequireSensible(const KFactorTable& result, const std::string& file, const InputExtremes& inputs);

}  // namespace forecast::models
