// output_to_file FILE PROGRAM [ARG...]: a Windows program for the wine
// check. Runs PROGRAM with its standard output on FILE, opened for appending
// as cmd's `>>` opens it, so that the tool's standard output is a file handle
// of Windows' own; wine gives an inherited Unix file none of its identity.
// Exit status: PROGRAM's, or 98 when FILE or PROGRAM cannot be opened.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "windows_command.h"

int main() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr || count < 3) {
    std::fputs("usage: output_to_file FILE PROGRAM [ARG...]\n", stderr);
    return 98;
  }
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE file = CreateFileW(words[1], FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  &inherited, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 98;
  std::wstring command = d88test::commandOf(words, 2, count);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = file;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return 98;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 98;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}
