// What an allocation program reads beside its card.
#include "models/allocation_files.h"

#include "models/model_file_names.h"

namespace forecast::models {

AllocationFiles ReadAllocationFiles(const std::filesystem::path& folder, const std::string& cardFile,
                                    const std::vector<std::string>& cardLines, const std::string& employmentFile,
                                    KFactorSide side) {
  // The braced members are initialised in declaration order, so the four tables are read first and
  // extremes starts empty; a read that throws stops before any check below.
  AllocationFiles files{ReadEmploymentTable(folder, employmentFile), ReadHouseholdTable(folder, names::kStartHouseholds),
                        ReadImpedanceMatrix(folder, names::kImpedances), ReadKFactorTable(folder, side), {}};
  files.extremes.AddCardLines(cardFile, cardLines);
  files.extremes.Add(files.employment, employmentFile);
  files.extremes.Add(files.households, names::kStartHouseholds);
  files.extremes.Add(files.impedance, names::kImpedances);
  files.extremes.Add(files.kFactors, KFactorFileName(side));
  // The check runs only after the card lines and all four files are recorded, so a refusal sees
  // the extremes of every input together.
  RequireSensibleInputs(files.extremes);
  return files;
}

}  // namespace forecast::models
