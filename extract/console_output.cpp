#include "extract/console_output.h"

#include <cstdio>

#include "frontend/tool_output.h"
#include "platform/console.h"
#include "platform/replacing_file.h"

void ConsoleOutput::out(const std::string& text) {
  // A failed write is kept by the console and reported when the run ends
  // (finishRun).
  static_cast<void>(writeBytes(stdout, text.data(), text.size()));
}

void ConsoleOutput::err(const std::string& text) { writeErrorBytes(text); }

bool ConsoleOutput::writeFile(const std::string& name, const unsigned char* data,
                              std::size_t length, std::string& reason) {
  return replaceFile(name, data, length, reason);
}
