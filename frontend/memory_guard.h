// A run whose memory runs out ends with an error, not an abort.
//
// The standard library says so by throwing std::bad_alloc, whatever asked
// for the memory. The tool's main runs its work through guardMemory, which
// catches it once the objects of the run are destroyed on the way out (a
// temporary file among them, which removes itself), and ends the run with
// "TOOL: cannot read PATH: not enough memory" or "TOOL: cannot write OUT:
// not enough memory", status 1.
#pragma once

#include <new>
#include <string>

#include "catalog/language.h"

// Where a run stands, for the error it ends with when memory runs out: the
// file it is reading, or OUT once it is writing it; the path as shown.
struct MemoryWatch {
  std::string path;
  bool writing = false;
};

// Says that memory ran out, as the watch stands; returns 1.
int outOfMemory(const char* tool, Language language, const MemoryWatch& watch);

// The status of `run()`, or outOfMemory's when it runs out of memory.
template <typename Run>
int guardMemory(const char* tool, Language language, MemoryWatch& watch, Run run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    return outOfMemory(tool, language, watch);
  }
}
