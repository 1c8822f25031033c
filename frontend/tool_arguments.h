// What every tool does with its command line first: reads it, in UTF-8 on
// every platform, and answers --help and --version the one way they all do.
#pragma once

#include <string>
#include <vector>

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

// Answers a command line that asks for no work: one with something `wrong`
// ("TOOL: WRONG" and `usage` on standard error, status 1), --help (`usage`
// on standard output) or --version ("TOOL VERSION"), both status 0 once
// written (finishRun). False when there is work: `wrong` is empty and
// neither was asked.
bool answerCommandLine(const std::string& wrong, const HelpOrVersion& asked, const char* tool,
                       const char* usage, int& status);
