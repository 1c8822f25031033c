// A dump given as a pipe, a FIFO or a process substitution: the tools read it
// whole and do with it exactly what they do with the same bytes in a file.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "d88/positioned_file.h"
#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// Disk A with a read error in DRIVER and a sector of MUS103 lost, a Disk B
// and an image that is none of the four, with bytes after the last image:
// every tool has something of each kind to say.
Bytes streamedFile() {
  ImageLayout a = standardDisk('A', "STREAMED A");
  findSector(a, 1, 7)->status = 0xB0;
  removeSector(a, 57, 4);
  Bytes bytes = buildFile({a, standardDisk('B'), standardDisk('Z', "OTHER")});
  bytes.insert(bytes.end(), 300, 0xE5);
  return bytes;
}

// The second dump of d88merge, whole where the streamed Disk A is not.
Bytes secondDump() {
  return buildFile({standardDisk('A', "STREAMED A"), standardDisk('B'), standardDisk('Z')});
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

struct Outcome {
  RunResult run;
  std::vector<std::pair<std::string, Bytes>> files;  // what the run wrote
};

// Runs `command` under bash in a folder holding in.d88 and second.d88, with
// INPUT standing for the way in.d88 is given. The path the tool saw (`seen`,
// or a /dev/fd name, the shell's choice for process substitution) is written
// as in.d88 in what it printed.
Outcome runWith(const std::string& command, const std::string& input, const std::string& seen) {
  ScratchDir dir;
  EXPECT_TRUE(writeFile(dir.file("in.d88"), streamedFile()));
  EXPECT_TRUE(writeFile(dir.file("second.d88"), secondDump()));
  std::string script = command;
  replaceAll(script, "INPUT", input);
  const RunResult run = runProgram("/bin/bash", "bash", {"-c", script}, dir.path());
  Outcome outcome{run, {}};
  const std::regex path(seen.empty() ? std::string("/dev/fd/[0-9]+")
                                     : std::regex_replace(seen, std::regex("[.]"), "[.]"));
  outcome.run.out = std::regex_replace(run.out, path, "in.d88");
  outcome.run.err = std::regex_replace(run.err, path, "in.d88");
  for (const std::string& name : dir.entries())
    if (name != "in.d88" && name != "second.d88" && name != "fifo")
      outcome.files.emplace_back(name, readFileBytes(dir.file(name)));
  return outcome;
}

TEST(StreamInput, EveryToolReadsAStreamAsTheSameBytesInAFile) {
  const std::string cut = std::string("\"") + D88CUT_PATH + "\"";
  const std::string info = std::string("\"") + D88INFO_PATH + "\"";
  const std::string merge = std::string("\"") + D88MERGE_PATH + "\"";
  const std::vector<std::string> commands = {
      cut + " INPUT",
      info + " INPUT",
      info + " --brief INPUT",
      info + " --json --tracks --map INPUT",
      info + " --tracks --map second.d88 INPUT",
      merge + " -o merged.d88 INPUT second.d88",
      merge + " -o merged.d88 second.d88 INPUT",
  };
  // What the shell does first, the argument that gives in.d88 and the path
  // the tool sees in it (empty: a /dev/fd name).
  const struct {
    const char* name;
    std::string prefix;
    std::string input;
    std::string seen;
  } ways[] = {
      {"a pipe", "cat in.d88 | ", "/dev/stdin", "/dev/stdin"},
      {"a FIFO", "mkfifo fifo && { cat in.d88 > fifo & } && ", "fifo", "fifo"},
      {"process substitution", "", "<(cat in.d88)", ""},
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const Outcome file = runWith(command, "in.d88", "in.d88");
    ASSERT_NE(file.run.out, "");
    for (const auto& way : ways) {
      SCOPED_TRACE(way.name);
      const Outcome stream = runWith(way.prefix + command, way.input, way.seen);
      EXPECT_EQ(stream.run.status, file.run.status);
      EXPECT_EQ(stream.run.out, file.run.out);
      EXPECT_EQ(stream.run.err, file.run.err);
      EXPECT_EQ(stream.files, file.files);
    }
  }
}

TEST(StreamInput, AStreamBeyondTheLimitCannotBeOpened) {
  ScratchDir dir;
  const Bytes bytes = streamedFile();
  ASSERT_TRUE(writeFile(dir.file("in.d88"), bytes));
  const RunResult made = runProgram("/usr/bin/mkfifo", "mkfifo", {"fifo"}, dir.path());
  ASSERT_EQ(made.status, 0);
  // Under the limit, at it and past it by one byte.
  for (const std::uint64_t limit : {bytes.size() + 1, bytes.size(), bytes.size() - 1}) {
    SCOPED_TRACE(limit);
    const RunResult writer = runProgram("/bin/sh", "sh", {"-c", "cat in.d88 > fifo &"}, dir.path());
    ASSERT_EQ(writer.status, 0);
    PositionedFile file;
    std::string error;
    const bool opened = file.open(dir.file("fifo").c_str(), error, limit);
    EXPECT_EQ(opened, limit >= bytes.size());
    if (opened) {
      EXPECT_EQ(file.size(), bytes.size());
      Bytes read(bytes.size());
      EXPECT_EQ(file.readAt(0, read.data(), read.size()), bytes.size());
      EXPECT_EQ(read, bytes);
    } else {
      EXPECT_EQ(error, "larger than 1 GiB");
    }
  }
}

}  // namespace
