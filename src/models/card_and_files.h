#pragma once
// An allocation program's card, parsed, and the files it reads beside it.

#include "models/allocation_files.h"
#include "models/model_files.h"
#include "models/parallel_halves.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace forecast::models {

// An allocation program's card, parsed, and the files it reads beside it.
template <class Card>
struct CardAndFiles {
  Card card;
  AllocationFiles in;
};

// Reads the card with `parse`, then the files, while the second thread of
// the interaction is started. Finite but huge inputs overflow; they are
// named, and nothing that makes no sense is written.
template <class Card>
CardAndFiles<Card> ReadCardAndFiles(const std::filesystem::path& folder, const std::string& cardFile,
                                    Card (*parse)(const std::vector<std::string>&, const std::string&),
                                    const std::string& employmentFile, KFactorSide side) {
  return WhileSecondThreadStarts([&] {
    const std::vector<std::string> cardLines = ReadInputLines(folder, cardFile);
    Card card = parse(cardLines, cardFile);
    return CardAndFiles<Card>{std::move(card), ReadAllocationFiles(folder, cardFile, cardLines, employmentFile, side)};
  });
}

}  // namespace forecast::models
