// Runs d88cut's whole recognition and cut flow on arbitrary bytes, image by
// image, writing into a scratch directory, and checks for each image what
// holds whatever the bytes are: the log names the files of the recognised
// disk in cut order, each either not cut or cut with warnings whose numbers
// fit the file's length, exactly the cut files are left with that length, a
// damaged file is zero past the sector where its run stopped (whose stored
// bytes, when it is short, are kept), and no temporary file is left behind. It works in a scratch
// directory of its own, so give it corpus paths that are absolute.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "expected_texts.h"
#include "extract/console_output.h"
#include "extract/image_loop.h"
#include "extract/staging_buffer.h"
#include "fuzz_input.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

constexpr int SECTOR_BYTES = 256;

// Each disk as its recognition line names it, and its files in cut order
// with their lengths, stated here on their own.
struct KnownDisk {
  const char* name;
  std::vector<std::pair<std::string, int>> files;
};

const std::vector<KnownDisk>& knownDisks() {
  static const std::vector<KnownDisk> disks = {
      {"Disk A",
       {{"DRIVER", 4096},
        {"MUS100", 256},
        {"MUS101", 1280},
        {"MUS102", 768},
        {"MUS103", 512},
        {"MUS104", 1792},
        {"MUS105", 1280}}},
      {"Disk B",
       {{"MUS200", 768},
        {"MUS201", 768},
        {"MUS202", 1024},
        {"MUS203", 1280},
        {"MUS204", 512},
        {"MUS205", 768},
        {"MUS206", 1280},
        {"MUS207", 1792},
        {"MUS208", 512},
        {"MUS209", 768},
        {"MUS210", 1280},
        {"MUS211", 1024}}},
      {"Disk C", {{"MUS300", 1024}}},
      {"Utility Vol.1", {{"MUS400", 768}, {"MUS401", 768}}},
  };
  return disks;
}

// d88cut's console as one log of both streams, as a user's shared log would
// have them, and its files written as d88cut writes them.
class LoggedOutput : public ConsoleOutput {
 public:
  void out(const std::string& text) override { log += text; }
  void err(const std::string& text) override { log += text; }
  std::string log;
};

const std::string& scratchOut() {
  static const std::string made = [] {
    const std::string out = fuzz::scratchDirectory() + "/out";
    std::filesystem::create_directory(out);
    require(chdir(out.c_str()) == 0);
    return out;
  }();
  return made;
}

unsigned char stagingBuffer[STAGING_BUFFER_SIZE];

std::vector<std::string> linesOf(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  require(log.empty() || log.back() == '\n');
  return lines;
}

// The disk the log's first line says was recognised, or nullptr when the log
// is empty.
const KnownDisk* recognisedDisk(const std::vector<std::string>& lines) {
  if (lines.empty()) return nullptr;
  for (const KnownDisk& disk : knownDisks())
    if (lines[0] + "\n" == d88test::recognised(disk.name)) return &disk;
  require(false);
  return nullptr;
}

// The numbers of a warning's line, which must then read exactly as it does.
bool warningNumbers(const std::string& line, const std::regex& pattern, int& first, int& second) {
  std::smatch match;
  if (!std::regex_search(line, match, pattern)) return false;
  first = std::stoi(match[1]);
  second = std::stoi(match[2]);
  return true;
}

// What the log says of one file, from lines[at] on; `at` moves past it.
// Returns the bytes the file holds that were read, or -1 when it was not cut.
int checkFileLines(const std::vector<std::string>& lines, std::size_t& at, const std::string& name,
                   int length) {
  static const std::regex damaged(": only (\\d+) of (\\d+) bytes");
  static const std::regex readErrors(": read errors? in (\\d+) of (\\d+) sector");
  require(at < lines.size());
  if (lines[at] + "\n" == d88test::notCutWarning(name)) {
    ++at;
    return -1;
  }
  require(lines[at++] + "\n" == d88test::cutting(name));
  int readable = length;
  int total = 0;
  if (at < lines.size() && warningNumbers(lines[at], damaged, readable, total)) {
    require(lines[at] + "\n" == d88test::damagedWarning(name, readable, length) && readable > 0 &&
            readable < length && readable % SECTOR_BYTES == 0);
    ++at;
  }
  int errors = 0;
  int sectors = 0;
  if (at < lines.size() && warningNumbers(lines[at], readErrors, errors, sectors)) {
    const std::string counts = std::string("read ") + (errors == 1 ? "error" : "errors") + " in " +
                               std::to_string(errors) + " of " + std::to_string(sectors) +
                               (sectors == 1 ? " sector" : " sectors");
    require(lines[at] + "\n" == d88test::readErrorsWarning(name, counts) && errors >= 1 &&
            errors <= sectors && sectors == (readable + SECTOR_BYTES - 1) / SECTOR_BYTES);
    ++at;
  }
  return readable;
}

std::vector<char> contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void checkImage(D88Reader& reader, int index) {
  LoggedOutput output;
  cutImage(reader, index, output, stagingBuffer);
  const std::vector<std::string> lines = linesOf(output.log);
  std::map<std::string, std::pair<int, int>> cut;  // name: length, bytes read
  if (const KnownDisk* disk = recognisedDisk(lines)) {
    std::size_t at = 1;
    for (const auto& [name, length] : disk->files) {
      const int readable = checkFileLines(lines, at, name, length);
      if (readable >= 0) cut[name] = {length, readable};
    }
    require(at == lines.size());
  }

  for (const auto& entry : std::filesystem::directory_iterator(scratchOut())) {
    const auto file = cut.find(entry.path().filename().string());
    require(file != cut.end());
    const std::vector<char> bytes = contentsOf(entry.path());
    const auto [length, readable] = file->second;
    require(bytes.size() == static_cast<std::size_t>(length));
    for (std::size_t k = static_cast<std::size_t>(readable) + SECTOR_BYTES; k < bytes.size(); ++k)
      require(bytes[k] == 0);
    cut.erase(file);
    std::filesystem::remove(entry.path());
  }
  require(cut.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scratchOut();
  const std::string path = fuzz::writeInput(data, size);
  D88Reader reader;
  require(reader.open(path.c_str()));
  for (int i = 0; i < reader.imageCount(); ++i) checkImage(reader, i);
  return 0;
}
