/*
 * Checks a new run's code and description. UTF-8 text is decoded through QString into UTF-32, so
 * each test and each length counts characters, not bytes. Codes refuse a fixed list plus path,
 * wildcard, quote and control characters. Descriptions refuse only control characters.
 * CheckNewRunName runs the tests in a fixed order and throws a RunNameRefusal, carrying a reason
 * and the page's message, at the first one that fails.
 */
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
  // C0 controls (below 32) and DEL are refused in codes as well as the listed characters.
  return IsRefusedRunCharacter(c) || c == U'/' || c == U'*' || c == U'"' || c < 32 || c == 127;
}

// Descriptions refuse C0 controls, DEL and the C1 range 0x80 to 0x9F; every other character,
// blanks included, is allowed.
bool IsRefusedDescriptionCharacter(char32_t c) { return c < 32 || c == 127 || (c >= 0x80 && c < 0xa0); }

namespace {

bool IsRefused(char32_t c, bool isCode) { return isCode ? IsRefusedCodeCharacter(c) : IsRefusedDescriptionCharacter(c); }

// The refused character as the message names it: itself in quotes, or in words when it cannot be seen.
std::string CharacterWords(char32_t c) {
  // Line breaks and tabs are named before the general control test, which would otherwise call
  // them "a control character".
  if (c == U'\n' || c == U'\r') return "a line break";
  if (c == U'\t') return "a tab";
  if (c < 32 || c == 127 || (c >= 0x80 && c < 0xa0)) return "a control character";
  // A blank is never refused by either set; this wording is reached only from the all-blank name
  // test in CheckNewRunName.
  if (c == U' ') return "a blank";
  // The single character is encoded back to UTF-8 so the message shows it as typed.
  return "\"" + QString::fromStdU32String(std::u32string(1, c)).toStdString() + "\"";
}

std::string RefusedMessage(bool isCode, char32_t c) {
  return std::string(isCode ? kRefusedCharacterMessage : kRefusedDescriptionCharacterMessage) + ": " +
         CharacterWords(c) + ". Please enter another character.";
}

// The message of the first refused character of a text, or "" when it has none.
std::string RefusedCharacterMessage(std::string_view utf8, bool isCode) {
  const std::u32string text = Decode(utf8);
  // Only the first refused character in text order is named, even when the text holds several.
  const auto refused = std::find_if(text.begin(), text.end(), [isCode](char32_t c) { return IsRefused(c, isCode); });
  if (refused == text.end()) return "";
  return RefusedMessage(isCode, *refused);
}

}  // namespace

bool HoldsRefusedCharacter(std::string_view utf8, bool isCode) {
  const std::u32string text = Decode(utf8);
  return std::any_of(text.begin(), text.end(), [isCode](char32_t c) { return IsRefused(c, isCode); });
}

void CheckRunCharacters(std::string_view name, std::string_view description) {
  using Reason = RunNameRefusal::Reason;
  // The name is checked before the description, so a bad name hides a bad description.
  if (std::string message = RefusedCharacterMessage(name, true); !message.empty()) {
    throw RunNameRefusal(Reason::Character, message);
  }
  if (std::string message = RefusedCharacterMessage(description, false); !message.empty()) {
    throw RunNameRefusal(Reason::Character, message);
  }
}

// "AB€" is 5 bytes but 3 characters, so it passes the 3-character limit.
int CharacterCount(std::string_view utf8) { return static_cast<int>(Decode(utf8).size()); }

void CheckNewRunName(const ForecastInputs& session, std::string_view name, std::string_view description) {
  using Reason = RunNameRefusal::Reason;
  CheckRunCharacters(name, description);
  // Emptiness is tested before length and blanks, so "" gets the no-name message.
  if (name.empty()) throw RunNameRefusal(Reason::NoName, kNoNameMessage);
  if (CharacterCount(name) > kMaxRunCodeLength) throw RunNameRefusal(Reason::NameTooLong, kNameTooLongMessage);
  // A name like "  " passes the character and length tests, so it is refused here as a blank.
  // Inner blanks, as in "A B", pass.
  if (platform::Trim(std::string(name)).empty()) throw RunNameRefusal(Reason::Character, RefusedMessage(true, U' '));
  // A description of blanks only describes nothing.
  if (platform::Trim(std::string(description)).empty()) throw RunNameRefusal(Reason::NoDescription, kNoDescriptionMessage);
  if (CharacterCount(description) > kMaxDescriptionLength) {
    throw RunNameRefusal(Reason::DescriptionTooLong, kDescriptionTooLongMessage);
  }
  const QString asked = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  // Every slot up to kMaxRuns is scanned, not just runTypeCount; empty codes are skipped. Because
  // case is ignored, "bl" collides with "BL".
  for (int i = 1; i <= kMaxRuns; ++i) {
    const std::string& code = session.runTypeCodes[static_cast<size_t>(i)];
    if (!code.empty() && QString::fromStdString(code).compare(asked, Qt::CaseInsensitive) == 0) {
      throw RunNameRefusal(Reason::NameUsed, kNameUsedMessage);
    }
  }
}

}  // namespace forecast::policy
