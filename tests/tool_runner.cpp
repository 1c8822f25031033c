/*
 * Runs a program in a forked child with its standard streams redirected to files, waits for it and
 * hands back its exit status and what it printed. The wrappers for the three tools all go through
 * runProgram. After a merge, the same arguments may be run twice more with --json and the answers
 * stored in a folder named by the environment; the caller still gets the result of the first run.
 */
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

// A file that cannot be opened gives no bytes, just as an empty one does.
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

  // The argv pointers lead into these strings, so `words` must be complete before the first
  // pointer is taken and must live until execv.
  std::vector<std::string> words{argv0};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // From here the child leaves only through execv or _exit, so it never returns into the test run
  // or flushes buffers copied from the parent. A failed setup shows as status 127.
  if (pid == 0) {
    // Opened before the chdir below, so a relative name counts from the tests' own directory, not
    // from `directory`.
    const std::string& outFile = options.standardOutput.empty() ? outPath : options.standardOutput;
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // When merged, both streams share one open file and its offset, so their output lands in the
    // order written.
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
      // An ignored signal stays ignored across execv, so a write past the limit fails with an
      // error the program can report; at the default the signal kills it. The limit holds for the
      // capture files too.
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
  // Waits for the child itself, not for background processes it started. As the output goes to
  // files, not pipes, a long output cannot block the child meanwhile.
  if (waitpid(pid, &waitStatus, 0) != pid) throw std::runtime_error("waitpid failed");
  RunResult result;
  // An exit with 3 gives 3; death by a signal gives -1.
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

namespace {

// Whether a second run with --json answers as the first did: every DUMP and
// OUT a regular file or none (a stream gives its bytes once), and nothing
// but the report asked for.
bool twinAnswersAlike(const std::vector<std::string>& args, const std::string& directory,
                      const RunOptions& options) {
  if (!options.standardOutput.empty() || options.fileSizeLimit || !options.locale.empty())
    return false;
  for (const std::string& arg : args) {
    if (arg == "--json" || arg == "--help" || arg == "--version") return false;
    // Options are looked up as paths too; one that names nothing passes. The status is that of a
    // link itself, so a symbolic link is refused like a FIFO.
    const std::filesystem::path path = arg.rfind('/', 0) == 0 ? arg : directory + "/" + arg;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
      return false;
  }
  return true;
}

void keep(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// With D88CUT_MERGE_JSON naming a folder, every merge of the tests is run
// again with --json, in English and in Japanese, and the answers kept there
// beside the text's for tests/merge_json_check.py.
void keepJsonTwin(const std::vector<std::string>& args, const std::string& directory,
                  const RunOptions& options, const RunResult& text) {
  const char* folder = std::getenv("D88CUT_MERGE_JSON");
  if (folder == nullptr || !twinAnswersAlike(args, directory, options)) return;
  // With the process ID it keeps the names apart, also between test processes running at once:
  // 812-0, 812-1, 813-0.
  static int count = 0;
  const std::string stem =
      std::string(folder) + "/" + std::to_string(getpid()) + "-" + std::to_string(count++);
  std::vector<std::string> withJson = {"--json"};
  withJson.insert(withJson.end(), args.begin(), args.end());
  const RunResult json = runProgram(D88MERGE_PATH, "d88merge", withJson, directory);
  RunOptions japanese;
  japanese.locale = {"LANG=ja_JP.UTF-8"};
  const RunResult inJapanese = runProgram(D88MERGE_PATH, "d88merge", withJson, directory, japanese);
  keep(stem + ".out", text.out);
  keep(stem + ".err", text.err);
  keep(stem + ".status", std::to_string(text.status));
  keep(stem + ".json", json.out);
  keep(stem + ".json-err", json.err);
  keep(stem + ".json-status", std::to_string(json.status));
  keep(stem + ".json-ja", inJapanese.out);
}

}  // namespace

RunResult runD88merge(const std::vector<std::string>& args, const std::string& directory,
                      const RunOptions& options) {
  // The text run comes first, so its output is captured before the --json runs work in the same
  // directory.
  RunResult run = runProgram(D88MERGE_PATH, "d88merge", args, directory, options);
  keepJsonTwin(args, directory, options, run);
  return run;
}

}  // namespace d88test
