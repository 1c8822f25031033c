// d88cut: cuts the data files of four known disks out of a D88 file.
//
// Visits every image of the file, recognises Disk A, Disk B, Disk C and
// Utility Vol.1 by one identification byte, and writes each recognised
// disk's files into the current directory.
#include <cstdio>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "extract/console_output.h"
#include "extract/console_texts.h"
#include "extract/image_loop.h"
#include "extract/staging_buffer.h"
#include "frontend/standard_output.h"
#include "frontend/tool_arguments.h"

namespace {

D88Reader reader;

// Receives every sector d88cut reads; all zero at start, never cleared.
unsigned char stagingBuffer[STAGING_BUFFER_SIZE];

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words = toolArguments(argc, argv);
  // Only as the one argument is a word an option: any other argument list is
  // read as it always was, so a file named --help is reached as ./--help.
  HelpOrVersion asked;
  if (words.size() == 1) takeHelpOrVersion(words[0], asked);
  int status = 0;
  if (answerCommandLine("", asked, "d88cut", HELP_TEXT, status)) return status;
  if (words.size() != 1) {
    std::fprintf(stderr, USAGE_TEXT, argc > 0 && argv[0] != nullptr ? argv[0] : "d88cut");
    return 1;
  }
  if (!reader.open(words[0].c_str())) {
    std::fputs(OPEN_FAILED_TEXT, stderr);
    return 1;
  }
  ConsoleOutput output;
  return finishRun("d88cut", cutAllImages(reader, output, stagingBuffer));
}
