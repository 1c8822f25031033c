// How the tools' text reaches their standard streams.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// On Windows, standard output and error become binary streams, so that a
// line ends in LF alone and each tool writes the bytes it writes elsewhere.
// Nothing to do on other systems.
void useBinaryStandardStreams();

// Writes UTF-8 `text` to `stream`. A Windows console gets it as UTF-16, so
// that a path shows as typed whatever the console's code page; a file, a
// pipe and every other system get the UTF-8 bytes. False when not all of it
// was written.
bool writeText(std::FILE* stream, const std::string& text);

// Writes `length` bytes as they are, with no console conversion (d88cut's
// Shift_JIS). False when not all of them were written.
bool writeBytes(std::FILE* stream, const char* data, std::size_t length);

// Flushes standard output. False, with the system's reason, when the flush
// or any write to it before failed: the reason of the first failure, which
// tells why best. One the stream met while it emptied its buffer on its own
// leaves only its error flag, and the flush's reason then.
bool finishStandardOutput(std::string& reason);
