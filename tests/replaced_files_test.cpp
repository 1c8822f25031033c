// The files d88cut and d88merge write: a file that replaces another keeps
// its permissions, a new one gets the usual mode, every name the folder
// takes can be written, and a device is written straight.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;
namespace fs = std::filesystem;

namespace {

const std::string MERGE_REPORT =
    "image 0: 1280 sectors: 1280 clean, 0 recovered, 0 voted, 0 contested, 0 unresolved\n"
    "  Disk C: 1 of 1 files complete\n";

struct stat statOf(const std::string& path) {
  struct stat status = {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status;
}

// Modes read as people write them, in octal.
std::string octal(mode_t mode) {
  std::ostringstream text;
  text << std::oct << mode;
  return text.str();
}

std::string modeOf(const std::string& path) { return octal(statOf(path).st_mode & 07777); }

mode_t currentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// One way for each tool to write a file named `name` in `dir`: d88merge's
// OUT, and d88cut's DRIVER or MUS file.
struct Writer {
  const char* tool;
  const char* name;
  RunResult (*run)(const ScratchDir& dir);
};

const Writer WRITERS[] = {
    {"d88merge", "out.d88",
     [](const ScratchDir& dir) {
       return runD88merge({"-o", "out.d88", "c.d88"}, dir.path());
     }},
    {"d88cut", "MUS300", [](const ScratchDir& dir) { return runD88cut({"c.d88"}, dir.path()); }},
    {"d88cut", "DRIVER", [](const ScratchDir& dir) { return runD88cut({"a.d88"}, dir.path()); }},
};

void writeInputs(const ScratchDir& dir) {
  ASSERT_TRUE(writeFile(dir.file("c.d88"), buildImage(standardDisk('C'))));
  ASSERT_TRUE(writeFile(dir.file("a.d88"), buildImage(standardDisk('A'))));
}

TEST(ReplacedFiles, KeepTheirPermissions) {
  const mode_t modes[] = {0600, 0640, 0444, 0664, 02755};
  for (const Writer& writer : WRITERS) {
    for (const mode_t mode : modes) {
      SCOPED_TRACE(std::string(writer.tool) + " " + writer.name + " mode " + std::to_string(mode));
      ScratchDir dir;
      writeInputs(dir);
      const std::string file = dir.file(writer.name);
      ASSERT_TRUE(writeFile(file, {'o', 'l', 'd'}));
      ASSERT_EQ(chmod(file.c_str(), mode), 0);
      const RunResult run = writer.run(dir);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(readFileBytes(file), (Bytes{'o', 'l', 'd'})) << "the file was replaced";
      EXPECT_EQ(modeOf(file), octal(mode));
    }
  }
}

TEST(ReplacedFiles, NewFilesGetTheUsualMode) {
  const mode_t usual = 0666 & ~currentUmask();
  for (const Writer& writer : WRITERS) {
    SCOPED_TRACE(std::string(writer.tool) + " " + writer.name);
    ScratchDir dir;
    writeInputs(dir);
    const RunResult run = writer.run(dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(modeOf(dir.file(writer.name)), octal(usual));
  }
}

// Only root may give a file to another user: then the owner and group stay
// those of the replaced file, as its mode does.
TEST(ReplacedFiles, KeepTheirOwnerAndGroupWhereTheProcessMay) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  for (const Writer& writer : WRITERS) {
    SCOPED_TRACE(std::string(writer.tool) + " " + writer.name);
    ScratchDir dir;
    writeInputs(dir);
    const std::string file = dir.file(writer.name);
    ASSERT_TRUE(writeFile(file, {'o', 'l', 'd'}));
    ASSERT_EQ(chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    const RunResult run = writer.run(dir);
    EXPECT_EQ(run.status, 0) << run.err;
    const struct stat status = statOf(file);
    EXPECT_EQ(status.st_uid, nobody->pw_uid);
    EXPECT_EQ(status.st_gid, nobody->pw_gid);
    EXPECT_EQ(octal(status.st_mode & 07777), "640");
  }
}

// The temporary file's name stays within the folder's limit however long
// OUT's name is, and no path is too long for the tool that the system takes.
TEST(ReplacedFiles, AnyNameTheFolderTakesIsWritten) {
  const Bytes dump = buildImage(standardDisk('C'));
  std::vector<std::string> outs;
  for (std::size_t length = 250; length <= 255; ++length) {
    outs.push_back(std::string(length, 'n'));
    // Characters of three bytes, so that a cut at the limit would split one.
    outs.push_back(std::string(length % 3, 'm') + [length] {
      std::string name;
      for (std::size_t i = 0; i < length / 3; ++i) name += "\xE3\x83\x87";  // デ
      return name;
    }());
  }
  std::string deep;
  for (int level = 0; level < 5; ++level) deep += std::string(200, 'a' + level) + "/";
  outs.push_back(deep + std::string(255, 'z'));
  ASSERT_GT(outs.back().size(), 1000u);
  for (const std::string& out : outs) {
    SCOPED_TRACE(std::to_string(out.size()) + " bytes");
    for (const bool replacing : {false, true}) {
      ScratchDir dir;
      ASSERT_TRUE(writeFile(dir.file("c.d88"), dump));
      fs::create_directories(fs::path(dir.file(out)).parent_path());
      if (replacing) {
        ASSERT_TRUE(writeFile(dir.file(out), {'o', 'l', 'd'}));
      }
      const RunResult run = runD88merge({"-o", out, "c.d88"}, dir.path());
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(run.out, MERGE_REPORT + "wrote " + out + "\n");
      EXPECT_EQ(readFileBytes(dir.file(out)), dump);
      std::vector<std::string> left;
      for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (!entry.is_directory()) left.push_back(fs::relative(entry.path(), dir.path()).string());
      std::sort(left.begin(), left.end());
      std::vector<std::string> expected = {"c.d88", out};
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(left, expected) << "no temporary file left";
    }
  }
}

// A device OUT is written straight even when standard output is that very
// device, as `d88merge -o /dev/null ... >/dev/null` asks for the status
// alone; a regular file that standard output writes to stays refused.
TEST(ReplacedFiles, ADeviceIsWrittenStraightBesideStandardOutput) {
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("c.d88"), buildImage(standardDisk('C'))));
  const struct {
    const char* out;
    const char* standardOutput;
    int status;
    const char* err;
  } cases[] = {
      {"/dev/null", "/dev/null", 0, ""},
      {"/dev/stdout", "/dev/null", 0, ""},
      {"report.txt", "report.txt", 1,
       "d88merge: OUT cannot be standard output, which carries the report\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    RunOptions options;
    options.standardOutput =
        c.standardOutput[0] == '/' ? c.standardOutput : dir.file(c.standardOutput);
    const RunResult run = runD88merge({"-o", c.out, "c.d88"}, dir.path(), options);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"c.d88", "report.txt"}));
}

}  // namespace
