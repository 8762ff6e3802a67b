/*
 * Checks the rules for a new run's code and description, and the predicates for characters a code
 * may not hold. Each parameterised case builds inputs with the runs BL and ABC, calls
 * CheckNewRunName, and compares the failure text with the expected message, empty when the name is
 * accepted. The cases cover the length limits, blank and missing text, codes already used (in any
 * case) and refused characters, each named in its message.
 */
#include "policy/new_run/run_naming.h"
#include "support/failure_text.h"

#include <gtest/gtest.h>

namespace forecast::policy {
namespace {

// message is the exact failure text expected from the check.
struct NamingCase {
  const char* name;
  const char* description;
  const char* message;  // "" when the run may be made
};

class RunNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(RunNamingTest, ContinueTestsTheNameAndDescriptionInOrder) {
  // Run codes are indexed from 1: BL is the baseline at 1 and ABC is an existing run at 2.
  ForecastInputs session;
  session.runTypeCount = 2;
  session.runTypeCodes[1] = "BL";
  session.runTypeCodes[2] = "ABC";
  const NamingCase& c = GetParam();
  // FailureText yields the failure's text, or an empty string when the call does not fail.
  EXPECT_EQ(testing::FailureText([&] { CheckNewRunName(session, c.name, c.description); }), c.message)
      << '"' << c.name << "\" / " << c.description;
}

// Fifty characters are accepted and fifty-one are refused, so the description limit is 50.
const std::string kFifty(50, 'd');
const std::string kFiftyOne(51, 'd');

// The cases show that a code may have up to three characters ("ABCD" is refused). A single blank
// inside a code is accepted, yet a code of blanks only is refused, naming the blank. A description
// of blanks only counts as missing. Only line breaks and the length limit are checked in
// descriptions, so punctuation there is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunNamingTest,
    ::testing::Values(
        NamingCase{"GRO", "Faster regional growth", ""}, NamingCase{"R 1", "A code may hold a blank", ""},
        NamingCase{"\xC3\x84" "B", "Letters beyond ASCII count as one character each", ""},
        NamingCase{"X", kFifty.c_str(), ""},
        NamingCase{"", "d", kNoNameMessage}, NamingCase{"ABCD", "d", kNameTooLongMessage},
        NamingCase{"XY", "", kNoDescriptionMessage}, NamingCase{"XY", "   ", kNoDescriptionMessage},
        NamingCase{"XY", kFiftyOne.c_str(), kDescriptionTooLongMessage},
        // The baseline and a used code, also in another case: they would share files.
        NamingCase{"BL", "d", kNameUsedMessage}, NamingCase{"bl", "d", kNameUsedMessage},
        NamingCase{"abc", "d", kNameUsedMessage},
        // Refused characters, the suite's 26 and those that break paths and names, each named.
        NamingCase{"A!", "d", "This character is not valid in the forecast name: \"!\". Please enter another character."},
        NamingCase{"A.B", "d", "This character is not valid in the forecast name: \".\". Please enter another character."},
        NamingCase{"A\\", "d", "This character is not valid in the forecast name: \"\\\". Please enter another character."},
        NamingCase{"A/", "d", "This character is not valid in the forecast name: \"/\". Please enter another character."},
        NamingCase{"A*", "d", "This character is not valid in the forecast name: \"*\". Please enter another character."},
        NamingCase{"A\"", "d", "This character is not valid in the forecast name: \"\"\". Please enter another character."},
        NamingCase{"A\t", "d", "This character is not valid in the forecast name: a tab. Please enter another character."},
        NamingCase{"   ", "d", "This character is not valid in the forecast name: a blank. Please enter another character."},
        NamingCase{"XY", "two\nlines",
                   "This character is not valid in the forecast description: a line break. Please enter another character."},
        // The description is only a bound value: ordinary punctuation, a slash included, describes.
        NamingCase{"XY", "roads/rail", ""}, NamingCase{"XY", "Growth +10%, new expressway.", ""},
        NamingCase{"XY", "growth; more (east: 'ring')", ""}));

TEST(RunCharactersTest, TheSuitesTwentySixAreRefusedInTheCode) {
  // The 26 characters listed must be refused by both predicates.
  const std::u32string refused = U"\\?<>.,+=~`[]{}|;:'!@#$%^()";
  ASSERT_EQ(refused.size(), 26u);
  for (char32_t c : refused) {
    EXPECT_TRUE(IsRefusedRunCharacter(c));
    EXPECT_TRUE(IsRefusedCodeCharacter(c));
  }
  // Letters, digits, underscore, hyphen, blank and ampersand are all allowed in a code.
  for (char32_t c : std::u32string(U"aZ09_- &")) EXPECT_FALSE(IsRefusedCodeCharacter(c));
}

}  // namespace
}  // namespace forecast::policy
