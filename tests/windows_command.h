// The command line of a program to start, for the wine check's small Windows
// programs: the words as the C run-time library will split them again.
#pragma once

#include <string>

namespace d88test {

inline std::wstring quotedWord(const std::wstring& word) {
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

// words[first] ... words[count - 1], each quoted, with a space between.
inline std::wstring commandOf(wchar_t** words, int first, int count) {
  std::wstring command;
  for (int i = first; i < count; ++i) command += (i > first ? L" " : L"") + quotedWord(words[i]);
  return command;
}

}  // namespace d88test
