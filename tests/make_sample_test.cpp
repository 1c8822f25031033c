// The sample writer's command line: asked for help, it writes nothing.
#include <gtest/gtest.h>

#include "tool_runner.h"

using namespace d88test;

namespace {

// Tries each help option in a fresh folder, expecting the usage on standard output alone, then
// shows that a path prefix makes the same word an output name.
TEST(MakeSample, HelpPrintsTheUsageAndWritesNothing) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    ScratchDir dir;
    const RunResult run = runProgram(MAKE_SAMPLE_PATH, "make_sample", {option}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: make_sample OUTPUT.d88\n", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(dir.entries().empty());
  }
  ScratchDir dir;
  // With ./ in front the argument no longer equals the option.
  const RunResult file = runProgram(MAKE_SAMPLE_PATH, "make_sample", {"./--help"}, dir.path());
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"--help"}) << "a sample of that name";
}

}  // namespace
