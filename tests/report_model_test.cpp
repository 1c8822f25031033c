// The report model: what it keeps apart that the text map overlays, what it
// says of a file cut short or followed by bytes it does not read, and the
// JSON it is written as.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <string>

#include "d88/d88_reader.h"
#include "d88_writer.h"
#include "report/build_report.h"
#include "report/json_report.h"
#include "report/json_writer.h"
#include "report/map_marks.h"
#include "report/text_report.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

const MapCell& cellOf(const ImageReport& image, int track, int r) {
  return image.map[static_cast<std::size_t>(track)][static_cast<std::size_t>(r - 1)];
}

// Reads an image held in memory into the model, map and tracks included.
FileReport reportOf(const Bytes& bytes) {
  D88Reader reader;
  reader.openMemory(bytes.data(), bytes.size());
  return reportFile(reader, {true, true});
}

// Disk A with a read error inside MUS101 (file c), MUS103 (file e) stopping
// at a short sector, and the identification sector as it is.
TEST(ReportModel, MapCellsKeepTheSectorUnderTheMarkLaidOverIt) {
  ImageLayout disk = standardDisk('A');
  findSector(disk, 43, 12)->status = 0xB0;
  findSector(disk, 57, 4)->data.resize(100);
  const Bytes bytes = buildImage(disk);
  const FileReport report = reportOf(bytes);
  ASSERT_EQ(report.images.size(), 1u);
  const ImageReport& image = report.images[0];

  const struct {
    int track, r;
    SectorState state;
    int file, stop;
    bool idSector;
    char mark;
  } cases[] = {
      {43, 12, SectorState::ReadError, 2, -1, false, 'C'},  // a capital over its x
      {43, 11, SectorState::Sector, 2, -1, false, 'c'},
      {57, 4, SectorState::Short, -1, 4, false, '!'},  // the stop keeps its s
      {57, 3, SectorState::Sector, 4, -1, false, 'e'},
      {0, 16, SectorState::Sector, -1, -1, true, '*'},
      {0, 15, SectorState::Sector, -1, -1, false, '.'},
      {1, 1, SectorState::Sector, 0, -1, false, 'a'},
  };
  for (const auto& c : cases) {
    const MapCell& cell = cellOf(image, c.track, c.r);
    SCOPED_TRACE("track " + std::to_string(c.track) + " R " + std::to_string(c.r));
    EXPECT_EQ(cell.state, c.state);
    EXPECT_EQ(cell.file, c.file);
    EXPECT_EQ(cell.stop, c.stop);
    EXPECT_EQ(cell.idSector, c.idSector);
    EXPECT_EQ(cellMark(cell), c.mark);
  }

  // JSON's rows hold both strings: the marks as drawn, the sectors under them.
  const std::string json = jsonReport("a.d88", report, {false, true});
  EXPECT_NE(json.find(R"({"c":0,"marks":["...............*","aaaaaaaaaaaaaaaa"],)"
                      R"("sectors":["................","................"]})"),
            std::string::npos);
  EXPECT_NE(json.find(R"({"c":21,"marks":["................","..........cCccc."],)"
                      R"("sectors":["................","...........x...."]})"),
            std::string::npos);
  EXPECT_NE(json.find(R"({"c":28,"marks":["................","..e!fffffffggggg"],)"
                      R"("sectors":["................","...s............"]})"),
            std::string::npos);
}

// A later file's mark replaces an earlier one's, a stop included, and a
// file's mark replaces the identification sector's.
TEST(ReportModel, TheLaterFileInCutOrderIsDrawn) {
  MapCell cell;
  cell.idSector = true;
  EXPECT_EQ(cellMark(cell), '*');
  cell.file = 1;
  EXPECT_EQ(cellMark(cell), 'b');
  cell.stop = 0;
  EXPECT_EQ(cellMark(cell), 'b');
  cell.stop = 3;
  EXPECT_EQ(cellMark(cell), '!');
  cell.file = 5;
  cell.state = SectorState::ReadError;
  EXPECT_EQ(cellMark(cell), 'F');
}

// What the file holds of its images, in text and in JSON.
TEST(ReportModel, SaysWhatTheFileDoesNotHold) {
  ImageLayout small;
  small.name = "S";
  small.tracks[0].sectors.push_back({0, 0, 1, 1, Bytes(256, 7), {}, {}});
  const Bytes image = buildImage(small);  // 688 + 16 + 256 bytes
  ASSERT_EQ(image.size(), 960u);
  const std::string head = "image 0: offset 0, disk size 960, media 0x00 (2D), name \"S\"";
  const std::string body =
      "  not recognised: no identification sector (track 0, C 0 H 0 R 16 N 1)\n"
      "  tracks: 1 present, 0\n";
  const struct {
    const char* what;
    Bytes bytes;
    std::string text;
    std::string jsonTail;
  } cases[] = {
      {"whole", image, head + "\n" + body, R"("in_file":960,)"},
      {"cut short", Bytes(image.begin(), image.begin() + 700),
       head + ", only 700 of its 960 bytes in the file\n" + body, R"("in_file":700,)"},
      {"followed by bytes",
       [&] {
         Bytes more = image;
         more.resize(image.size() + 5, 0xE5);
         return more;
       }(),
       head + "\n" + body + "trailing: 5 bytes after image 0 are not read\n",
       R"("trailing_bytes":5})"},
      {"of no D88", Bytes(100, 'x'), "no images\n",
       R"({"path":"in.d88","images":[],)"
       R"("trailing_bytes":100})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ASSERT_TRUE(writeFile(dir.file("in.d88"), c.bytes));
    const RunResult text = runD88info({"in.d88"}, dir.path());
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, c.text);
    const RunResult json = runD88info({"--json", "in.d88"}, dir.path());
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find(c.jsonTail), std::string::npos) << json.out;
  }
}

