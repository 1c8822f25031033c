// d88info: tells what each image of a D88 file holds and why d88cut does or
// does not recognise it. Reads the file exactly as d88cut does.
#include <cstdio>
#include <cstring>
#include <string>

#include "d88/d88_reader.h"
#include "info/image_report.h"

namespace {

constexpr const char* USAGE =
    "Usage: d88info [--tracks] [--map] FILE\n"
    "Shows each image of a D88 file: its header, whether d88cut recognises it\n"
    "and why not, and which tracks it holds. For a recognised disk, a line per\n"
    "file tells what d88cut would cut:\n"
    "  file MUS206: track 41 R 4, 1280 bytes: damaged, 512 of 1280 bytes readable\n"
    "(or complete, or not cut, first sector missing).\n"
    "\n"
    "  --tracks  also list the C/H/R/N of every sector record of each track\n"
    "  --map     also draw each image's sectors, R 1-16, a row per cylinder,\n"
    "            head 0 then head 1. Key: * identification sector, a, b, ...\n"
    "            the files in cut order, ! a file stops, . sector,\n"
    "            s short sector, - no sector\n"
    "  --help    show this help\n";

struct Arguments {
  bool help = false;
  ReportOptions report;
  const char* file = nullptr;
};

bool parseArguments(int argc, char** argv, Arguments& args) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (options && std::strcmp(word, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(word, "--help") == 0) {
      args.help = true;
    } else if (options && std::strcmp(word, "--tracks") == 0) {
      args.report.listTracks = true;
    } else if (options && std::strcmp(word, "--map") == 0) {
      args.report.drawMap = true;
    } else if ((options && word[0] == '-' && word[1] != '\0') || args.file != nullptr) {
      return false;  // an unknown option, or a second file
    } else {
      args.file = word;
    }
  }
  return args.help || args.file != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parseArguments(argc, argv, args)) {
    std::fputs(USAGE, stderr);
    return 1;
  }
  if (args.help) {
    std::fputs(USAGE, stdout);
    return 0;
  }

  D88Reader reader;
  if (!reader.open(args.file)) {
    std::fprintf(stderr, "d88info: cannot open %s: %s\n", args.file,
                 reader.openError().message().c_str());
    return 1;
  }
  if (reader.imageCount() == 0) std::fputs("no images\n", stdout);
  for (int i = 0; i < reader.imageCount(); ++i)
    std::fputs(reportImage(reader, i, args.report).c_str(), stdout);
  return 0;
}
