#include "frontend/tool_output.h"

#include <cerrno>
#include <cstdio>

#include "catalog/catalog.h"
#include "catalog/system_words.h"
#include "platform/console.h"
#include "platform/system_reason.h"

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
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int flushError = errno;
  if (flushed && std::ferror(stdout) == 0) return status;
  // The first failure tells why best; one the stream met while it emptied
  // its buffer on its own leaves only its error flag.
  const int error = standardOutputError();
  // Standard output was flushed just now: the message goes straight out.
  toStandardError(std::string(tool) + ": " +
                  fillIn(translate(language, "cannot write standard output: {0}"),
                         {reasonIn(language, systemReason(error != 0 ? error : flushError))}) +
                  "\n");
  return 1;
}
