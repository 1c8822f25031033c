/*
 * Converts text between UTF-8 and UTF-16 in two passes: the first call only measures, the second
 * fills a string of exactly that length.
 */
#include "platform/wide_text.h"

#ifdef _WIN32

#include <windows.h>

#include <cwchar>

std::wstring wideFromUtf8(const std::string& text) {
  // The Windows call fails on a length of 0, so empty text returns early.
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string utf8FromWide(const wchar_t* text) {
  const int size = static_cast<int>(std::wcslen(text));
  if (size == 0) return std::string();
  // The length is passed explicitly, so no closing null is counted or written.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

#endif
