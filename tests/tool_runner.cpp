#include "tool_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace d88test {

Bytes readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readFileText(const std::string& path) {
  const Bytes bytes = readFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

RunResult runProgram(const std::string& program, const std::string& argv0,
                     const std::vector<std::string>& args, const std::string& directory,
                     const RunOptions& options) {
  // The captures live beside the directory, not in it, so that they never
  // show among the files the program wrote.
  ScratchDir captures;
  const std::string outPath = captures.file("stdout");
  const std::string errPath = captures.file("stderr");

  std::vector<std::string> words{argv0};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const std::string& outFile = options.standardOutput.empty() ? outPath : options.standardOutput;
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err =
        options.mergeOutput ? out : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
        chdir(directory.c_str()) != 0)
      _exit(127);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LANG"})
      unsetenv(name);
    for (const std::string& variable : options.locale) {
      const std::size_t equals = variable.find('=');
      if (equals == std::string::npos ||
          setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1) != 0)
        _exit(127);
    }
    if (options.fileSizeLimit) {
      signal(SIGXFSZ, options.fileSizeSignal ? SIG_DFL : SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit),
                         static_cast<rlim_t>(*options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    if (options.addressSpaceLimit) {
      const rlimit limit{static_cast<rlim_t>(*options.addressSpaceLimit),
                         static_cast<rlim_t>(*options.addressSpaceLimit)};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }

  int waitStatus = 0;
  if (waitpid(pid, &waitStatus, 0) != pid) throw std::runtime_error("waitpid failed");
  RunResult result;
  result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  result.out = readFileText(outPath);
  if (!options.mergeOutput) result.err = readFileText(errPath);
  return result;
}

RunResult runD88cut(const std::vector<std::string>& args, const std::string& directory,
                    const RunOptions& options) {
  return runProgram(D88CUT_PATH, "d88cut", args, directory, options);
}

RunResult runD88info(const std::vector<std::string>& args, const std::string& directory,
                     const RunOptions& options) {
  return runProgram(D88INFO_PATH, "d88info", args, directory, options);
}

RunResult runD88merge(const std::vector<std::string>& args, const std::string& directory,
                      const RunOptions& options) {
  return runProgram(D88MERGE_PATH, "d88merge", args, directory, options);
}

}  // namespace d88test
