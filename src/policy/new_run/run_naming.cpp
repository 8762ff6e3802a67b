#include "policy/new_run/run_naming.h"

#include "platform/text.h"

#include <QString>

#include <algorithm>

namespace forecast::policy {

namespace {

constexpr std::u32string_view kRefused = U"\\?<>.,+=~`[]{}|;:'!@#$%^()";

std::u32string Decode(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
}

}  // namespace

bool IsRefusedRunCharacter(char32_t c) { return kRefused.find(c) != std::u32string_view::npos; }

bool IsRefusedCodeCharacter(char32_t c) {
  return IsRefusedRunCharacter(c) || c == U'/' || c == U'*' || c == U'"' || c < 32 || c == 127;
}

bool HoldsRefusedCharacter(std::string_view utf8, bool isCode) {
  const std::u32string text = Decode(utf8);
  return std::any_of(text.begin(), text.end(),
                     [isCode](char32_t c) { return isCode ? IsRefusedCodeCharacter(c) : IsRefusedRunCharacter(c); });
}

void CheckRunCharacters(std::string_view name, std::string_view description) {
  using Reason = RunNameRefusal::Reason;
  if (HoldsRefusedCharacter(name, true)) throw RunNameRefusal(Reason::Character, kRefusedCharacterMessage);
  if (HoldsRefusedCharacter(description, false)) {
    throw RunNameRefusal(Reason::Character, kRefusedDescriptionCharacterMessage);
  }
}

int CharacterCount(std::string_view utf8) { return static_cast<int>(Decode(utf8).size()); }

void CheckNewRunName(const ForecastInputs& session, std::string_view name, std::string_view description) {
  using Reason = RunNameRefusal::Reason;
  CheckRunCharacters(name, description);
  if (name.empty()) throw RunNameRefusal(Reason::NoName, kNoNameMessage);
  if (CharacterCount(name) > kMaxRunCodeLength) throw RunNameRefusal(Reason::NameTooLong, kNameTooLongMessage);
  if (platform::Trim(std::string(name)).empty()) throw RunNameRefusal(Reason::Character, kRefusedCharacterMessage);
  // A description of blanks only describes nothing.
  if (platform::Trim(std::string(description)).empty()) throw RunNameRefusal(Reason::NoDescription, kNoDescriptionMessage);
  if (CharacterCount(description) > kMaxDescriptionLength) {
    throw RunNameRefusal(Reason::DescriptionTooLong, kDescriptionTooLongMessage);
  }
  const QString asked = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (int i = 1; i <= kMaxRuns; ++i) {
    const std::string& code = session.runTypeCodes[static_cast<size_t>(i)];
    if (!code.empty() && QString::fromStdString(code).compare(asked, Qt::CaseInsensitive) == 0) {
      throw RunNameRefusal(Reason::NameUsed, kNameUsedMessage);
    }
  }
}

}  // namespace forecast::policy
