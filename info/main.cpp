// d88info: tells what each image of a D88 file holds and why d88cut does or
// does not recognise it. Reads the file exactly as d88cut does.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "info/brief_report.h"
#include "info/image_report.h"

namespace {

constexpr const char* USAGE =
    "Usage: d88info [--tracks] [--map] FILE...\n"
    "       d88info --brief FILE...\n"
    "       d88info --help | --version\n"
    "Shows each image of a D88 file: its header, whether d88cut recognises it\n"
    "and why not, and which tracks it holds. For a recognised disk, a line per\n"
    "file tells what d88cut would cut:\n"
    "  file MUS206: track 41 R 4, 1280 bytes: damaged, 512 of 1280 bytes readable\n"
    "(or complete, or not cut, first sector missing), followed by\n"
    "\"; read error in 1 of 5 sectors\" when the dump recorded that the drive could\n"
    "not read some of them. With several files, each report starts with a line\n"
    "holding the file's path and a colon.\n"
    "\n"
    "  --tracks  also list the C/H/R/N of every sector record of each track,\n"
    "            tagged [st=B0,del,fm,size=100] where something is unusual\n"
    "  --map     also draw each image's sectors, R 1-16, a row per cylinder,\n"
    "            head 0 then head 1. Key: * identification sector, a, b, ...\n"
    "            the files in cut order (capital: a read error), ! a file\n"
    "            stops, . sector, s short sector, x sector with a read error,\n"
    "            - no sector\n"
    "  --brief   one line per image, starting with the file's path:\n"
    "              disks/a.d88: image 0: Disk A: 5 of 7 files complete, 1 damaged\n"
    "  --help    show this help\n"
    "  --version show the version\n";

struct Arguments {
  bool help = false;
  bool version = false;
  bool brief = false;
  ReportOptions report;
  std::vector<const char*> files;
};

bool parseArguments(int argc, char** argv, Arguments& args) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (options && std::strcmp(word, "--") == 0) {
      options = false;
    } else if (options && std::strcmp(word, "--help") == 0) {
      args.help = true;
    } else if (options && std::strcmp(word, "--version") == 0) {
      args.version = true;
    } else if (options && std::strcmp(word, "--tracks") == 0) {
      args.report.listTracks = true;
    } else if (options && std::strcmp(word, "--map") == 0) {
      args.report.drawMap = true;
    } else if (options && std::strcmp(word, "--brief") == 0) {
      args.brief = true;
    } else if (options && word[0] == '-' && word[1] != '\0') {
      return false;  // an unknown option
    } else {
      args.files.push_back(word);
    }
  }
  if (args.brief && (args.report.listTracks || args.report.drawMap)) return false;
  return args.help || args.version || !args.files.empty();
}

// The report of one opened file: the full one, or with --brief a line per
// image, each starting with the file's path.
std::string fileReport(D88Reader& reader, const char* path, const Arguments& args) {
  const std::string prefix = args.brief ? std::string(path) + ": " : "";
  if (reader.imageCount() == 0) return prefix + "no images\n";
  std::string report;
  for (int i = 0; i < reader.imageCount(); ++i)
    report += prefix + (args.brief ? briefImage(reader, i) : reportImage(reader, i, args.report));
  return report;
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
  if (args.version) {
    std::fputs("d88info " D88CUT_VERSION "\n", stdout);
    return 0;
  }

  const bool headed = !args.brief && args.files.size() > 1;
  bool anyReported = false;
  int status = 0;
  for (const char* path : args.files) {
    D88Reader reader;
    if (!reader.open(path)) {
      std::fflush(stdout);  // keeps the error in its place on a terminal
      std::fprintf(stderr, "d88info: cannot open %s: %s\n", path,
                   reader.openError().message().c_str());
      status = 1;
      continue;
    }
    std::string report = fileReport(reader, path, args);
    if (headed) {
      std::string header = anyReported ? "\n" : "";
      header.append(path).append(":\n");
      report.insert(0, header);
    }
    std::fwrite(report.data(), 1, report.size(), stdout);
    anyReported = true;
  }
  return status;
}
