// The files d88cut and d88merge write: a file that replaces another keeps
// its permissions, a new one gets the usual mode, every name the folder
// takes can be written, and a device is written straight.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// All but the set-user and set-group bits, which new content never has.
TEST(ReplacedFiles, KeepTheirPermissions) {
  const struct {
    mode_t mode, kept;
  } modes[] = {{0600, 0600},  {0640, 0640},  {0444, 0444}, {0664, 0664},
               {02755, 0755}, {04755, 0755}, {06750, 0750}};
  for (const Writer& writer : WRITERS) {
    for (const auto [mode, kept] : modes) {
      SCOPED_TRACE(std::string(writer.tool) + " " + writer.name + " mode " + std::to_string(mode));
      ScratchDir dir;
      writeInputs(dir);
      const std::string file = dir.file(writer.name);
      ASSERT_TRUE(writeFile(file, {'o', 'l', 'd'}));
      ASSERT_EQ(chmod(file.c_str(), mode), 0);
      const RunResult run = writer.run(dir);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(readFileBytes(file), (Bytes{'o', 'l', 'd'})) << "the file was replaced";
      EXPECT_EQ(modeOf(file), octal(kept));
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

struct stat lstatOf(const std::string& path) {
  struct stat status = {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status;
}

// Root runs the tools in a folder that `nobody` owns, where `nobody` has
// planted links to a set-user program and a private file: d88cut's files
// replace the links with new files of root's, and d88merge refuses an OUT
// that is such a link, writing nothing anywhere. Root's own link is
// followed, and the program it leads to loses its set-user bit.
TEST(ReplacedFiles, LinksAnotherUserPlantedLeadNoWriteAnywhere) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to plant here";
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  ScratchDir dir;
  writeInputs(dir);
  const std::string shared = dir.file("shared");
  const std::string targets = dir.file("targets");
  ASSERT_TRUE(fs::create_directory(shared));
  ASSERT_TRUE(fs::create_directory(targets));
  ASSERT_EQ(chown(shared.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const Bytes program = {'#', '!', 'p', 'r', 'o', 'g'};
  const struct {
    const char* name;
    mode_t mode;
  } kept[] = {{"passwd", 04755}, {"shadow", 0640}, {"program", 04755}, {"own", 04755}};
  for (const auto& target : kept) {
    const std::string path = targets + "/" + target.name;
    ASSERT_TRUE(writeFile(path, program));
    ASSERT_EQ(chmod(path.c_str(), target.mode), 0);
  }
  const auto plant = [&](const std::string& link, const std::string& to, bool theirs) {
    ASSERT_EQ(symlink((targets + "/" + to).c_str(), (shared + "/" + link).c_str()), 0);
    if (theirs) {
      ASSERT_EQ(lchown((shared + "/" + link).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
  };
  plant("DRIVER", "passwd", true);
  plant("MUS100", "shadow", true);
  plant("out.d88", "program", true);
  plant("mine.d88", "own", false);

  const RunResult cut = runD88cut({"../a.d88"}, shared);
  EXPECT_EQ(cut.status, 0) << cut.err;
  const mode_t usual = 0666 & ~currentUmask();
  for (const char* name : {"DRIVER", "MUS100"}) {
    SCOPED_TRACE(name);
    const struct stat status = lstatOf(shared + "/" + name);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << "the link is replaced by a file";
    EXPECT_EQ(octal(status.st_mode & 07777), octal(usual));
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(status.st_gid, getegid());
  }

  const RunResult merge = runD88merge({"-o", "shared/out.d88", "c.d88"}, dir.path());
  EXPECT_EQ(merge.status, 1);
  EXPECT_EQ(merge.out, "");
  EXPECT_EQ(merge.err, "d88merge: cannot write shared/out.d88: a link that another user owns\n");
  EXPECT_TRUE(S_ISLNK(lstatOf(shared + "/out.d88").st_mode));

  const RunResult own = runD88merge({"-o", "shared/mine.d88", "c.d88"}, dir.path());
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_TRUE(S_ISLNK(lstatOf(shared + "/mine.d88").st_mode)) << "root's own link is kept";
  EXPECT_NE(readFileBytes(targets + "/own"), program);
  EXPECT_EQ(modeOf(targets + "/own"), "755") << "no set-user bit on new content";

  for (const auto& target : kept) {
    if (std::string(target.name) == "own") continue;
    SCOPED_TRACE(target.name);
    EXPECT_EQ(readFileBytes(targets + "/" + target.name), program);
    EXPECT_EQ(modeOf(targets + "/" + target.name), octal(target.mode));
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(targets))
    left.push_back(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(shared))
    left.push_back("shared/" + entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"own", "passwd", "program", "shadow", "shared/DRIVER",
                                            "shared/MUS100", "shared/MUS101", "shared/MUS102",
                                            "shared/MUS103", "shared/MUS104", "shared/MUS105",
                                            "shared/mine.d88", "shared/out.d88"}));
}

// OUT named by a descriptor of the tool's own is written through that
// descriptor, never through the text of its link (pipe:[N], a deleted
// file's name): process substitution, a deleted file open on a descriptor,
// standard error on a pipe. And a FIFO is the dump it is under any name: a
// link to it, or the /dev/stdin it is read through.
TEST(ReplacedFiles, OutThroughADescriptorOrAFifoUnderAnotherName) {
  if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash for process substitution";
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("c.d88"), buildImage(standardDisk('C'))));
  ASSERT_EQ(runD88merge({"-o", "merged.d88", "c.d88"}, dir.path()).status, 0);
  const Bytes merged = readFileBytes(dir.file("merged.d88"));
  ASSERT_FALSE(merged.empty());
  ASSERT_EQ(mkfifo(dir.file("ff7").c_str(), 0600), 0);
  ASSERT_EQ(symlink("ff7", dir.file("ff7link").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.file("ff9").c_str(), 0600), 0);
  const auto bash = [&](const std::string& script) {
    return runProgram("/bin/bash", "bash", {"-c", script, D88MERGE_PATH}, dir.path());
  };

  const RunResult substituted = bash(R"("$0" -o >(cat > sub.d88) c.d88 && wait $!)");
  EXPECT_EQ(substituted.status, 0) << substituted.err;
  EXPECT_EQ(substituted.out.substr(substituted.out.rfind("wrote ")), "wrote /dev/fd/63\n");
  EXPECT_EQ(readFileBytes(dir.file("sub.d88")), merged);

  // Open on descriptor 5, its name gone.
  const RunResult deleted =
      bash(R"(exec 5> gone.d88; rm gone.d88; "$0" -o /dev/fd/5 c.d88 || exit; wc -c < /dev/fd/5)");
  EXPECT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_NE(deleted.out.find("wrote /dev/fd/5\n" + std::to_string(merged.size()) + "\n"),
            std::string::npos)
      << deleted.out;

  const RunResult toError = runD88merge({"-o", "/dev/stderr", "c.d88"}, dir.path());
  EXPECT_EQ(toError.status, 0);
  EXPECT_EQ(toError.err, std::string(merged.begin(), merged.end()));
  EXPECT_EQ(toError.out, MERGE_REPORT + "wrote /dev/stderr\n");

  const RunResult throughLink = bash(R"(cat c.d88 > ff7 & "$0" -o ff7link ff7)");
  EXPECT_EQ(throughLink.status, 1);
  EXPECT_EQ(throughLink.err, "d88merge: ff7link is one of the dumps\n");
  const RunResult throughStandardInput = bash(R"(cat c.d88 > ff9 & "$0" -o ff9 /dev/stdin < ff9)");
  EXPECT_EQ(throughStandardInput.status, 1);
  EXPECT_EQ(throughStandardInput.err, "d88merge: ff9 is one of the dumps\n");

  EXPECT_EQ(dir.entries(),
            (std::vector<std::string>{"c.d88", "ff7", "ff7link", "ff9", "merged.d88", "sub.d88"}));
}

}  // namespace
