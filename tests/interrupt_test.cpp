// A run stopped by a signal in the middle of writing a file leaves no
// temporary file behind, keeps the old file and dies of that signal.
//
// strace holds each write of the tool at its entry for a while, so the
// signal is sure to arrive after the temporary file was created and before
// it is renamed (Linux). d88cut and d88merge share the code that writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

constexpr const char* WRITE_DELAY_MICROSECONDS = "1500000";

bool straceRuns() {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    execlp("strace", "strace", "-o", "/dev/null", "true", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// strace running `program` with `args` in `directory`, with every write
// delayed. The interrupts are set to their defaults first: a test runner may
// have started us with some of them ignored, and the tools keep an ignored
// signal ignored.
pid_t startTraced(const char* program, const std::vector<std::string>& args,
                  const ScratchDir& directory, const std::string& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0 ||
      chdir(directory.path().c_str()) != 0)
    _exit(127);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGXCPU, SIGALRM, SIGUSR1,
                           SIGUSR2, SIGVTALRM, SIGABRT})
    std::signal(signal, SIG_DFL);
  // No core file of the signals that dump one.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  const std::string inject = std::string("inject=write:delay_enter=") + WRITE_DELAY_MICROSECONDS;
  std::vector<std::string> words = {"strace",      "-o", log,    "-e",
                                    "trace=write", "-e", inject, program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp("strace", argv.data());
  _exit(127);
}

// The traced process: strace's only child.
pid_t tracedChild(pid_t tracer) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos) continue;
    std::istringstream fields(line.substr(end + 1));
    char state = 0;
    pid_t parent = 0;
    if (fields >> state >> parent && parent == tracer)
      return static_cast<pid_t>(std::stol(entry.path().filename().string()));
  }
  return -1;
}

// A folder path of over 1,000 bytes with a name of 255 in it: the temporary
// name takes only as much of the name as keeps it within 255 bytes.
std::string deepFolder() {
  std::string folder = "sub";
  for (char level = 'a'; level < 'f'; ++level) folder += "/" + std::string(200, level);
  return folder;
}

