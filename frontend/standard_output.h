// The end of every tool's run: a report is only given once it is written.
#pragma once

// Flushes standard output. When any of what the tool printed there could not
// be written (a full disk, a closed pipe), says so on standard error,
// "TOOL: cannot write standard output: REASON", and returns 1; otherwise
// returns `status`. Each tool ends through it, early ends included.
int finishRun(const char* tool, int status);
