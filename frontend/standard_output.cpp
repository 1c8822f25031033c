#include "frontend/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/console.h"

int finishRun(const char* tool, int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int flushError = errno;
  if (flushed && std::ferror(stdout) == 0) return status;
  // The first failure tells why best; one the stream met while it emptied
  // its buffer on its own leaves only its error flag.
  int error = standardOutputError();
  if (error == 0) error = flushError != 0 ? flushError : EIO;
  writeText(stderr, std::string(tool) + ": cannot write standard output: " +
                        std::generic_category().message(error) + "\n");
  return 1;
}
