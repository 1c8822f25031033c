/*
 * Splits the process's command line into words and drops the first, the program's name.
 */
#include "platform/command_line.h"

#ifdef _WIN32

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "platform/wide_text.h"

std::vector<std::string> commandLineWords(int, char**) {
  std::vector<std::string> words;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // A command line that cannot be split gives an empty list, as a start without words does.
  if (wide == nullptr) return words;
  for (int i = 1; i < count; ++i) words.push_back(utf8FromWide(wide[i]));
  LocalFree(wide);
  return words;
}

#else

std::vector<std::string> commandLineWords(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

#endif
