// Every text d88cut writes to the console. The Japanese ones are Shift_JIS
// (code page 932) bytes; the comment beside each shows it as it reads.
#pragma once

// "Usage: %s [d88file]\n", with the program name as invoked.
inline constexpr const char* USAGE_TEXT = "Usage: %s [d88file]\n";

// "ファイルをオープンできません.\n" (cannot open the file)
inline constexpr const char* OPEN_FAILED_TEXT =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x83\x49\x81\x5B\x83\x76\x83\x93"
    "\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1"
    ".\n";

// "%s を認識しました.\n" (%s recognised), with the disk's display name.
inline constexpr const char* RECOGNISED_TEXT =
    "%s \x82\xF0\x94\x46\x8E\xAF\x82\xB5\x82\xDC\x82\xB5\x82\xBD"
    ".\n";

// "cutting ... %s\n", with the output file's name, before it is written.
inline constexpr const char* CUTTING_TEXT = "cutting ... %s\n";

// A cut whose run of sectors stopped early; the file is still written.
inline constexpr const char* DAMAGED_CUT_TEXT =
    "warning: %s: only %d of %d bytes could be read, the rest is zero-filled\n";

// An output file that could not be written, with the system's reason.
inline constexpr const char* WRITE_FAILED_TEXT = "error: cannot write %s: %s\n";
