// Puts a fuzzer's input where D88Reader can open it: one file per process,
// rewritten for every input, in a scratch directory of that process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The process's scratch directory, made on first use.
const std::string& scratchDirectory();

// Writes the input to a file in the scratch directory and returns its path.
std::string writeInput(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
