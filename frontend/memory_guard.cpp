/*
 * Builds the out-of-memory message around the path in the watch, whose `writing` flag picks the
 * wording, and gives back exit status 1.
 */
#include "frontend/memory_guard.h"

#include "catalog/catalog.h"
#include "frontend/tool_output.h"

int outOfMemory(const char* tool, Language language, const MemoryWatch& watch) {
  const char* form = watch.writing ? translate(language, "cannot write {0}: {1}")
                                   : translate(language, "cannot read {0}: {1}");
  writeError(std::string(tool) + ": " +
             fillIn(form, {watch.path, translate(language, "not enough memory")}) + "\n");
  return 1;
}
