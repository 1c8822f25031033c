#include "platform/console.h"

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

}  // namespace

void useBinaryStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool writeText(std::FILE* stream, const std::string& text) {
  const HANDLE console = consoleOf(stream);
  if (console == nullptr) return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // What the stream still holds goes first, to keep the order.
  std::fflush(stream);
  const std::wstring wide = wideFromUtf8(text);
  DWORD written = 0;
  for (std::size_t done = 0; done < wide.size(); done += written) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 16384));
    if (WriteConsoleW(console, wide.data() + done, piece, &written, nullptr) == 0 || written == 0)
      return false;
  }
  return true;
}

#else

void useBinaryStandardStreams() {}

bool writeText(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

#endif
