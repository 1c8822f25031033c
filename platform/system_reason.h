// The words the system gives for why an operation on a file failed.
#pragma once

#include <string>

// The text for an errno value; 0, which some C libraries leave behind a
// failure, reads as an input/output error rather than as success.
std::string systemReason(int error);
