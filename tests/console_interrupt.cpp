// console_interrupt FOLDER PROGRAM [ARG...]: a Windows program for the wine
// check. Runs PROGRAM on this console, waits until a temporary file of the
// tools (*.d88cut-*.tmp) appears in FOLDER, holds the tool's main thread
// there, so that the interrupt finds it in the middle of writing, and sends
// Ctrl+C to the console. Exit status 0 when the tool then ended as Ctrl+C
// ends a process, 2 when no temporary file appeared, 3 when the console would
// not send the event, 4 when the tool did not end or ended otherwise.
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "windows_command.h"

namespace {

BOOL WINAPI stayAlive(DWORD) { return TRUE; }

bool temporaryFileIn(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*.d88cut-*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

int finish(int status, const char* what, DWORD code) {
  std::printf("%s, exit code 0x%08lX\n", what, static_cast<unsigned long>(code));
  return status;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr || count < 3) {
    std::fputs("usage: console_interrupt FOLDER PROGRAM [ARG...]\n", stderr);
    return 1;
  }
  std::wstring command = d88test::commandOf(words, 2, count);
  SetConsoleCtrlHandler(stayAlive, TRUE);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION tool = {};
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &tool) == 0)
    return finish(1, "cannot start the tool", GetLastError());

  const DWORD start = GetTickCount();
  while (!temporaryFileIn(words[1])) {
    if (WaitForSingleObject(tool.hProcess, 1) == WAIT_OBJECT_0 || GetTickCount() - start > 30000) {
      DWORD code = 0;
      GetExitCodeProcess(tool.hProcess, &code);
      return finish(2, "no temporary file appeared", code);
    }
  }
  SuspendThread(tool.hThread);
  if (GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) == 0) {
    const DWORD error = GetLastError();
    ResumeThread(tool.hThread);
    WaitForSingleObject(tool.hProcess, 30000);
    return finish(3, "the console sent no Ctrl+C", error);
  }
  // The handler waits while the held thread is creating or renaming the
  // file, and wine runs it only once the thread goes on: let the thread go
  // on if the handler has not ended the process by then.
  if (WaitForSingleObject(tool.hProcess, 1000) != WAIT_OBJECT_0) ResumeThread(tool.hThread);
  if (WaitForSingleObject(tool.hProcess, 30000) != WAIT_OBJECT_0)
    return finish(4, "the tool did not end", STILL_ACTIVE);
  DWORD code = 0;
  GetExitCodeProcess(tool.hProcess, &code);
  return finish(code == STATUS_CONTROL_C_EXIT ? 0 : 4, "interrupted", code);
}
