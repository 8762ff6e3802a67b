// IMPD, the conversion of the travel impedances into IMPD.BIN.
#include "models/impd_program.h"

#include "models/impedance_statistics.h"
#include "models/impedance_text.h"
#include "models/model_file_names.h"
#include "models/model_files.h"
#include "models/model_program.h"
#include "models/result_sense.h"

namespace forecast::models {

void RunImpdProgram(const std::filesystem::path& folder) {
  RunModelStep(folder, {names::kImpedances, names::kImpedanceStatistics}, [&] {
    const ImpedanceMatrix matrix = ParseImpedanceText(ReadInputLines(folder, names::kImpedanceText), names::kImpedanceText);
    // The matrix is written as read, so a sensible input is a sensible output;
    // a huge impedance would only turn the models' deterrence into 0 or inf.
    InputExtremes inputs;
    inputs.Add(matrix, names::kImpedanceText);
    RequireSensibleInputs(inputs);
    WriteImpedanceMatrix(folder / names::kImpedances, matrix);
    // The statistics last: the caller waits for them as the sign that the conversion is done.
    WriteOutputLines(folder / names::kImpedanceStatistics, ImpedanceStatisticsLines(matrix));
  });
}

}  // namespace forecast::models
