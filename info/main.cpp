// d88info: tells what each image of a D88 file holds and why d88cut does or
// does not recognise it. Reads the file exactly as d88cut does.
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/system_words.h"
#include "d88/d88_reader.h"
#include "formats/disk_file.h"
#include "frontend/memory_guard.h"
#include "frontend/tool_arguments.h"
#include "frontend/tool_language.h"
#include "frontend/tool_output.h"
#include "platform/console.h"
#include "report/brief_text.h"
#include "report/build_report.h"
#include "report/json_report.h"
#include "report/text_report.h"
#include "report/text_words.h"

namespace {

const char* usage(Language language) {
  return translate(
      language,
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
      "  --version show the version\n");
}

struct Arguments {
  HelpOrVersion asked;
  bool brief = false;
  bool json = false;
  ReportScope report;
  std::vector<std::string> files;
};

// False, with what is wrong in `wrong`, for a wrong argument list.
bool parseArguments(const std::vector<std::string>& words, Language language, Arguments& args,
                    std::string& wrong) {
  const ToolOptions options{{{"--tracks", &args.report.tracks},
                             {"--map", &args.report.map},
                             {"--brief", &args.brief},
                             {"--json", &args.json}},
                            {}};
  if (!readOptions(words, options, language, args.asked, args.files, wrong)) return false;
  if (args.brief && args.report.tracks)
    wrong = translate(language, "--brief does not go with --tracks");
  else if (args.brief && args.report.map)
    wrong = translate(language, "--brief does not go with --map");
  else if (args.brief && args.json)
    wrong = translate(language, "--brief does not go with --json");
  else if (!args.asked.help && !args.asked.version && args.files.empty())
    wrong = translate(language, "no FILE given");
  return wrong.empty();
}

// The report of one opened file: the full one, with --brief a line per
// image, each starting with the file's path, or with --json one line.
std::string fileReport(const FileReport& report, const std::string& path, const Arguments& args,
                       Language language) {
  if (args.json) return jsonReport(path, report, args.report);
  if (args.brief) return briefReport(printablePath(path), report, language);
  return textReport(report, args.report, language);
}

// "d88info: MESSAGE" on standard error, after what was printed before it.
void complain(const std::string& message) {
  writeError("d88info: " + printablePath(message) + "\n");
}

// Says that `path` cannot be opened, or read in its format, and why
// (`reason`, in the catalog's English): on standard error, and with --json
// as the file's line too.
void cannotOpen(const std::string& path, const std::string& reason, const Arguments& args,
                Language language) {
  // JSON is for scripts: its words are the same whatever the language.
  const std::string jsonMessage = fillIn("cannot open {0}: {1}", {path, reason});
  // What cannot be written to standard output is told by finishRun.
  if (args.json) static_cast<void>(writeText(stdout, jsonError(path, jsonMessage)));
  complain(fillIn(translate(language, "cannot open {0}: {1}"), {path, reasonIn(language, reason)}));
}

// Prints the report of an opened file after `header`; false when an image
// of it could not be read.
bool reportOpened(D88Reader& reader, const DiskFile& file, const std::string& path,
                  const Arguments& args, Language language, const std::string& header) {
  FileReport report = reportFile(reader, args.report);
  report.format = file.format;
  report.formatLabel = file.label;
  report.formatRevolutions = file.revolutions;
  markVotedRecords(report, file.voted);
  static_cast<void>(writeText(stdout, header + fileReport(report, path, args, language)));
  if (report.unreadableImage < 0) return true;
  complain(unreadableImageText(path, report, language));
  return false;
}

int reportFiles(int argc, char** argv, Language language, MemoryWatch& watch) {
  Arguments args;
  std::string wrong;
  // A wrong argument list is answered from `wrong`.
  static_cast<void>(parseArguments(toolArguments(argc, argv), language, args, wrong));
  int status = 0;
  if (answerCommandLine(wrong, args.asked, "d88info", usage(language), language, status))
    return status;

  // With several files, each full report starts with the file's path.
  const bool headed = !args.brief && !args.json && args.files.size() > 1;
  bool anyReported = false;
  for (const std::string& path : args.files) {
    watch.path = printablePath(path);
    D88Reader reader;
    DiskFile file;
    const bool opened = openDiskFile(path.c_str(), reader, file);
    if (!opened || !file.failure.empty()) {
      cannotOpen(path, opened ? file.failure : reader.openReason(), args, language);
      status = 1;
      continue;
    }
    const std::string header =
        headed ? (anyReported ? "\n" : "") + printablePath(path) + ":\n" : "";
    anyReported = true;
    if (!reportOpened(reader, file, path, args, language, header)) status = 1;
  }
  return finishRun("d88info", status, language);
}

}  // namespace

int main(int argc, char** argv) {
  const Language language = toolLanguage();
  MemoryWatch watch;
  return guardMemory("d88info", language, watch,
                     [&] { return reportFiles(argc, argv, language, watch); });
}
