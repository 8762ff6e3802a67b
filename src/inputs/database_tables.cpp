// The region's databases and tables that start-up opens.
#include "inputs/database_tables.h"

namespace forecast::inputs {

// The list is built once, on the first call, and every call returns the same list by reference. It
// holds the employment tables parmse1 to parmse8 and then the household tables parmsh1 to parmsh8.
// These are the "parmse" and "parmsh" names plus a category number that the card writers read.
const std::vector<std::string>& ParameterTableNames() {
  static const std::vector<std::string> names = {"parmse1", "parmse2", "parmse3", "parmse4", "parmse5", "parmse6",
                                                 "parmse7", "parmse8", "parmsh1", "parmsh2", "parmsh3", "parmsh4",
                                                 "parmsh5", "parmsh6", "parmsh7", "parmsh8"};
  return names;
}

// Built once and shared in the same way. The names are kept exactly as the tables are called,
// including the hyphenated card tables.
const std::vector<std::string>& InputTableNames() {
  static const std::vector<std::string> names = {"EMP_ATRMOD", "REG_COMMUTING", "REG_EMP_HH", "RES_ATRMOD",
                                                 "VORAN-EMP_CARD", "VORAN-RES_CARD", "UN_EMP", "Projections",
                                                 "REG_EMP", "CONV_MATRIX", "runtype"};
  return names;
}

}  // namespace forecast::inputs