// An image whose header cannot be read again when it is selected ends the
// report there, as an error, instead of reporting a header of 0xFF bytes.
TEST(ReportModel, AnImageThatCannotBeSelectedIsAnError) {
  ScratchDir dir;
  const std::string path = dir.file("in.d88");
  ASSERT_TRUE(writeFile(path, buildFile({standardDisk('A'), standardDisk('B')})));
  D88Reader reader;
  ASSERT_TRUE(reader.open(path.c_str()));
  ASSERT_EQ(reader.imageCount(), 2);
  ASSERT_EQ(truncate(path.c_str(), 348848 + 100), 0);  // the second header is gone
  const FileReport report = reportFile(reader, {});
  EXPECT_EQ(report.unreadableImage, 1);
  ASSERT_EQ(report.images.size(), 1u);
  EXPECT_EQ(report.images[0].id.kind->displayName, std::string("Disk A"));

  // Both renderings keep the image read, as a file of it alone shows it.
  const std::string alone = dir.file("alone.d88");
  ASSERT_TRUE(writeFile(alone, buildImage(standardDisk('A'))));
  D88Reader aloneReader;
  ASSERT_TRUE(aloneReader.open(alone.c_str()));
  const ReportScope scope{true, true};
  const FileReport whole = reportFile(aloneReader, scope);
  const FileReport stopped = reportFile(reader, scope);
  const std::string wholeJson = jsonReport(path, whole, scope);
  const std::string images = wholeJson.substr(0, wholeJson.find(",\"trailing_bytes\":"));
  EXPECT_EQ(jsonReport(path, stopped, scope),
            images + ",\"error\":\"cannot read image 1 of " + path + "\"}\n");
  EXPECT_EQ(textReport(stopped, scope, Language::English),
            textImage(whole.images[0], scope, Language::English))
      << "no trailing line";
  EXPECT_EQ(unreadableImageText(path, stopped, Language::English),
            "cannot read image 1 of " + path);
}

TEST(JsonWriter, EscapesWhatJsonMustAndReplacesWhatIsNotUtf8) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\" \\o/", R"("say \"hi\" \\o/")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"\xE3\x83\x87\xF0\x9F\x92\xBE", "\"\xE3\x83\x87\xF0\x9F\x92\xBE\""},  // valid UTF-8 stays
      {"\x82\xA0", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                          // Shift_JIS bytes
      {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                          // an overlong NUL
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},          // a surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // > U+10FFFF
      {"a\xE3\x83", "\"a\xEF\xBF\xBD\xEF\xBF\xBD\""},                                // cut short
  };
  for (const auto& c : cases) {
    JsonWriter json;
    json.value(c.in);
    EXPECT_EQ(json.line(), std::string(c.out) + "\n");
  }
  JsonWriter nested;
  nested.beginObject().key("a").beginArray().value(1).value(true).null().endArray();
  nested.key("b").beginObject().endObject().endObject();
  EXPECT_EQ(nested.line(), R"({"a":[1,true,null],"b":{}})"
                           "\n");
}

}  // namespace

namespace {

std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    ++count;
  return count;
}

// A flux image's record that a vote of revolutions made good is tagged where
// its track lists it, in the text and in JSON, and nowhere else; places the
// image does not have are passed over.
TEST(ReportModel, VotedRecordsAreTaggedWhereTheirTrackListsThem) {
  ImageLayout disk = standardDisk('B');
  findSector(disk, 5, 9)->status = 0x10;
  findSector(disk, 5, 9)->deleted = 0x10;
  const Bytes bytes = buildImage(disk);
  FileReport report = reportOf(bytes);
  const ReportScope tracks{true, false};
  const std::string plainText = textReport(report, tracks, Language::English);
  const std::string plainJson = jsonReport("b.scp", report, tracks);
  EXPECT_EQ(occurrences(plainText + plainJson, "voted"), 0u);

  markVotedRecords(report, {{2, 3}, {5, 8}, {2, 99}, {170, 0}});
  const std::string text = textReport(report, tracks, Language::English);
  EXPECT_NE(text.find(" 1/0/3/1 1/0/4/1[voted] 1/0/5/1 "), std::string::npos) << text;
  EXPECT_NE(text.find(" 2/1/9/1[st=10,del,voted] "), std::string::npos) << text;
  EXPECT_EQ(occurrences(text, "voted"), 2u);
  const std::string json = jsonReport("b.scp", report, tracks);
  EXPECT_EQ(occurrences(json, R"("voted":true)"), 2u);
  EXPECT_NE(json.find(R"("r":4,"n":1,"density":0,"deleted":0,"status":0,"size":256,)"
                      R"("read_error":false,"voted":true})"),
            std::string::npos);
}

}  // namespace
