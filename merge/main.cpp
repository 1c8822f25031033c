// d88merge: mends a damaged disk from several dumps of it.
//
// Merges image i of every dump, sector record by sector record, into the
// best image it can make, says what it could not settle, and with -o writes
// the merged D88 file.
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "d88/d88_reader.h"
#include "formats/disk_file.h"
#include "formats/disk_writer.h"
#include "frontend/memory_guard.h"
#include "frontend/tool_arguments.h"
#include "frontend/tool_language.h"
#include "frontend/tool_output.h"
#include "merge/dump_refusals.h"
#include "merge/merge_json.h"
#include "merge/merge_run.h"
#include "merge/merge_text.h"
#include "merge/out_target.h"
#include "platform/console.h"
#include "platform/same_file.h"
#include "report/text_words.h"

namespace {

const char* usage(Language language) {
  return translate(language,
                   "Usage: d88merge [--json] [-o OUT] DUMP...\n"
                   "       d88merge -o OUT [--format FORMAT] [--rpm 360] [--double-step] DUMP...\n"
                   "       d88merge --help | --version\n"
                   "Merges several dumps of the same disks, image i of each with image i of\n"
                   "the others, sector record by sector record: a record that one dump could\n"
                   "not read is taken from another that could, and where the dumps disagree\n"
                   "the data most of them hold wins. Prints for each image what it did with\n"
                   "every record that was not clean, and what d88cut would cut from the\n"
                   "merged image.\n"
                   "\n"
                   "  -o OUT     write the merged disk to OUT (never one of the DUMPs, nor\n"
                   "             standard output); a link OUT has the file it leads to\n"
                   "             replaced, a device or FIFO is written straight to. OUT is in\n"
                   "             the format its name ends in: .hfe, .imd, .2d/.2dd/.2hd (raw),\n"
                   "             else D88. With one DUMP this converts:\n"
                   "             d88merge -o disk.hfe disk.d88\n"
                   "  --format FORMAT\n"
                   "             write OUT as d88, hfe, imd or raw, whatever its name\n"
                   "  --rpm 360  an HFE for a drive that spins a 2D or 2DD disk at 360 rpm\n"
                   "  --double-step\n"
                   "             an HFE for a machine that steps twice for each track\n"
                   "  --json     the report as one JSON object, for scripts, in the same\n"
                   "             words in every language\n"
                   "  --help     show this help\n"
                   "  --version  show the version\n"
                   "\n"
                   "Status 0 when every record was settled and every image recognised as one\n"
                   "of the four disks is whole; 1 when a record is contested or unresolved or\n"
                   "such an image is not whole (OUT is still written), or on an error\n"
                   "(nothing is written).\n");
}

struct Arguments {
  HelpOrVersion asked;
  bool json = false;
  const std::string* out = nullptr;
  const std::string* format = nullptr;
  const std::string* rpm = nullptr;
  bool doubleStep = false;
  std::vector<std::string> dumps;
  WriteOptions write;  // how OUT is written
};

// Reads --format, --rpm and --double-step into args.write; false, with what
// is wrong in `wrong`, when they are wrong or go with no OUT that takes them.
bool readWriteOptions(Language language, Arguments& args, std::string& wrong) {
  if (args.out == nullptr && (args.format != nullptr || args.rpm != nullptr || args.doubleStep))
    wrong = translate(language, "--format, --rpm and --double-step go with -o");
  else if (args.format != nullptr && !formatOfWord(*args.format, args.write.format))
    wrong = translate(language, "--format takes d88, hfe, imd or raw");
  else if (args.rpm != nullptr && *args.rpm != "300" && *args.rpm != "360")
    wrong = translate(language, "--rpm takes 300 or 360");
  if (!wrong.empty()) return false;
  if (args.out == nullptr) return true;
  if (args.format == nullptr) args.write.format = formatOfName(*args.out);
  if ((args.rpm != nullptr || args.doubleStep) && args.write.format != OutFormat::Hfe) {
    wrong = translate(language, "--rpm and --double-step are for an HFE OUT");
    return false;
  }
  args.write.outName = *args.out;
  args.write.hfe.rpm360 = args.rpm != nullptr && *args.rpm == "360";
  args.write.hfe.doubleStep = args.doubleStep;
  args.write.comment = std::string("d88merge ") + D88CUT_VERSION;
  return true;
}

// False, with what is wrong in `wrong`, for a wrong argument list.
bool parseArguments(const std::vector<std::string>& words, Language language, Arguments& args,
                    std::string& wrong) {
  const ToolOptions options{
      {{"--json", &args.json}, {"--double-step", &args.doubleStep}},
      {{"-o", &args.out, translate(language, "-o is given twice"),
        translate(language, "-o needs a file")},
       {"--format", &args.format, translate(language, "--format is given twice"),
        translate(language, "--format needs a format")},
       {"--rpm", &args.rpm, translate(language, "--rpm is given twice"),
        translate(language, "--rpm needs a speed")}}};
  if (!readOptions(words, options, language, args.asked, args.dumps, wrong)) return false;
  if (args.asked.help || args.asked.version) return true;
  if (args.dumps.empty()) {
    wrong = translate(language, "no DUMP given");
    return false;
  }
  return readWriteOptions(language, args, wrong);
}

// Opens every dump, of any format; false, with the refusal in `report`, at
// the first that cannot be opened or read.
bool openDumps(std::vector<D88Reader>& readers, std::vector<DiskFile>& files, MemoryWatch& watch,
               MergeReport& report) {
  for (std::size_t k = 0; k < readers.size(); ++k) {
    watch.path = printablePath(report.dumps[k]);
    const bool opened = openDiskFile(report.dumps[k].c_str(), readers[k], files[k]);
    if (!opened || !files[k].failure.empty()) {
      report.refused = true;
      report.refusal = refusalOf(RefusalKind::CannotOpen, report.dumps[k]);
      report.refusal.reason = opened ? files[k].failure : readers[k].openReason();
      return false;
    }
  }
  return true;
}

bool cannotWrite(const std::string& out, const std::string& reason, MergeReport& report) {
  report.refused = true;
  report.refusal = refusalOf(RefusalKind::CannotWrite, out);
  report.refusal.reason = reason;
  report.images.clear();
  return false;
}

// The merged file in the format of OUT, in `out`; false, with the
// refusal in `report`, when that format cannot hold it.
bool convert(const Arguments& args, Language language, const std::vector<unsigned char>& merged,
             std::vector<unsigned char>& out, MergeReport& report) {
  std::string reason;
  if (writeDisk(merged, args.write, language, out, reason)) return true;
  // --json tells the reason in English; its figures keep the catalog from
  // giving the text's from it.
  std::string english;
  static_cast<void>(writeDisk(merged, args.write, Language::English, out, english));
  report.refused = true;
  report.refusal = refusalOf(RefusalKind::CannotWrite, *args.out);
  report.refusal.reason = english;
  report.refusal.shownReason = reason;
  report.images.clear();
  return false;
}

// Merges the opened dumps into `report` and writes OUT when it is given.
// Nothing is written when it fails, with the refusal in `report`.
bool mergeDumps(const Arguments& args, Language language, std::vector<D88Reader>& readers,
                MergeReport& report) {
  // Why OUT cannot be written, if it cannot, is told among the refusals, in
  // their order: its reason is all the answer there is.
  OutTarget target;
  MergeRefusal outRefusal;
  const bool outWritable = args.out == nullptr || findOutTarget(*args.out, target, outRefusal);
  if (!canMerge(args.dumps, readers, sameFile, args.out, outWritable ? nullptr : &outRefusal,
                report.refusal)) {
    report.refused = true;
    return false;
  }
  OutFile out;
  std::string reason;
  if (args.out != nullptr && !out.create(target, reason))
    return cannotWrite(*args.out, reason, report);
  // A D88 OUT takes each image as it is merged; another format takes the
  // merged file's one disk at the end.
  const bool d88 = args.write.format == OutFormat::D88;
  std::vector<unsigned char> merged;
  const auto write = [&](const std::vector<unsigned char>& bytes) {
    if (args.out == nullptr) return;
    if (d88)
      out.write(bytes.data(), bytes.size());
    else
      merged.insert(merged.end(), bytes.begin(), bytes.end());
  };
  if (out.direct()) {
    // A device or FIFO cannot take back what it was given: a first merge
    // makes the report and finds whether anything stops the run, and a
    // second writes each image as it is merged again.
    if (!mergeImages(
            readers, [](const std::vector<unsigned char>&) {}, report))
      return false;
    MergeReport again;
    again.dumps = report.dumps;
    again.out = report.out;
    if (!mergeImages(readers, write, again)) {
      report = std::move(again);
      return false;
    }
  } else if (!mergeImages(readers, write, report)) {
    return false;
  }
  if (args.out == nullptr) return true;
  if (!d88) {
    std::vector<unsigned char> converted;
    if (!convert(args, language, merged, converted, report)) return false;
    out.write(converted.data(), converted.size());
  }
  if (!out.commit(reason)) return cannotWrite(*args.out, reason, report);
  report.wrote = true;
  return true;
}

// The report, or the refusal, as the command line asks.
int tell(const Arguments& args, const MergeReport& report, Language language) {
  if (args.json) static_cast<void>(writeText(stdout, mergeJson(report)));  // told by finishRun
  if (report.refused) {
    writeError(errorLine(printablePath(refusalText(report.refusal, language))));
    return args.json ? finishRun("d88merge", 1, language) : 1;
  }
  if (!args.json) static_cast<void>(writeText(stdout, mergeText(report, language, printablePath)));
  return finishRun("d88merge", report.status(), language);
}

int merge(int argc, char** argv, Language language, MemoryWatch& watch) {
  const std::vector<std::string> words = toolArguments(argc, argv);
  Arguments args;
  std::string wrong;
  static_cast<void>(parseArguments(words, language, args, wrong));  // answered from `wrong`
  int status = 0;
  if (answerCommandLine(wrong, args.asked, "d88merge", usage(language), language, status))
    return status;

  std::vector<D88Reader> readers(args.dumps.size());
  std::vector<DiskFile> files(args.dumps.size());  // what a dump of another format reads as
  MergeReport report;
  report.dumps = args.dumps;
  if (args.out != nullptr) report.out = *args.out;
  // The report waits until every image is merged, so that an error leaves
  // nothing behind but its message.
  if (openDumps(readers, files, watch, report)) {
    // Memory that runs out from here on is the merge's, which OUT, when it
    // is given, would have held.
    if (args.out != nullptr) watch = {printablePath(*args.out), true};
    static_cast<void>(mergeDumps(args, language, readers, report));  // told from the report
  }
  return tell(args, report, language);
}

}  // namespace

int main(int argc, char** argv) {
  const Language language = toolLanguage();
  MemoryWatch watch;
  return guardMemory("d88merge", language, watch,
                     [&] { return merge(argc, argv, language, watch); });
}
