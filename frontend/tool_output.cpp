#include "frontend/tool_output.h"

#include <cstdio>

#include "catalog/catalog.h"
#include "catalog/system_words.h"
#include "platform/console.h"

namespace {

// A flush that fails leaves standard output's error flag set, which
// finishRun reports as the run ends.
void flushStandardOutput() { static_cast<void>(std::fflush(stdout)); }

// A message that cannot be written has nowhere left to be told, so the
// result of the write is not looked at.
void toStandardError(const std::string& text) { static_cast<void>(writeText(stderr, text)); }

}  // namespace

void writeError(const std::string& text) {
  flushStandardOutput();
  toStandardError(text);
}

void writeErrorBytes(const std::string& bytes) {
  flushStandardOutput();
  static_cast<void>(writeBytes(stderr, bytes.data(), bytes.size()));  // as toStandardError's
}

int finishRun(const char* tool, int status, Language language) {
  std::string reason;
  if (finishStandardOutput(reason)) return status;
  // Standard output was flushed just now: the message goes straight out.
  toStandardError(std::string(tool) + ": " +
                  fillIn(translate(language, "cannot write standard output: {0}"),
                         {reasonIn(language, reason)}) +
                  "\n");
  return 1;
}
