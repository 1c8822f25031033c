// d88cut's own CutOutput: the console's standard streams and files in the
// current folder.
#pragma once

#include "extract/cut_output.h"

class ConsoleOutput : public CutOutput {
 public:
  void out(const std::string& text) override;
  // After what standard output holds (writeErrorBytes).
  void err(const std::string& text) override;
  // Through a temporary file beside `name`, renamed onto it once complete.
  bool writeFile(const std::string& name, const unsigned char* data, std::size_t length,
                 std::string& reason) override;
};
