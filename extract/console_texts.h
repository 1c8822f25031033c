// Every text d88cut writes to the console. The Japanese ones are Shift_JIS
// (code page 932) bytes; the comment beside each shows it as it reads.
#pragma once

// "Usage: %s [d88file]\n", with the program name as invoked.
inline constexpr const char* USAGE_TEXT = "Usage: %s [d88file]\n";

// d88cut --help.
inline constexpr const char* HELP_TEXT =
    "Usage: d88cut FILE\n"
    "       d88cut --help | --version\n"
    "Cuts the data files of Disk A, Disk B, Disk C and Utility Vol.1 out of the\n"
    "D88 file FILE into the current folder: DRIVER and MUS100 ... MUS105 from\n"
    "Disk A, MUS200 ... MUS211 from Disk B, MUS300 from Disk C, MUS400 and\n"
    "MUS401 from Utility Vol.1. Prints which disk it recognised (in Shift_JIS)\n"
    "and a line before each file it writes; other images are passed over. A\n"
    "file named --help is given as ./--help.\n"
    "\n"
    "  --help     show this help\n"
    "  --version  show the version\n"
    "\n"
    "Status 0 when every file of every recognised disk was cut whole from\n"
    "sectors read normally; 1 when a file was not cut, damaged, cut from\n"
    "sectors the dump could not read or not written (a warning or an error\n"
    "says which), or for a wrong argument list or a file that cannot be opened.\n";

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

// A file of a recognised disk whose first sector cannot be read: no file.
inline constexpr const char* NOT_CUT_TEXT = "warning: %s: its first sector is missing, not cut\n";

// A file cut from sectors the dumping drive could not read, with the words
// of d88info's file line (readErrorWords): "read error in 1 of 1 sector",
// "read errors in 2 of 5 sectors".
inline constexpr const char* READ_ERRORS_TEXT = "warning: %s: %s, written as the dump holds it\n";

// An output file that could not be written, with the system's reason.
inline constexpr const char* WRITE_FAILED_TEXT = "error: cannot write %s: %s\n";
