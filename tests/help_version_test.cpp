// --help and --version, answered alike by the three tools: the usage or
// "TOOL VERSION" on standard output, nothing on standard error, status 0
// and no file written.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool_runner.h"

using namespace d88test;

namespace {

using Runner = RunResult (*)(const std::vector<std::string>&, const std::string&,
                             const RunOptions&);

TEST(HelpAndVersion, EveryToolAnswersAlike) {
  const struct {
    const char* tool;
    Runner run;
    std::vector<std::string> args;
    std::string outStart;  // the whole output for --version
  } cases[] = {
      {"d88cut", runD88cut, {"--help"}, "Usage: d88cut FILE\n       d88cut --help | --version\n"},
      {"d88cut", runD88cut, {"--version"}, "d88cut " D88CUT_VERSION "\n"},
      {"d88info", runD88info, {"--help"}, "Usage: d88info [--tracks] [--map] FILE...\n"},
      {"d88info", runD88info, {"--version"}, "d88info " D88CUT_VERSION "\n"},
      {"d88info", runD88info, {"--version", "in.d88"}, "d88info " D88CUT_VERSION "\n"},
      {"d88merge", runD88merge, {"--help"}, "Usage: d88merge [--json] [-o OUT] DUMP...\n"},
      {"d88merge", runD88merge, {"--version"}, "d88merge " D88CUT_VERSION "\n"},
      {"d88merge",
       runD88merge,
       {"-o", "out.d88", "--version", "a.d88"},
       "d88merge " D88CUT_VERSION "\n"},
  };
  for (const auto& c : cases) {
    std::string shown = c.tool;
    for (const std::string& arg : c.args) shown += " " + arg;
    SCOPED_TRACE(shown);
    ScratchDir dir;
    const RunResult run = c.run(c.args, dir.path(), {});
    EXPECT_EQ(run.status, 0);
    if (c.args[0] == "--help") {
      EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
    } else {
      EXPECT_EQ(run.out, c.outStart) << "the project's version, alone";
    }
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(dir.entries().empty());
  }
}

// The characters of a UTF-8 line.
std::vector<char32_t> characters(const std::string& line) {
  std::vector<char32_t> found;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && at + k < line.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(line[at + k]) & 0x3F);
    found.push_back(c);
    at += length;
  }
  return found;
}

// A character a terminal shows two columns wide: kana, kanji, Hangul,
// full-width forms and the CJK punctuation among them.
bool wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool kanji(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || c == 0x3005; }
bool katakana(char32_t c) { return c >= 0x30A0 && c <= 0x30FF; }

std::size_t columns(const std::vector<char32_t>& line) {
  std::size_t width = 0;
  for (const char32_t c : line) width += wide(c) ? 2 : 1;
  return width;
}

// Why a help line does not read well where it breaks, or "": wider than
// 80 columns; a line that goes on a sentence starting with a particle, a
// suffix or closing punctuation; a word cut between two lines (kanji and
// kanji, katakana and katakana); a 「…」 quote cut in two.
std::string lineProblem(const std::vector<char32_t>& before, const std::vector<char32_t>& line) {
  if (columns(line) > 80) return "wider than 80 columns";
  std::size_t first = 0;
  while (first < line.size() && line[first] == U' ') ++first;
  const std::u32string text(line.begin() + static_cast<std::ptrdiff_t>(first), line.end());
  if (!before.empty() && !text.empty()) {
    for (const char32_t* start : {U"は", U"が", U"を", U"に", U"で", U"と", U"の", U"も", U"へ",
                                  U"や", U"か", U"ごと", U"、", U"。", U"」", U")", U"ー", U"っ"})
      if (text.rfind(start, 0) == 0)
        return "starts with a particle, a suffix or closing punctuation";
    const char32_t end = before.back();
    if ((kanji(end) && kanji(text[0])) || (katakana(end) && katakana(text[0])))
      return "cuts a word";
  }
  std::ptrdiff_t open = 0;
  for (const char32_t c : text) open += c == U'「' ? 1 : c == U'」' ? -1 : 0;
  if (open != 0) return "cuts a quote in two";
  return "";
}

// Every tool's help, in English and in Japanese, fits an 80-column terminal
// and breaks its lines between words.
TEST(HelpAndVersion, HelpFitsEightyColumnsAndBreaksBetweenWords) {
  const struct {
    const char* tool;
    Runner run;
  } tools[] = {{"d88cut", runD88cut}, {"d88info", runD88info}, {"d88merge", runD88merge}};
  const std::vector<std::vector<std::string>> locales = {{}, {"LANG=ja_JP.UTF-8"}};
  for (const auto& tool : tools)
    for (const auto& locale : locales) {
      SCOPED_TRACE(std::string(tool.tool) + (locale.empty() ? "" : " under " + locale[0]));
      ScratchDir dir;
      RunOptions options;
      options.locale = locale;
      const RunResult run = tool.run({"--help"}, dir.path(), options);
      ASSERT_EQ(run.status, 0);
      std::istringstream lines(run.out);
      std::vector<char32_t> before;
      for (std::string line; std::getline(lines, line);) {
        const std::vector<char32_t> now = characters(line);
        EXPECT_EQ(lineProblem(before, now), "") << line;
        before = now;
      }
    }
}

}  // namespace
