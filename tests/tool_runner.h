// Running a built executable in a scratch directory and capturing what it
// prints, for the end-to-end tests (POSIX).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "d88_writer.h"
#include "scratch_dir.h"

namespace d88test {

struct RunOptions {
  bool mergeOutput = false;           // standard error into the standard output capture
  std::optional<long> fileSizeLimit;  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored
  std::string standardOutput = "";    // a file for standard output instead of the capture
  // The locale variables the program sees (LANG, LC_ALL, ...: "NAME=VALUE");
  // none of them is set otherwise, whatever the tests' own environment holds.
  std::vector<std::string> locale = {};
  std::optional<long> addressSpaceLimit = {};  // RLIMIT_AS in bytes
  bool fileSizeSignal = false;                 // with fileSizeLimit, SIGXFSZ left at its default
};

struct RunResult {
  int status = -1;  // exit status, or -1 when the process did not exit normally
  std::string out;
  std::string err;
};

// Runs `program` with `args` (argv[0] is `argv0`) in `directory`.
RunResult runProgram(const std::string& program, const std::string& argv0,
                     const std::vector<std::string>& args, const std::string& directory,
                     const RunOptions& options = {});

// Runs the built d88cut, d88info or d88merge, invoked by its name, in
// `directory`.
RunResult runD88cut(const std::vector<std::string>& args, const std::string& directory,
                    const RunOptions& options = {});
RunResult runD88info(const std::vector<std::string>& args, const std::string& directory,
                     const RunOptions& options = {});
RunResult runD88merge(const std::vector<std::string>& args, const std::string& directory,
                      const RunOptions& options = {});

Bytes readFileBytes(const std::string& path);
std::string readFileText(const std::string& path);

}  // namespace d88test