TEST(Interrupt, SignalDuringAWriteRemovesTheTemporaryFile) {
  if (!straceRuns()) GTEST_SKIP() << "strace is not installed or cannot trace here";
  const std::string deep = deepFolder() + "/" + std::string(255, 'n');
  const std::string deepTemporary = deepFolder() + "/." + std::string(241, 'n') + ".d88cut-0.tmp";

  const struct {
    int signal;
    const char* name;
    const char* program;
    std::vector<std::string> args;
    std::string kept;       // the old file, which stays as it was
    std::string temporary;  // the temporary file, beside it
  } cases[] = {
      {SIGINT, "SIGINT", D88CUT_PATH, {"in.d88"}, "MUS300", ".MUS300.d88cut-0.tmp"},
      {SIGTERM, "SIGTERM", D88CUT_PATH, {"in.d88"}, "MUS300", ".MUS300.d88cut-0.tmp"},
      {SIGHUP, "SIGHUP", D88CUT_PATH, {"in.d88"}, "MUS300", ".MUS300.d88cut-0.tmp"},
      {SIGTERM,
       "SIGTERM",
       D88MERGE_PATH,
       {"-o", "sub/out.d88", "in.d88"},
       "sub/out.d88",
       "sub/.out.d88.d88cut-0.tmp"},
      // A reader of standard output that went away ends the tool by SIGPIPE.
      {SIGPIPE,
       "SIGPIPE",
       D88MERGE_PATH,
       {"-o", "sub/out.d88", "in.d88"},
       "sub/out.d88",
       "sub/.out.d88.d88cut-0.tmp"},
      {SIGTERM, "SIGTERM", D88MERGE_PATH, {"-o", deep, "in.d88"}, deep, deepTemporary},
      // Ctrl+\, the limits of CPU time, the timers and the user's signals.
      {SIGQUIT, "SIGQUIT", D88CUT_PATH, {"in.d88"}, "MUS300", ".MUS300.d88cut-0.tmp"},
      {SIGXCPU, "SIGXCPU", D88CUT_PATH, {"in.d88"}, "MUS300", ".MUS300.d88cut-0.tmp"},
      {SIGALRM, "SIGALRM", D88CUT_PATH, {"in.d88"}, "MUS300", ".MUS300.d88cut-0.tmp"},
      {SIGUSR1,
       "SIGUSR1",
       D88MERGE_PATH,
       {"-o", "sub/out.d88", "in.d88"},
       "sub/out.d88",
       "sub/.out.d88.d88cut-0.tmp"},
      {SIGUSR2, "SIGUSR2", D88CUT_PATH, {"in.d88"}, "MUS300", ".MUS300.d88cut-0.tmp"},
      {SIGVTALRM, "SIGVTALRM", D88CUT_PATH, {"in.d88"}, "MUS300", ".MUS300.d88cut-0.tmp"},
      {SIGABRT,
       "SIGABRT",
       D88MERGE_PATH,
       {"-o", "sub/out.d88", "in.d88"},
       "sub/out.d88",
       "sub/.out.d88.d88cut-0.tmp"},
  };
  const Bytes input = buildImage(standardDisk('C'));
  const Bytes oldFile = {'o', 'l', 'd'};

  // All three at once, so that the delays overlap.
  struct Run {
    ScratchDir dir;
    ScratchDir logs;
    pid_t tracer = -1;
  } runs[std::size(cases)];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Run& run = runs[i];
    std::filesystem::create_directories(
        std::filesystem::path(run.dir.file(cases[i].kept)).parent_path());
    ASSERT_TRUE(writeFile(run.dir.file("in.d88"), input));
    ASSERT_TRUE(writeFile(run.dir.file(cases[i].kept), oldFile));
    run.tracer = startTraced(cases[i].program, cases[i].args, run.dir, run.logs.file("strace.log"));
    ASSERT_GT(run.tracer, 0);
  }
  // Each run is signalled as soon as its temporary file shows, whatever the
  // others do: waiting for them in turn could let a later run's delayed write
  // finish first.
  std::vector<bool> signalled(std::size(cases), false);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::find(signalled.begin(), signalled.end(), false) != signalled.end()) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      if (signalled[i] || !std::filesystem::exists(runs[i].dir.file(cases[i].temporary))) continue;
      SCOPED_TRACE(cases[i].name);
      const pid_t child = tracedChild(runs[i].tracer);
      ASSERT_GT(child, 0);
      ASSERT_EQ(kill(child, cases[i].signal), 0);
      signalled[i] = true;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), deadline)
        << "a tool never created its temporary file";
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    Run& run = runs[i];
    int status = 0;
    ASSERT_EQ(waitpid(run.tracer, &status, 0), run.tracer);
    // strace ends itself with the signal that ended the process it ran.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == cases[i].signal)
        << "wait status " << status;
    EXPECT_NE(readFileText(run.logs.file("strace.log"))
                  .find(std::string("+++ killed by ") + cases[i].name + " "),
              std::string::npos);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.dir.path()))
      if (!entry.is_directory())
        left.push_back(std::filesystem::relative(entry.path(), run.dir.path()).string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"in.d88", cases[i].kept};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected) << "nothing but the input and the old file";
    EXPECT_EQ(readFileBytes(run.dir.file(cases[i].kept)), oldFile);
  }
}

// A write past the limit of a file's size, with SIGXFSZ as the system sets
// it, which would end the process: a failed write, status 1, the old file
// kept and no temporary file left.
TEST(Interrupt, AFileTooLargeIsAFailedWrite) {
  const struct {
    std::vector<std::string> args;
    bool merge;
    std::string kept;
    std::string err;
  } cases[] = {
      {{"in.d88"}, false, "DRIVER", "error: cannot write DRIVER: File too large\n"},
      {{"-o", "out.d88", "in.d88"},
       true,
       "out.d88",
       "d88merge: cannot write out.d88: File too large\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("in.d88"), buildImage(standardDisk('A'))));
    ASSERT_TRUE(writeFile(dir.file(c.kept), {'o', 'l', 'd'}));
    RunOptions limited;
    limited.fileSizeLimit = 2048;
    limited.fileSizeSignal = true;
    const RunResult run =
        c.merge ? runD88merge(c.args, dir.path(), limited) : runD88cut(c.args, dir.path(), limited);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(readFileBytes(dir.file(c.kept)), (Bytes{'o', 'l', 'd'}));
    for (const std::string& name : dir.entries())
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

}  // namespace
