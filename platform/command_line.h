// The words a tool was started with.
#pragma once

#include <string>
#include <vector>

// Every word after the program's name, in UTF-8. On Windows they come from
// the UTF-16 command line, so that a file name with any character arrives
// whole (argv holds them in the ANSI code page, which knows only some);
// elsewhere they are argv's bytes.
std::vector<std::string> commandLineWords(int argc, char** argv);
