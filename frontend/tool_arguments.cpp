/*
 * Turns the command line into words, sorts them into options and operands, and answers the cases
 * that end a run early. readOptions tries each word as help or version, then as one of the tool's
 * own options, then as an operand. Its message in `wrong` and the flags in `asked` are what
 * answerCommandLine takes to decide whether the tool goes on.
 */
#include "frontend/tool_arguments.h"

#include "catalog/catalog.h"
#include "frontend/tool_output.h"
#include "platform/command_line.h"
#include "platform/console.h"

namespace {

// Wrong means the word is a known option but misused, with the message already in `wrong`.
enum class Taken { No, Yes, Wrong };

// Takes `words[at]` when it is one of `options`, and the word after it when
// the option has a value, moving `at` past it.
Taken takeOption(const std::vector<std::string>& words, std::size_t& at, const ToolOptions& options,
                 std::string& wrong) {
  const std::string& word = words[at];
  for (const ToolOptions::Flag& flag : options.flags)
    if (word == flag.word) {
      *flag.given = true;
      return Taken::Yes;
    }
  for (const ToolOptions::Valued& valued : options.valued) {
    if (word != valued.word) continue;
    // A non-null pointer marks the option as given before, so callers must start each value at
    // null.
    if (*valued.value != nullptr) {
      wrong = valued.givenTwice;
      return Taken::Wrong;
    }
    // The next word is taken as the value whatever it looks like, even "--help". What is stored is
    // a pointer into `words`, so the vector must outlive the options and stay unchanged.
    if (at + 1 == words.size()) {
      wrong = valued.valueMissing;
      return Taken::Wrong;
    }
    *valued.value = &words[++at];
    return Taken::Yes;
  }
  return Taken::No;
}

}  // namespace

std::vector<std::string> toolArguments(int argc, char** argv) {
  // Comes first so that the streams are switched before the tool prints anything.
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

bool readOptions(const std::vector<std::string>& words, const ToolOptions& options,
                 Language language, HelpOrVersion& asked, std::vector<std::string>& operands,
                 std::string& wrong) {
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string& word = words[at];
    if (word == "--") {
      // "--" itself is dropped and all words after it become operands unexamined, so "-- --help"
      // yields the operand "--help".
      operands.insert(operands.end(), words.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      words.end());
      return true;
    }
    if (takeHelpOrVersion(word, asked)) continue;
    const Taken taken = takeOption(words, at, options, wrong);
    if (taken == Taken::Wrong) return false;
    if (taken == Taken::Yes) continue;
    // A lone "-" has size 1 and passes as an operand, as does an empty word.
    if (word.size() > 1 && word[0] == '-') {
      wrong = fillIn(translate(language, "unknown option {0}"), {word});
      return false;
    }
    operands.push_back(word);
  }
  return true;
}

bool answerCommandLine(const std::string& wrong, const HelpOrVersion& asked, const char* tool,
                       const char* usage, Language language, int& status) {
  // A wrong command line outranks a request for help, and help outranks the version.
  if (!wrong.empty()) {
    writeError(std::string(tool) + ": " + wrong + "\n" + usage);
    status = 1;
  } else if (asked.help) {
    // What cannot be written is told by finishRun.
    static_cast<void>(writeText(stdout, usage));
    status = finishRun(tool, 0, language);
  } else if (asked.version) {
    static_cast<void>(writeText(stdout, std::string(tool) + " " + D88CUT_VERSION + "\n"));
    status = finishRun(tool, 0, language);
  } else {
    // `status` is left untouched here: false tells the caller to carry on with its work.
    return false;
  }
  return true;
}
