#pragma once

#include "inputs/forecast_inputs.h"
#include "platform/failure.h"

#include <string>
#include <string_view>

namespace forecast::policy {

// The start of the messages on a refused character; the message goes on to name it.
inline constexpr const char* kRefusedCharacterMessage = "This character is not valid in the forecast name";
inline constexpr const char* kRefusedDescriptionCharacterMessage =
    "This character is not valid in the forecast description";
inline constexpr const char* kNoNameMessage = "You have not entered a forecast name. Please do so.";
inline constexpr const char* kNameTooLongMessage =
    "Your Forecast name is too long. It should only be 3 characters long.";
inline constexpr const char* kNoDescriptionMessage = "You have not entered a forecast description. Please do so.";
inline constexpr const char* kDescriptionTooLongMessage =
    "Your Forecast description is too long. It should only be 50 characters long.";
inline constexpr const char* kNameUsedMessage =
    "You have already used this name for another forecast run. Please rename your forecast run.";

// A new run's name or description refused, with one of the messages above.
class RunNameRefusal : public Failure {
 public:
  enum class Reason { Character, NoName, NameTooLong, NoDescription, DescriptionTooLong, NameUsed };
  RunNameRefusal(Reason reason, const std::string& message) : Failure(message), reason_(reason) {}
  Reason WhyRefused() const { return reason_; }

 private:
  Reason reason_;
};

inline constexpr int kMaxRunCodeLength = 3;
inline constexpr int kMaxDescriptionLength = 50;

// A character refused in a run's code: the 26 that upset the suite's files
// and tables.
bool IsRefusedRunCharacter(char32_t c);
// A run code becomes part of file, folder and table names, so it also refuses
// path separators, wildcards, quotes and control characters.
bool IsRefusedCodeCharacter(char32_t c);
// A description is kept only as a bound value of a text field, one line long:
// it refuses control characters (a line break, a tab) alone.
bool IsRefusedDescriptionCharacter(char32_t c);
// True when a typed text holds a character its box refuses.
bool HoldsRefusedCharacter(std::string_view utf8, bool isCode);

// A RunNameRefusal (Character) for the first refused character in the name,
// else in the description; the message names the character.
void CheckRunCharacters(std::string_view name, std::string_view description);

// Characters of a UTF-8 text, as the boxes count them.
int CharacterCount(std::string_view utf8);

// The tests of Continue on the naming page, in order: refused characters, a
// missing, overlong or blank name, a missing or overlong description, a name
// already used by a run. Names are compared without regard to case, since the
// region's files are found that way. A RunNameRefusal when the new run may
// not be made.
void CheckNewRunName(const ForecastInputs& session, std::string_view name, std::string_view description);

}  // namespace forecast::policy
