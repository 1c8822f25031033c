// Where a cut's messages and files go: d88cut's console and current folder,
// or memory (the web page). The cut flow writes through this alone, so that
// every front end prints and writes exactly what d88cut does.
#pragma once

#include <cstddef>
#include <string>

class CutOutput {
 public:
  CutOutput() = default;
  virtual ~CutOutput() = default;
  CutOutput(const CutOutput&) = delete;
  CutOutput& operator=(const CutOutput&) = delete;

  // d88cut's standard output bytes: recognition messages and cut lines.
  virtual void out(const std::string& text) = 0;
  // Its standard error bytes: warnings and errors.
  virtual void err(const std::string& text) = 0;
  // Writes a whole file under `name`, replacing one of that name whole or not
  // at all; false with the system's reason when it cannot.
  virtual bool writeFile(const std::string& name, const unsigned char* data, std::size_t length,
                         std::string& reason) = 0;
};
