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

namespace {

// One argument as the C run-time library splits a command line.
std::wstring quoted(const std::wstring& word) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace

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
  std::wstring command;
  for (int i = 2; i < count; ++i) command += (i > 2 ? L" " : L"") + quoted(words[i]);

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
