#include "frontend/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/console.h"

int finishRun(const char* tool, int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && std::ferror(stdout) == 0) return status;
  // A write that failed earlier, while the stream emptied its buffer, leaves
  // only the stream's error flag and no reason.
  writeText(stderr, std::string(tool) + ": cannot write standard output: " +
                        std::generic_category().message(error != 0 ? error : EIO) + "\n");
  return 1;
}
