#include "extract/console_output.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/replacing_file.h"

void ConsoleOutput::out(const std::string& text) { writeBytes(stdout, text.data(), text.size()); }

void ConsoleOutput::err(const std::string& text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

bool ConsoleOutput::writeFile(const std::string& name, const unsigned char* data,
                              std::size_t length, std::string& reason) {
  return replaceFile(name, data, length, reason);
}
