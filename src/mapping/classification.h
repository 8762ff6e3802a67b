#pragma once

#include <string>
#include <vector>

namespace forecast::mapping {

enum class ClassMethod { Quantile, EqualInterval, NaturalBreaks };

// "quantile", "equal" or "jenks"; false for any other text.
bool ParseClassMethod(const std::string& text, ClassMethod* method);
std::string ClassMethodName(ClassMethod method);

// The bounds of the classes of a map: classes + 1 ascending numbers, the
// lowest value first and the highest last; class i holds the values from
// bounds[i] (exclusive, except for class 0) to bounds[i + 1]; a class whose
// bounds are equal holds that value alone. The undefined
// density value and non-finite values take no part. Fewer classes result when
// the values do not allow as many distinct ones; none when there are no values.
std::vector<double> ClassBounds(const std::vector<double>& values, ClassMethod method, int classes);

// The class of a value, or -1 for the undefined value and values outside the bounds.
int ClassOf(double value, const std::vector<double>& bounds);

// Whether a value is drawn as no data.
bool IsNoData(double value);

// A bound as the legend writes it: thousands grouped, decimals by size.
std::string BoundText(double value);

// A number with thousands grouped and so many decimals, a true half to even: "1,234.50".
std::string GroupedNumber(double value, int decimals);

}  // namespace forecast::mapping
