#include "frontend/tool_arguments.h"

#include <cstdio>

#include "frontend/standard_output.h"
#include "platform/command_line.h"
#include "platform/console.h"

std::vector<std::string> toolArguments(int argc, char** argv) {
  useBinaryStandardStreams();
  return commandLineWords(argc, argv);
}

bool takeHelpOrVersion(const std::string& word, HelpOrVersion& asked) {
  if (word == "--help") {
    asked.help = true;
  } else if (word == "--version") {
    asked.version = true;
  } else {
    return false;
  }
  return true;
}

bool answerCommandLine(const std::string& wrong, const HelpOrVersion& asked, const char* tool,
                       const char* usage, int& status) {
  if (!wrong.empty()) {
    writeText(stderr, std::string(tool) + ": " + wrong + "\n");
    std::fputs(usage, stderr);
    status = 1;
  } else if (asked.help) {
    std::fputs(usage, stdout);
    status = finishRun(tool, 0);
  } else if (asked.version) {
    std::printf("%s %s\n", tool, D88CUT_VERSION);
    status = finishRun(tool, 0);
  } else {
    return false;
  }
  return true;
}
