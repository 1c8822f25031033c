// d88merge: mends a damaged disk from several dumps of it.
//
// Merges image i of every dump, sector record by sector record, into the
// best image it can make, says what it could not settle, and with -o writes
// the merged D88 file.
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/system_words.h"
#include "d88/d88_reader.h"
#include "frontend/memory_guard.h"
#include "frontend/tool_arguments.h"
#include "frontend/tool_language.h"
#include "frontend/tool_output.h"
#include "merge/dump_refusals.h"
#include "merge/merge_report.h"
#include "merge/merge_run.h"
#include "merge/out_target.h"
#include "platform/console.h"
#include "platform/same_file.h"
#include "report/text_words.h"

namespace {

const char* usage(Language language) {
  return translate(language,
                   "Usage: d88merge [-o OUT] DUMP...\n"
                   "       d88merge --help | --version\n"
                   "Merges several dumps of the same disks, image i of each with image i of\n"
                   "the others, sector record by sector record: a record that one dump could\n"
                   "not read is taken from another that could, and where the dumps disagree\n"
                   "the data most of them hold wins. Prints for each image what it did with\n"
                   "every record that was not clean, and what d88cut would cut from the\n"
                   "merged image.\n"
                   "\n"
                   "  -o OUT     write the merged D88 file to OUT (never one of the DUMPs, nor\n"
                   "             standard output); a link OUT has the file it leads to\n"
                   "             replaced, a device or FIFO is written straight to\n"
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
  const std::string* out = nullptr;
  std::vector<std::string> dumps;
};

// False, with what is wrong in `wrong`, for a wrong argument list.
bool parseArguments(const std::vector<std::string>& words, Language language, Arguments& args,
                    std::string& wrong) {
  const ToolOptions options{{},
                            {{"-o", &args.out, translate(language, "-o is given twice"),
                              translate(language, "-o needs a file")}}};
  if (!readOptions(words, options, language, args.asked, args.dumps, wrong)) return false;
  if (!args.asked.help && !args.asked.version && args.dumps.empty()) {
    wrong = translate(language, "no DUMP given");
    return false;
  }
  return true;
}

// "d88merge: MESSAGE" on standard error; the run then ends with status 1.
int fail(const std::string& message) {
  writeError(errorLine(printablePath(message)));
  return 1;
}

// Opens every dump; false, with why, at the first that cannot be opened.
bool openDumps(const std::vector<std::string>& dumps, Language language,
               std::vector<D88Reader>& readers, MemoryWatch& watch, std::string& reason) {
  for (std::size_t k = 0; k < readers.size(); ++k) {
    watch.path = printablePath(dumps[k]);
    if (!readers[k].open(dumps[k].c_str())) {
      reason = fillIn(translate(language, "cannot open {0}: {1}"),
                      {dumps[k], reasonIn(language, readers[k].openReason())});
      return false;
    }
  }
  return true;
}

// Merges the opened dumps into `run` and writes OUT when it is given.
// Nothing is written when it fails, with why in `reason`.
bool mergeDumps(const Arguments& args, Language language, std::vector<D88Reader>& readers,
                MergeRun& run, std::string& reason) {
  // Why OUT cannot be written, if it cannot, is told among the refusals, in
  // their order: its reason is all the answer there is.
  OutTarget target;
  std::string outRefusal;
  if (args.out != nullptr)
    static_cast<void>(findOutTarget(*args.out, language, target, outRefusal));
  if (!canMerge(args.dumps, readers, sameFile, args.out, outRefusal, language, reason))
    return false;

  const auto cannotWrite = [&] {
    reason = fillIn(translate(language, "cannot write {0}: {1}"),
                    {*args.out, reasonIn(language, reason)});
    return false;
  };
  OutFile out;
  if (args.out != nullptr && !out.create(target, reason)) return cannotWrite();
  std::vector<std::string> shownDumps;
  for (const std::string& dump : args.dumps) shownDumps.push_back(printablePath(dump));
  const auto write = [&](const std::vector<unsigned char>& bytes) {
    if (args.out != nullptr) out.write(bytes.data(), bytes.size());
  };
  if (!mergeImages(readers, shownDumps, language, write, run, reason)) return false;
  if (args.out == nullptr) return true;
  if (!out.commit(reason)) return cannotWrite();
  run.report += wroteLine(printablePath(*args.out), language);
  return true;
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
  std::string reason;
  if (!openDumps(args.dumps, language, readers, watch, reason)) return fail(reason);
  // Memory that runs out from here on is the merge's, which OUT, when it
  // is given, would have held.
  if (args.out != nullptr) watch = {printablePath(*args.out), true};
  // The report waits until every image is merged, so that an error leaves
  // nothing behind but its message.
  MergeRun run;
  if (!mergeDumps(args, language, readers, run, reason)) return fail(reason);
  static_cast<void>(writeText(stdout, run.report));  // told by finishRun when it fails
  return finishRun("d88merge", run.status(), language);
}

}  // namespace

int main(int argc, char** argv) {
  const Language language = toolLanguage();
  MemoryWatch watch;
  return guardMemory("d88merge", language, watch,
                     [&] { return merge(argc, argv, language, watch); });
}
