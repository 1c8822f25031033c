// A cut's output kept in memory: what d88cut would print on its two streams
// and the files it would leave in an empty folder.
#pragma once

#include <string>
#include <vector>

#include "extract/cut_output.h"

struct MemoryFile {
  std::string name;
  std::vector<unsigned char> bytes;
};

class MemoryOutput : public CutOutput {
 public:
  void out(const std::string& text) override { out_ += text; }
  void err(const std::string& text) override { err_ += text; }
  // A later file of the same name replaces the earlier one in its place, as
  // a rename onto it does in a folder.
  bool writeFile(const std::string& name, const unsigned char* data, std::size_t length,
                 std::string& reason) override;

  const std::string& standardOutput() const { return out_; }
  const std::string& standardError() const { return err_; }
  const std::vector<MemoryFile>& files() const { return files_; }

 private:
  std::string out_;
  std::string err_;
  std::vector<MemoryFile> files_;  // in the order their names first appeared
};
