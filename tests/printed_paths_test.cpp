// Paths that hold control bytes: the text the tools print shows them as
// \xNN, so that no file name can split a line or move the terminal's cursor;
// JSON escapes them as JSON does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

const struct {
  std::string name;
  std::string shown;  // as the text prints it
  std::string json;   // as a JSON string holds it, quotes included
} PATHS[] = {
    {"new\nline.d88", "new\\x0Aline.d88", R"("new\nline.d88")"},
    {"esc\x1b[31mred.d88", "esc\\x1B[31mred.d88", R"("esc\u001b[31mred.d88")"},
    {"del\x7f\tand tab.d88", "del\\x7F\\x09and tab.d88", "\"del\x7f\\tand tab.d88\""},
    {"\xe3\x83\x87.d88", "\xe3\x83\x87.d88", "\"\xe3\x83\x87.d88\""},  // UTF-8 stays as it is
};

TEST(PrintedPaths, D88infoShowsControlBytesOfAPathEscaped) {
  for (const auto& p : PATHS) {
    // The escaped form labels the row, so a failure message holds no control bytes either.
    SCOPED_TRACE(p.shown);
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file(p.name), buildImage(standardDisk('B'))));
    ASSERT_TRUE(writeFile(dir.file("b.d88"), buildImage(standardDisk('B'))));

    const RunResult brief = runD88info({"--brief", p.name}, dir.path());
    EXPECT_EQ(brief.out, p.shown + ": image 0: Disk B: 12 of 12 files complete\n");
    // With two files each gets a heading. The odd name comes second so that its heading follows a
    // blank line.
    const RunResult headed = runD88info({"b.d88", p.name}, dir.path());
    EXPECT_NE(headed.out.find("\n\n" + p.shown + ":\nimage 0: "), std::string::npos) << headed.out;
    const RunResult json = runD88info({"--json", p.name}, dir.path());
    // rfind from position 0 that returns 0 means the output starts with this text.
    EXPECT_EQ(json.out.rfind("{\"path\":" + p.json + ",\"images\":[", 0), 0u) << json.out;

    // The prefix makes a name that does not exist but still holds the control bytes.
    const RunResult gone = runD88info({"gone " + p.name}, dir.path());
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(gone.err, "d88info: cannot open gone " + p.shown + ": No such file or directory\n");
    const RunResult goneJson = runD88info({"--json", "gone " + p.name}, dir.path());
    // The message on standard error keeps the text form under --json, and standard output still
    // gets an entry for the path.
    EXPECT_EQ(goneJson.err, gone.err);
    // substr(1) drops the opening quote, so that "gone " can stand inside the JSON string.
    EXPECT_EQ(goneJson.out.rfind("{\"path\":\"gone " + p.json.substr(1), 0), 0u) << goneJson.out;
  }
}

TEST(PrintedPaths, D88mergeShowsControlBytesOfAPathEscaped) {
  for (const auto& p : PATHS) {
    SCOPED_TRACE(p.shown);
    ScratchDir dir;
    ImageLayout damaged = standardDisk('B');
    // The gap makes the report name this dump as the one missing a record, which puts its path
    // into a report line.
    removeSector(damaged, 41, 4);
    ASSERT_TRUE(writeFile(dir.file(p.name), buildImage(damaged)));
    ASSERT_TRUE(writeFile(dir.file("b.d88"), buildImage(standardDisk('B'))));

    // OUT carries the control bytes too, for the "wrote" line.
    const RunResult merged = runD88merge({"-o", "out " + p.name, p.name, "b.d88"}, dir.path());
    EXPECT_EQ(merged.status, 0) << merged.err;
    EXPECT_NE(merged.out.find("recovered from b.d88 (" + p.shown + ": missing)\n"),
              std::string::npos)
        << merged.out;
    EXPECT_NE(merged.out.find("\nwrote out " + p.shown + "\n"), std::string::npos) << merged.out;

    const RunResult gone = runD88merge({"b.d88", "gone " + p.name}, dir.path());
    EXPECT_EQ(gone.status, 1);
    EXPECT_EQ(gone.err, "d88merge: cannot open gone " + p.shown + ": No such file or directory\n");
    // The complaint about a repeated path has to escape it as well.
    const RunResult twice = runD88merge({p.name, p.name}, dir.path());
    EXPECT_EQ(twice.err, "d88merge: " + p.shown + " is given twice\n");
  }
}

}  // namespace
