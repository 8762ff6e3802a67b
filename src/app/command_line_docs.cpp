/*
 * Turns the command-line definitions into three texts: the --help text, the roff manual page and a
 * bash completion script. Each generator walks CommandDefinitions(), GeneralOptions(),
 * DocumentedSections() and CommandExamples() in list order, so one new entry in those lists shows
 * up in all three outputs. Help rows are lined up at a fixed column by Row. Every piece of text in
 * the manual page passes through Roff escaping. The completion script turns value names such as
 * DIR, FILE… or a|b lists into compgen calls. The functions keep no state and may be called in any
 * order.
 */
#include "app/command_line_docs.h"

#include "app/command_line_definition.h"
#include <cctype>
#include <sstream>

namespace forecast {

namespace {

// The column where the help text starts. A term together with its indent must leave at least one
// space before this column, or the text moves to its own line.
constexpr size_t kTermWidth = 31;

// Joins with one space and drops an empty side: Joined("forecast", "") gives "forecast", and
// Joined("", "--zones") gives "--zones".
std::string Joined(const std::string& a, const std::string& b) { return b.empty() ? a : a.empty() ? b : a + " " + b; }

// "forecast batch", "forecast" for the wizard.
std::string ProgramAndCommand(const CommandDefinition& command) { return Joined("forecast", command.name); }

std::string Term(const OptionDefinition& option) {
  // Gives "-h, --help", or "--zones N" for an option with a value. A positional argument has an
  // empty value, so its name stands alone.
  return Joined(option.shortName.empty() ? option.name : option.shortName + ", " + option.name, option.value);
}

// A two-column line: the term, then the text at a fixed column (on its own
// line when the term is too long).
void Row(std::ostream& out, const std::string& indent, const std::string& term, const std::string& text) {
  out << indent << term;
  // Example: indent "  " (2) and term "--zones N" (9) give 2+9+1=12, which is at most 31, so
  // 31-2-9=20 spaces pad the text out to column 31. A 29-character term gives 32, which is over
  // 31, so the text starts on the next line at column 31. The +1 keeps the subtraction below at
  // one space or more.
  if (indent.size() + term.size() + 1 > kTermWidth) {
    out << '\n' << std::string(kTermWidth, ' ');
  } else {
    out << std::string(kTermWidth - indent.size() - term.size(), ' ');
  }
  out << text << '\n';
}

void CommandHelp(std::ostream& out, const CommandDefinition& command) {
  // Prints one line per usage form. An empty form prints just the program and subcommand.
  for (const std::string& form : command.usage) out << "  " << Joined(ProgramAndCommand(command), form) << '\n';
  out << "      " << command.summary << '\n';
}

void OptionsHelp(std::ostream& out, const CommandDefinition& command) {
  // The wizard's name is empty and would print a bare "forecast", so its heading is written out in
  // full.
  out << '\n' << (command.name.empty() ? "forecast (the wizard)" : ProgramAndCommand(command)) << ":\n";
  for (const OptionDefinition& option : command.options) Row(out, "  ", Term(option), option.help);
}

// Roff: a backslash and a minus are escaped; a line may not start with a dot or an apostrophe.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A backslash becomes \e, so roff prints it instead of starting an escape. A minus is escaped
    // so that it prints as a minus sign and not as a hyphen.
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // \& is zero-width, so a leading dot or apostrophe is no longer read as a roff request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// "--zones N" as bold option and italic value.
std::string RoffTerm(const OptionDefinition& option) {
  // rfind at position 0 only tests whether the name starts with "-". A positional name such as
  // "DIR" is printed in italics alone, without a short name or a value.
  const bool positional = option.name.rfind("-", 0) != 0;
  if (positional) return "\\fI" + Roff(option.name) + "\\fR";
  std::string term = "\\fB" + Roff(option.name) + "\\fR";
  if (!option.shortName.empty()) term = "\\fB" + Roff(option.shortName) + "\\fR, " + term;
  if (!option.value.empty()) term += " \\fI" + Roff(option.value) + "\\fR";
  return term;
}

std::string Uppercase(std::string text) {
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// What bash offers for a value or positional argument named so.
std::string CompletionOf(const std::string& value) {
  // The checks run in order: exactly "DIR" completes folders, any value starting with "FILE"
  // completes files, and "a|b" offers the words "a b". Any other value gives "", which means no
  // completion.
  if (value == "DIR") return "compgen -d -- \"$cur\"";
  if (value.rfind("FILE", 0) == 0) return "compgen -f -- \"$cur\"";
  if (value.find('|') != std::string::npos) {
    std::string words = value;
    for (char& c : words) {
      if (c == '|') c = ' ';
    }
    return "compgen -W \"" + words + "\" -- \"$cur\"";
  }
  return "";
}

}  // namespace

std::string HelpText(const std::string& command) {
  std::vector<const CommandDefinition*> shown;
  for (const CommandDefinition& definition : CommandDefinitions()) {
    // The last matching name wins. An empty or unknown name leaves shown empty, so every
    // subcommand is listed.
    if (!command.empty() && definition.name == command) shown = {&definition};
  }
  if (shown.empty()) {
    for (const CommandDefinition& definition : CommandDefinitions()) shown.push_back(&definition);
  }
  std::ostringstream out;
  out << "Usage:\n";
  // All usage lines come first, then each subcommand's options. A subcommand without options gets
  // no options block.
  for (const CommandDefinition* definition : shown) CommandHelp(out, *definition);
  for (const CommandDefinition* definition : shown) {
    if (!definition->options.empty()) OptionsHelp(out, *definition);
  }
  out << "\nEvery subcommand:\n";
  for (const OptionDefinition& option : GeneralOptions()) Row(out, "  ", Term(option), option.help);
  // Exit status, environment and files are shown only in the full help, not when a single
  // subcommand is named.
  if (shown.size() > 1) {
    for (const DocumentedSection& section : DocumentedSections()) {
      out << '\n' << section.title << ":\n";
      for (const DocumentedItem& item : section.items) Row(out, "  ", item.term, item.text);
    }
  }
  return out.str();
}

std::string ManualPage(const std::string& version) {
  std::ostringstream out;
  out << ".TH FORECAST 1 \"\" \"forecast " << Roff(version) << "\" \"User Commands\"\n"
      << ".SH NAME\n"
      << "forecast \\- zone forecasts of employment and households for a region, in five-year steps\n"
      << ".SH SYNOPSIS\n.nh\n.ad l\n";
  // In the synopsis, .nh and .ad l turn off hyphenation and justification so the forms are not
  // broken up; .ad and .hy afterwards turn them back on.
  for (const CommandDefinition& command : CommandDefinitions()) {
    for (const std::string& form : command.usage) {
      out << ".B " << Roff(ProgramAndCommand(command)) << '\n';
      if (!form.empty()) out << Roff(form) << '\n';
      out << ".br\n";
    }
  }
  out << ".ad\n.hy\n.SH DESCRIPTION\n"
      << "\\fBforecast\\fR leads the planning staff of a region page by page from a calibrated region to zone-level "
         "forecasts of employment and households. It writes the model card files, runs the allocation programs "
         "period by period, loads the results into a result database per run and shows a review report with its "
         "warnings. The subcommands do the same work without the wizard and need no display.\n"
      << ".PP\n"
      << "A region is a folder holding a \\fBVORAN_SYS\\fR folder with its settings, print files and databases. "
         "File and folder names in it are matched without regard to case.\n"
      << ".SH COMMANDS\n";
  for (const CommandDefinition& command : CommandDefinitions()) {
    // Summaries carry no full stop, so one is added here, as it is for the items and examples
    // below.
    out << ".TP\n.B " << Roff(ProgramAndCommand(command)) << '\n' << Roff(command.summary) << ".\n";
    if (command.options.empty()) continue;
    // .RS/.RE indent the options under their subcommand.
    out << ".RS\n";
    for (const OptionDefinition& option : command.options) {
      out << ".TP\n" << RoffTerm(option) << '\n' << Roff(option.help) << '\n';
    }
    out << ".RE\n";
  }
  out << ".SH OPTIONS\nEvery subcommand takes:\n";
  for (const OptionDefinition& option : GeneralOptions()) {
    out << ".TP\n" << RoffTerm(option) << '\n' << Roff(option.help) << '\n';
  }
  out << ".PP\nAn option's value may also follow an equals sign: \\fB\\-\\-zones=5\\fR.\n";
  for (const DocumentedSection& section : DocumentedSections()) {
    out << ".SH " << Roff(Uppercase(section.title)) << '\n';
    for (const DocumentedItem& item : section.items) {
      out << ".TP\n.B " << Roff(item.term) << '\n' << Roff(item.text) << ".\n";
    }
  }
  out << ".SH EXAMPLES\n";
  for (const DocumentedItem& example : CommandExamples()) {
    out << ".TP\n\\fB" << Roff(example.term) << "\\fR\n" << Roff(example.text) << ".\n";
  }
  return out.str();
}

std::string BashCompletion() {
  std::ostringstream out;
  std::string subcommands;
  // Builds the names of all subcommands, separated by spaces. The wizard's empty name adds
  // nothing.
  for (const CommandDefinition& command : CommandDefinitions()) subcommands = Joined(subcommands, command.name);
  std::string general;
  // Joined(shortName, name) gives "-h --help", or just the long name when there is no short one.
  for (const OptionDefinition& option : GeneralOptions()) general = Joined(general, Joined(option.shortName, option.name));

  out << "# bash completion for forecast\n"
      << "_forecast() {\n"
      << "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command=\n"
      << "  if (( COMP_CWORD > 1 )); then command=${COMP_WORDS[1]}; fi\n"
      << "  local options positional\n"
      << "  case \"$command\" in\n";
  // The program without a subcommand comes last: its pattern matches anything.
  std::vector<const CommandDefinition*> ordered;
  for (const CommandDefinition& command : CommandDefinitions()) {
    if (!command.name.empty()) ordered.push_back(&command);
  }
  for (const CommandDefinition& command : CommandDefinitions()) {
    if (command.name.empty()) ordered.push_back(&command);
  }
  for (const CommandDefinition* entry : ordered) {
    const CommandDefinition& command = *entry;
    std::string options = general;
    std::string positional;
    std::ostringstream values;
    for (const OptionDefinition& option : command.options) {
      // A positional argument adds no option word. Its compgen command is kept for positional; if
      // there are several, the last one wins.
      if (option.name.rfind("-", 0) != 0) {
        positional = CompletionOf(option.name);
        continue;
      }
      options = Joined(options, option.name);
      if (const std::string kind = CompletionOf(option.value); !kind.empty()) {
        // When the previous word is this option and its value can be completed, the value's
        // candidates are offered and the function returns before options are considered.
        values << "        " << option.name << ") COMPREPLY=($(" << kind << ")); return ;;\n";
      }
    }
    // Without a subcommand, the subcommand names are offered together with the options.
    if (command.name.empty()) options = Joined(subcommands, options);
    out << "    " << (command.name.empty() ? "*" : command.name) << ")\n"
        << "      case \"$prev\" in\n"
        << values.str() << "      esac\n"
        << "      options=\"" << options << "\"\n"
        << "      positional='" << positional << "' ;;\n";
  }
  // A word that does not start with a dash completes as the positional argument when the
  // subcommand has one. Otherwise the option words are offered.
  out << "  esac\n"
      << "  if [[ $cur != -* && -n $positional ]]; then\n"
      << "    COMPREPLY=($(eval \"$positional\"))\n"
      << "  else\n"
      << "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
      << "  fi\n"
      << "}\n"
      << "complete -F _forecast forecast\n";
  return out.str();
}

}  // namespace forecast
