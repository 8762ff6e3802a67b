#pragma once
// The region's databases and tables that start-up opens.

#include <string>
#include <vector>

namespace forecast::inputs {

// The tables start-up opens, in order: those of parmfiles.mdb and those of
// BL_FORCST_IN.mdb. A region lacking any of them cannot be forecast.
const std::vector<std::string>& ParameterTableNames();
const std::vector<std::string>& InputTableNames();

}  // namespace forecast::inputs
