// Every page a handler shows is registered, and its form is one a page factory builds.

#include "app/all_pages.h"
#include "wizard/page_registry.h"
#include "wizard/pages/wizard_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace forecast {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The text of every .h and .cpp under the folder, by path.
std::map<fs::path, std::string> Sources(const fs::path& folder) {
  std::map<fs::path, std::string> sources;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path file = entry.path();
    if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) continue;
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    sources[file] = text.str();
  }
  return sources;
}

// The constants of page_names.h: identifier to the name it spells.
std::map<std::string, std::string> PageNameConstants(const std::string& header) {
  static const std::regex constant(R"re(constexpr const char\* (\w+) = "([^"]*)";)re");
  std::map<std::string, std::string> names;
  for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) names[(*it)[1]] = (*it)[2];
  return names;
}

// The argument text of every call of `function` in the text, to its closing bracket.
std::vector<std::string> CallArguments(const std::string& text, const std::string& function) {
  std::vector<std::string> arguments;
  const std::string opening = function + "(";
  for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
    size_t end = at + opening.size();
    for (int depth = 1; end < text.size() && depth > 0; ++end) {
      if (text[end] == '(') ++depth;
      if (text[end] == ')') --depth;
    }
    arguments.push_back(text.substr(at + opening.size(), end - at - opening.size() - 1));
  }
  return arguments;
}

// The page names an argument shows: every page_names constant in it (both arms of a choice).
std::vector<std::string> NamedPages(const std::string& argument) {
  static const std::regex constant(R"re(page_names::(\w+))re");
  std::vector<std::string> found;
  for (std::sregex_iterator it(argument.begin(), argument.end(), constant), end; it != end; ++it) found.push_back((*it)[1]);
  return found;
}

struct Shown {
  std::string file;
  std::string name;
};

// What the sources show by page name (ShowPage) and by form name (ShowForm).
struct ShownPages {
  std::vector<Shown> pages;
  std::vector<Shown> forms;
  std::vector<Shown> literals;  // names written out instead of a constant
};

// The forms the program's page factories build, by upper-case name.
std::set<std::string> BuiltForms() {
  pages::PageFactories factories;
  RegisterAllPages(factories);
  std::set<std::string> built;
  for (const std::string& name : factories.Names()) built.insert(Upper(name));
  return built;
}

ShownPages Collect(const fs::path& src) {
  const std::map<fs::path, std::string> sources = Sources(src);
  const std::map<std::string, std::string> names = PageNameConstants(sources.at(src / "wizard" / "page_names.h"));
  static const std::regex literal(R"re("((?:[Pp]7_\w+)|MAPIT_7_1|mapit_7_1)")re");
  ShownPages shown;
  for (const auto& [file, text] : sources) {
    const std::string where = fs::relative(file, src).string();
    const auto collect = [&](const std::string& function, std::vector<Shown>* into) {
      for (const std::string& argument : CallArguments(text, function)) {
        for (const std::string& constant : NamedPages(argument)) {
          const auto name = names.find(constant);
          into->push_back({where, name == names.end() ? "page_names::" + constant + " (no such constant)" : name->second});
        }
        for (std::sregex_iterator it(argument.begin(), argument.end(), literal), end; it != end; ++it) {
          shown.literals.push_back({where, (*it)[1]});
        }
      }
    };
    collect("ShowPage", &shown.pages);
    collect("ShowForm", &shown.forms);
  }
  return shown;
}

class ShownPagesTest : public ::testing::Test {
 protected:
  const fs::path src = fs::path(FORECAST_SOURCE_DIR) / "src";
  const ShownPages shown = Collect(src);
  const std::set<std::string> built = BuiltForms();
};

TEST_F(ShownPagesTest, EveryPageShownByNameIsRegisteredToAFormThatIsBuilt) {
  ASSERT_GT(shown.pages.size(), 20u);  // the reading found the handlers
  for (const Shown& page : shown.pages) {
    EXPECT_TRUE(IsRegisteredPageName(page.name)) << page.file << " shows " << page.name << ", which is not registered";
    EXPECT_TRUE(built.contains(Upper(FormForPageName(page.name))))
        << page.file << " shows " << page.name << ", whose form " << FormForPageName(page.name) << " no factory builds";
  }
}

TEST_F(ShownPagesTest, EveryFormShownByItsOwnNameIsBuilt) {
  ASSERT_GT(shown.forms.size(), 5u);
  for (const Shown& form : shown.forms) {
    EXPECT_TRUE(built.contains(Upper(form.name))) << form.file << " shows the form " << form.name
                                                             << ", which no factory builds";
  }
}

TEST_F(ShownPagesTest, HandlersNameThePagesByTheirConstants) {
  for (const Shown& literal : shown.literals) {
    ADD_FAILURE() << literal.file << " writes the page name \"" << literal.name << "\" instead of its constant";
  }
}

}  // namespace
}  // namespace forecast
