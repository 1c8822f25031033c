#include "platform/console.h"

#include <cerrno>

#include "platform/system_reason.h"

namespace {

int firstStandardOutputError = 0;

}  // namespace

bool writeBytes(std::FILE* stream, const char* data, std::size_t length) {
  errno = 0;
  if (std::fwrite(data, 1, length, stream) == length) return true;
  if (stream == stdout && firstStandardOutputError == 0)
    firstStandardOutputError = errno != 0 ? errno : EIO;
  return false;
}

bool finishStandardOutput(std::string& reason) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int flushError = errno;
  if (flushed && std::ferror(stdout) == 0) return true;
  reason = systemReason(firstStandardOutputError != 0 ? firstStandardOutputError : flushError);
  return false;
}

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/wide_text.h"

namespace {

// The console behind `stream`, or nullptr when it goes to a file or a pipe.
HANDLE consoleOf(std::FILE* stream) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) == 0) return nullptr;
  return handle;
}

// Writes `wide` to the console, a piece at a time; how many units went out.
std::size_t writeConsole(HANDLE console, const std::wstring& wide) {
  constexpr std::size_t MAX_PIECE = 16384;
  std::size_t done = 0;
  while (done < wide.size()) {
    std::size_t piece = std::min(wide.size() - done, MAX_PIECE);
    // A character beyond U+FFFF is two units, which go out together.
    if (piece == MAX_PIECE && IS_HIGH_SURROGATE(wide[done + piece - 1])) --piece;
    DWORD written = 0;
    const auto length = static_cast<DWORD>(piece);
    if (WriteConsoleW(console, wide.data() + done, length, &written, nullptr) == 0) break;
    if (written == 0) break;
    done += written;
  }
  return done;
}

}  // namespace

void useBinaryStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool writeText(std::FILE* stream, const std::string& text) {
  const HANDLE console = consoleOf(stream);
  if (console == nullptr) return writeBytes(stream, text.data(), text.size());
  // What the stream still holds goes first, to keep the order.
  std::fflush(stream);
  const std::wstring wide = wideFromUtf8(text);
  const std::size_t done = writeConsole(console, wide);
  if (done == wide.size()) return true;
  // The rest goes as bytes, so that a failure shows on the stream as any
  // other write's does.
  const std::string rest = utf8FromWide(wide.c_str() + done);
  return writeBytes(stream, rest.data(), rest.size());
}

#else

void useBinaryStandardStreams() {}

bool writeText(std::FILE* stream, const std::string& text) {
  return writeBytes(stream, text.data(), text.size());
}

#endif
