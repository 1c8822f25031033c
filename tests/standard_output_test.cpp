// Every tool's report is only given once it is written: a standard output
// that cannot take it (a full disk) is an error, status 1, and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

// Points each tool's standard output at /dev/full, which opens normally but refuses every write
// with ENOSPC, and expects the same failure from each run. A table of rows gives the tool, its
// arguments and the files its folder should hold afterwards; one loop prepares a folder, runs the
// row and checks status, message and files. Where the device does not exist the test is skipped.
constexpr const char* FULL = "/dev/full";

struct Row {
  const char* what;
  // The default argument of the run functions is not part of this type, so the loop has to pass
  // the options itself.
  std::function<RunResult(const std::vector<std::string>&, const std::string&, const RunOptions&)>
      run;
  std::vector<std::string> args;
  const char* tool;
  std::vector<std::string> entries;  // of the folder afterwards
};

TEST(StandardOutput, AFailedWriteIsAnError) {
  if (!std::filesystem::exists(FULL)) GTEST_SKIP() << "no " << FULL << " here";
  const Row rows[] = {
      {"d88cut cuts, then fails", runD88cut, {"c.d88"}, "d88cut", {"MUS300", "c.d88", "z.d88"}},
      {"d88cut --help", runD88cut, {"--help"}, "d88cut", {"c.d88", "z.d88"}},
      {"d88cut --version", runD88cut, {"--version"}, "d88cut", {"c.d88", "z.d88"}},
      {"d88info", runD88info, {"c.d88"}, "d88info", {"c.d88", "z.d88"}},
      {"d88info --brief", runD88info, {"--brief", "c.d88", "z.d88"}, "d88info", {"c.d88", "z.d88"}},
      {"d88info --help", runD88info, {"--help"}, "d88info", {"c.d88", "z.d88"}},
      {"d88info, a report larger than the stream's buffer",
       runD88info,
       {"--tracks", "--map", "c.d88", "z.d88"},
       "d88info",
       {"c.d88", "z.d88"}},
      {"d88merge", runD88merge, {"c.d88", "z.d88"}, "d88merge", {"c.d88", "z.d88"}},
      {"d88merge -o: OUT is written, its report is not",
       runD88merge,
       {"-o", "out.d88", "c.d88"},
       "d88merge",
       {"c.d88", "out.d88", "z.d88"}},
      {"d88merge --version", runD88merge, {"--version"}, "d88merge", {"c.d88", "z.d88"}},
  };
  const Bytes diskC = buildImage(standardDisk('C'));
  const Bytes other = buildImage(standardDisk('C', "OTHER"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // One folder per row, so that MUS300 or out.d88 from one row cannot turn up in the entries of
    // the next.
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("c.d88"), diskC));
    ASSERT_TRUE(writeFile(dir.file("z.d88"), other));
    RunOptions options;
    options.standardOutput = FULL;
    const RunResult run = row.run(row.args, dir.path(), options);
    EXPECT_EQ(run.status, 1);
    // The English wording is expected because, with options.locale empty, runProgram clears the
    // language variables for the tool.
    EXPECT_EQ(run.err,
              std::string(row.tool) + ": cannot write standard output: No space left on device\n");
    EXPECT_EQ(dir.entries(), row.entries);
    EXPECT_EQ(readFileBytes(dir.file("c.d88")), diskC);
  }
}

}  // namespace
