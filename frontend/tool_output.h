// What a tool writes beyond its report: its messages on standard error, and
// the end of its run, which holds the report to having been written.
#pragma once

#include <string>

#include "catalog/language.h"

// Writes a message to standard error once standard output is flushed, so
// that on a terminal and in a log of both streams it stands after what was
// printed before it. `text` is UTF-8, shown as typed on a Windows console.
void writeError(const std::string& text);

// The same for bytes written as they are, never converted for a console:
// d88cut's Shift_JIS.
void writeErrorBytes(const std::string& bytes);

// Flushes standard output. When any of what the tool printed there could not
// be written (a full disk, a closed pipe), says so on standard error,
// "TOOL: cannot write standard output: REASON" in `language`, and returns 1;
// otherwise returns `status`. Each tool ends through it, early ends included.
int finishRun(const char* tool, int status, Language language);
