// What every tool does with its command line first: reads it, in UTF-8 on
// every platform, and answers --help and --version the one way they all do.
#pragma once

#include <string>
#include <vector>

#include "catalog/language.h"

// The words after the program's name (platform/command_line). Also sets up
// the standard streams, so that every tool writes the same bytes anywhere.
std::vector<std::string> toolArguments(int argc, char** argv);

// --help and --version, which d88info and d88merge take among their options.
struct HelpOrVersion {
  bool help = false;
  bool version = false;
};

// Takes `word` when it is --help or --version.
bool takeHelpOrVersion(const std::string& word, HelpOrVersion& asked);

// The options a tool takes beside --help and --version: words that set a
// flag, and words that take the next word as their value.
struct ToolOptions {
  struct Flag {
    const char* word;
    bool* given;
  };
  struct Valued {
    const char* word;
    const std::string** value;  // the word after it
    const char* givenTwice;     // what is wrong when it is given twice
    const char* valueMissing;   // and when no word follows it
  };
  std::vector<Flag> flags;
  std::vector<Valued> valued;
};

// Reads `words` as d88info and d88merge both do: until a "--", --help and
// --version go to `asked`, a word of `options` does what its entry says,
// and any other word that starts with '-', but for "-" alone, is an
// unknown option; every other word, and each one after "--", is an
// operand. False at the first word that is wrong, with what is wrong in
// `wrong`: "unknown option -x" in `language`, or the option's own words.
[[nodiscard]] bool readOptions(const std::vector<std::string>& words, const ToolOptions& options,
                               Language language, HelpOrVersion& asked,
                               std::vector<std::string>& operands, std::string& wrong);

// Answers a command line that asks for no work: one with something `wrong`
// ("TOOL: WRONG" and `usage` on standard error, status 1), --help (`usage`
// on standard output) or --version ("TOOL VERSION"), both status 0 once
// written (finishRun). False when there is work: `wrong` is empty and
// neither was asked. `language` is the one finishRun's message speaks.
bool answerCommandLine(const std::string& wrong, const HelpOrVersion& asked, const char* tool,
                       const char* usage, Language language, int& status);
