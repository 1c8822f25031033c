#include "extract/console_output.h"

#include <cstdio>

#include "extract/output_file.h"
#include "platform/console.h"

void ConsoleOutput::out(const std::string& text) { writeBytes(stdout, text.data(), text.size()); }

void ConsoleOutput::err(const std::string& text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

bool ConsoleOutput::writeFile(const std::string& name, const unsigned char* data,
                              std::size_t length, std::string& reason) {
  return replaceFile(name, data, length, reason);
}
