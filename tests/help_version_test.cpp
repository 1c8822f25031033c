// --help and --version, answered alike by the three tools: the usage or
// "TOOL VERSION" on standard output, nothing on standard error, status 0
// and no file written.
#include <gtest/gtest.h>

#include "tool_runner.h"

using namespace d88test;

namespace {

using Runner = RunResult (*)(const std::vector<std::string>&, const std::string&,
                             const RunOptions&);

TEST(HelpAndVersion, EveryToolAnswersAlike) {
  const struct {
    const char* tool;
    Runner run;
    std::vector<std::string> args;
    std::string outStart;  // the whole output for --version
  } cases[] = {
      {"d88cut", runD88cut, {"--help"}, "Usage: d88cut FILE\n       d88cut --help | --version\n"},
      {"d88cut", runD88cut, {"--version"}, "d88cut " D88CUT_VERSION "\n"},
      {"d88info", runD88info, {"--help"}, "Usage: d88info [--tracks] [--map] FILE...\n"},
      {"d88info", runD88info, {"--version"}, "d88info " D88CUT_VERSION "\n"},
      {"d88info", runD88info, {"--version", "in.d88"}, "d88info " D88CUT_VERSION "\n"},
      {"d88merge", runD88merge, {"--help"}, "Usage: d88merge [--json] [-o OUT] DUMP...\n"},
      {"d88merge", runD88merge, {"--version"}, "d88merge " D88CUT_VERSION "\n"},
      {"d88merge",
       runD88merge,
       {"-o", "out.d88", "--version", "a.d88"},
       "d88merge " D88CUT_VERSION "\n"},
  };
  for (const auto& c : cases) {
    std::string shown = c.tool;
    for (const std::string& arg : c.args) shown += " " + arg;
    SCOPED_TRACE(shown);
    ScratchDir dir;
    const RunResult run = c.run(c.args, dir.path(), {});
    EXPECT_EQ(run.status, 0);
    if (c.args[0] == "--help") {
      EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
    } else {
      EXPECT_EQ(run.out, c.outStart) << "the project's version, alone";
    }
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(dir.entries().empty());
  }
}

}  // namespace
