// d88info: tells what each image of a D88 file holds and why d88cut does or
// does not recognise it. Reads the file exactly as d88cut does.
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "d88/d88_reader.h"
#include "frontend/standard_output.h"
#include "frontend/tool_arguments.h"
#include "frontend/tool_language.h"
#include "platform/console.h"
#include "report/brief_text.h"
#include "report/build_report.h"
#include "report/json_report.h"
#include "report/text_report.h"
#include "report/text_words.h"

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
  HelpOrVersion asked;
  bool brief = false;
  bool json = false;
  ReportScope report;
  std::vector<std::string> files;
};

// What is wrong with the argument list, or empty when nothing is.
std::string parseArguments(const std::vector<std::string>& words, Language language,
                           Arguments& args) {
  bool options = true;
  for (const std::string& word : words) {
    if (options && word == "--") {
      options = false;
    } else if (options && takeHelpOrVersion(word, args.asked)) {
      // taken
    } else if (options && word == "--tracks") {
      args.report.tracks = true;
    } else if (options && word == "--map") {
      args.report.map = true;
    } else if (options && word == "--brief") {
      args.brief = true;
    } else if (options && word == "--json") {
      args.json = true;
    } else if (options && word.size() > 1 && word[0] == '-') {
      return fillIn(translate(language, "unknown option {0}"), {word});
    } else {
      args.files.push_back(word);
    }
  }
  if (args.brief && args.report.tracks)
    return translate(language, "--brief does not go with --tracks");
  if (args.brief && args.report.map) return translate(language, "--brief does not go with --map");
  if (args.brief && args.json) return translate(language, "--brief does not go with --json");
  if (!args.asked.help && !args.asked.version && args.files.empty())
    return translate(language, "no FILE given");
  return "";
}

// The report of one opened file: the full one, with --brief a line per
// image, each starting with the file's path, or with --json one line.
std::string fileReport(const FileReport& report, const std::string& path, const Arguments& args) {
  if (args.json) return jsonReport(path, report, args.report);
  if (args.brief) return briefReport(printablePath(path), report);
  return textReport(report, args.report);
}

// "d88info: MESSAGE" on standard error, after what was printed before it.
void complain(const std::string& message) {
  std::fflush(stdout);  // keeps the error in its place on a terminal
  writeText(stderr, "d88info: " + printablePath(message) + "\n");
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  const Language language = toolLanguage();
  const std::string wrong = parseArguments(toolArguments(argc, argv), language, args);
  int status = 0;
  if (answerCommandLine(wrong, args.asked, "d88info", USAGE, status)) return status;

  const bool headed = !args.brief && !args.json && args.files.size() > 1;
  bool anyReported = false;
  for (const std::string& path : args.files) {
    D88Reader reader;
    if (!reader.open(path.c_str())) {
      const std::string message = "cannot open " + path + ": " + reader.openError().message();
      if (args.json) writeText(stdout, jsonError(path, message));
      complain(message);
      status = 1;
      continue;
    }
    const FileReport report = reportFile(reader, args.report);
    std::string text = fileReport(report, path, args);
    if (headed) {
      std::string header = anyReported ? "\n" : "";
      header.append(printablePath(path)).append(":\n");
      text.insert(0, header);
    }
    writeText(stdout, text);
    anyReported = true;
    if (report.unreadableImage >= 0) {
      complain(unreadableImageText(path, report));
      status = 1;
    }
  }
  return finishRun("d88info", status);
}
