// A run stopped by a signal in the middle of writing a file leaves no
// temporary file behind, keeps the old file and dies of that signal.
//
// strace holds each write of d88cut at its entry for a while, so the signal
// is sure to arrive after the temporary file was created and before it is
// renamed (Linux).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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
constexpr const char* TEMPORARY_NAME = ".MUS300.d88cut-0.tmp";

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

// strace running d88cut on in.d88 in `directory`, with every write delayed.
// The interrupts are set to their defaults first: a test runner may have
// started us with some of them ignored, and d88cut keeps an ignored signal
// ignored.
pid_t startTracedCut(const ScratchDir& directory, const std::string& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int null = open("/dev/null", O_RDWR);
  if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0 ||
      chdir(directory.path().c_str()) != 0)
    _exit(127);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
  const std::string inject = std::string("inject=write:delay_enter=") + WRITE_DELAY_MICROSECONDS;
  execlp("strace", "strace", "-o", log.c_str(), "-e", "trace=write", "-e", inject.c_str(),
         D88CUT_PATH, "in.d88", static_cast<char*>(nullptr));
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

bool waitFor(const std::string& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(Interrupt, SignalDuringAWriteRemovesTheTemporaryFile) {
  if (!straceRuns()) GTEST_SKIP() << "strace is not installed or cannot trace here";

  const struct {
    int signal;
    const char* name;
  } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  const Bytes input = buildImage(standardDisk('C'));
  const Bytes oldFile = {'o', 'l', 'd'};

  // All three at once, so that the delays overlap.
  struct Run {
    ScratchDir dir;
    ScratchDir logs;
    pid_t tracer = -1;
  } runs[std::size(cases)];
  for (Run& run : runs) {
    ASSERT_TRUE(writeFile(run.dir.file("in.d88"), input));
    ASSERT_TRUE(writeFile(run.dir.file("MUS300"), oldFile));
    run.tracer = startTracedCut(run.dir, run.logs.file("strace.log"));
    ASSERT_GT(run.tracer, 0);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    Run& run = runs[i];
    ASSERT_TRUE(waitFor(run.dir.file(TEMPORARY_NAME), std::chrono::seconds(20)))
        << "d88cut never created its temporary file";
    const pid_t child = tracedChild(run.tracer);
    ASSERT_GT(child, 0);
    ASSERT_EQ(kill(child, cases[i].signal), 0);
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
                  .find(std::string("+++ killed by ") + cases[i].name + " +++"),
              std::string::npos);
    EXPECT_EQ(run.dir.entries(), (std::vector<std::string>{"MUS300", "in.d88"}));
    EXPECT_EQ(readFileBytes(run.dir.file("MUS300")), oldFile);
  }
}

}  // namespace
