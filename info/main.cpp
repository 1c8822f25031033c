// d88info: tells what each image of a D88 file holds and why d88cut does or
// does not recognise it. Reads the file exactly as d88cut does.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "report/brief_text.h"
#include "report/build_report.h"
#include "report/json_report.h"
#include "report/text_report.h"

namespace {

constexpr const char* USAGE =
    "Usage: d88info [--tracks] [--map] FILE...\n"
    "       d88info --brief FILE...\n"
    "       d88info --json [--tracks] [--map] FILE...\n"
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
    "  --json    one line of JSON per file, for scripts: every image's header,\n"
    "            recognition, files and brief verdict (and its tracks and map\n"
    "            with --tracks and --map); see d88info(1)\n"
    "  --help    show this help\n"
    "  --version show the version\n";

struct Arguments {
  bool help = false;
  bool version = false;
  bool brief = false;
  bool json = false;
  ReportScope report;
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
      args.report.tracks = true;
    } else if (options && std::strcmp(word, "--map") == 0) {
      args.report.map = true;
    } else if (options && std::strcmp(word, "--brief") == 0) {
      args.brief = true;
    } else if (options && std::strcmp(word, "--json") == 0) {
      args.json = true;
    } else if (options && word[0] == '-' && word[1] != '\0') {
      return false;  // an unknown option
    } else {
      args.files.push_back(word);
    }
  }
  if (args.brief && (args.report.tracks || args.report.map || args.json)) return false;
  return args.help || args.version || !args.files.empty();
}

// The report of one opened file: the full one, with --brief a line per
// image, each starting with the file's path, or with --json one line.
std::string fileReport(const FileReport& report, const char* path, const Arguments& args) {
  if (args.json) return jsonReport(path, report, args.report);
  if (!args.brief) return textReport(report, args.report);
  const std::string prefix = std::string(path) + ": ";
  if (report.images.empty() && report.unreadableImage < 0) return prefix + "no images\n";
  std::string lines;
  for (const ImageReport& image : report.images)
    lines += prefix + "image " + std::to_string(image.index) + ": " + briefVerdict(image) + "\n";
  return lines;
}

// "d88info: MESSAGE" on standard error, after what was printed before it.
void complain(const std::string& message) {
  std::fflush(stdout);  // keeps the error in its place on a terminal
  std::fprintf(stderr, "d88info: %s\n", message.c_str());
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

  const bool headed = !args.brief && !args.json && args.files.size() > 1;
  bool anyReported = false;
  int status = 0;
  for (const char* path : args.files) {
    D88Reader reader;
    if (!reader.open(path)) {
      const std::string message =
          std::string("cannot open ") + path + ": " + reader.openError().message();
      if (args.json) {
        const std::string line = jsonError(path, message);
        std::fwrite(line.data(), 1, line.size(), stdout);
      }
      complain(message);
      status = 1;
      continue;
    }
    const FileReport report = reportFile(reader, args.report);
    std::string text =
        report.unreadableImage >= 0 && args.json
            ? jsonError(path, std::string("cannot read image ") +
                                  std::to_string(report.unreadableImage) + " of " + path)
            : fileReport(report, path, args);
    if (headed) {
      std::string header = anyReported ? "\n" : "";
      header.append(path).append(":\n");
      text.insert(0, header);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    anyReported = true;
    if (report.unreadableImage >= 0) {
      complain("cannot read image " + std::to_string(report.unreadableImage) + " of " + path);
      status = 1;
    }
  }
  return status;
}
