// The page's view of a report: its words are the text report's where both
// say a thing, its cells are the text map's, and what it adds (the card's
// first line, why nothing is cut, the tones, a cell's details) is told
// against fixed facts of the fixtures.
#include "web/report_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "d88_writer.h"
#include "report/build_report.h"
#include "report/text_report.h"
#include "web/page_api.h"

using namespace d88test;

namespace {

constexpr ReportScope EVERYTHING{true, true};

FileReport reportOf(const Bytes& bytes) {
  D88Reader reader;
  reader.openMemory(bytes.data(), bytes.size());
  return reportFile(reader, EVERYTHING);
}

// The sample's first damaged dump: a data CRC error in DRIVER (track 1
// R 7) and MUS103 cut short by a lost sector (track 57 R 4).
ImageLayout damagedDiskA() {
  ImageLayout disk = standardDisk('A', "DUMP");
  findSector(disk, 1, 7)->status = 0xB0;
  removeSector(disk, 57, 4);
  return disk;
}

// Disk A with nothing but its identification track: no file's first sector.
ImageLayout lostDiskA() {
  ImageLayout disk = standardDisk('A');
  for (int track = 1; track < STANDARD_TRACKS; ++track) disk.tracks.erase(track);
  return disk;
}

ImageLayout writeProtected(ImageLayout disk) {
  disk.writeProtect = 0x10;
  return disk;
}

struct Case {
  const char* what;
  Bytes bytes;
  const char* summary;
  const char* nothingToCut;  // "" when d88cut writes a file
  Tone tone;
};

std::vector<Case> cases() {
  Bytes trailing = buildFile({standardDisk('C')});
  trailing.insert(trailing.end(), {1, 2, 3});
  return {
      {"not a D88 file", Bytes{'n', 'o', 't', 'e', 's', '\n'}, "no D88 image",
       "Nothing to cut: the file holds no D88 image.", Tone::Neutral},
      {"a whole disk", buildFile({standardDisk('B')}), "1 image: Disk B (12 of 12 files complete)",
       "", Tone::Good},
      {"a damaged disk", buildFile({damagedDiskA()}),
       "1 image: Disk A (5 of 7 files complete, 1 with read errors, 1 damaged)", "", Tone::Warning},
      {"no file's first sector", buildFile({lostDiskA()}),
       "1 image: Disk A (0 of 7 files complete, 7 not cut)",
       "Nothing to cut: no file's first sector could be read.", Tone::Bad},
      {"none of the four", buildFile({standardDisk(0xE5)}),
       "1 image: not recognised (identification byte 0xE5)",
       "Nothing to cut: no image is Disk A, Disk B, Disk C or Utility Vol.1.", Tone::Neutral},
      {"a disk and another", buildFile({writeProtected(standardDisk('U')), standardDisk(0xE5)}),
       "2 images: Utility Vol.1 (2 of 2 files complete), not recognised (identification byte "
       "0xE5)",
       "", Tone::Good},
      {"a lost disk beside a whole one", buildFile({standardDisk('B'), lostDiskA()}),
       "2 images: Disk B (12 of 12 files complete), Disk A (0 of 7 files complete, 7 not cut)", "",
       Tone::Bad},
      {"bytes after the image", trailing, "1 image: Disk C (1 of 1 files complete)", "",
       Tone::Good},
      {"many images of one disk alike",
       buildFile({standardDisk('B'), standardDisk('B'), standardDisk('B')}),
       "Disk B × 3 (12 of 12 files complete each)", "", Tone::Good},
      {"runs of images alike, said in turn",
       buildFile({standardDisk('B'), standardDisk('B'), lostDiskA(), standardDisk('B')}),
       "4 images: Disk B × 2 (12 of 12 files complete each), Disk A (0 of 7 files complete, 7 "
       "not cut), Disk B (12 of 12 files complete)",
       "", Tone::Bad},
      {"images of other disks alike", buildFile({standardDisk(0xE5), standardDisk(0xE5)}),
       "not recognised (identification byte 0xE5) × 2",
       "Nothing to cut: no image is Disk A, Disk B, Disk C or Utility Vol.1.", Tone::Neutral},
  };
}

TEST(ReportView, SaysWhatTheFileIsAndWhyNothingIsCut) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const ReportView view = reportView("f.d88", reportOf(c.bytes), Language::English);
    EXPECT_EQ(view.summary, c.summary);
    EXPECT_EQ(view.nothingToCut, c.nothingToCut);
    EXPECT_EQ(view.tone, c.tone);
    // d88cut itself, not the view's reasoning, says whether a file comes out.
    EXPECT_EQ(view.nothingToCut.empty(),
              !cut("a.d88", c.bytes.data(), c.bytes.size()).files.empty());
  }
}

// Each word of the view that the text report also says, in the text
// report's own line: a line of `text` is `line` exactly.
void expectLine(const std::string& text, const std::string& line) {
  EXPECT_NE(("\n" + text).find("\n" + line + "\n"), std::string::npos) << line;
}

TEST(ReportView, WordsAndMarksAreTheTextReports) {
  for (const Language language : {Language::English, Language::Japanese}) {
    for (const Case& c : cases()) {
      SCOPED_TRACE(std::string(c.what) + (language == Language::Japanese ? " (ja)" : ""));
      const FileReport report = reportOf(c.bytes);
      const std::string text = textReport(report, EVERYTHING, language);
      const ReportView view = reportView("f.d88", report, language);
      ASSERT_EQ(view.images.size(), report.images.size());
      if (!view.trailing.empty()) expectLine(text, view.trailing);
      EXPECT_EQ(view.trailing.empty(), c.what != std::string("bytes after the image"));
      for (const ImageView& image : view.images) {
        expectLine(text, image.header);
        // The overview shows the disk and its files' counts apart: together they are the verdict.
        if (image.disk != nullptr)
          EXPECT_EQ(std::string(image.disk) + ": " + image.counts, image.verdict);
        else
          EXPECT_EQ(image.counts, "");
        expectLine(text, "  " + image.tracks);
        for (const MapRowView& row : image.rows) {
          std::string marks[2];
          for (std::size_t head = 0; head < 2; ++head)
            for (const CellView& cell : row.heads[head]) marks[head] += cell.mark;
          const std::string number = std::to_string(row.c);
          expectLine(text, "    C " + std::string(number.size() < 2 ? 1 : 0, ' ') + number + "  " +
                               marks[0] + "  " + marks[1]);
        }
        for (const KeyView& entry : image.key)
          EXPECT_NE(text.find(entry.words.substr(entry.words.find(": ") + 1)), std::string::npos)
              << entry.words;
        if (language != Language::English) continue;
        // The English lines around the words the view takes from them.
        const std::string recognised = image.recognition.substr(0, image.recognition.find(": "));
        EXPECT_NE(text.find("\n  " + recognised), std::string::npos) << recognised;
        for (const FileView& file : image.files)
          expectLine(text, "  file " + file.name + ": track " + std::to_string(file.track) + " R " +
                               std::to_string(file.r) + ", " + std::to_string(file.length) +
                               " bytes: " + file.state);
      }
    }
  }
}

// The lines of a cell's details.
std::vector<std::string> linesOf(const ImageView& image, const CellView& cell) {
  std::vector<std::string> lines;
  for (const int line : cell.details)
    lines.push_back(image.detailLines.at(static_cast<std::size_t>(line)));
  return lines;
}

// A cell of `image` whose flags satisfy `pick`; fails when there is none.
template <class Pick>
const CellView& findCell(const ImageView& image, Pick pick) {
  for (const MapRowView& row : image.rows)
    for (const auto& head : row.heads)
      for (const CellView& cell : head)
        if (pick(cell)) return cell;
  ADD_FAILURE() << "no such cell";
  static const CellView NONE;
  return NONE;
}

TEST(ReportView, CellsTellTheirFileReadErrorStopAndIdentification) {
  const ReportView view =
      reportView("f.d88", reportOf(buildFile({damagedDiskA()})), Language::English);
  const ImageView& image = view.images.at(0);
  ASSERT_EQ(image.rows.size(), 40U);
  // DRIVER, read with an error, and the damaged MUS103 are not whole.
  EXPECT_EQ(image.wholeFiles, 5);

  // Track 1 R 7, in DRIVER, with its data CRC error.
  const CellView& driverError = image.rows[0].heads[1][6];
  EXPECT_EQ(driverError.mark, 'A');
  EXPECT_EQ(driverError.file, 0);
  EXPECT_TRUE(driverError.readError);
  EXPECT_EQ(linesOf(image, driverError),
            (std::vector<std::string>{
                "track 1 (C 0 H 1), R 7: sector with a read error", "C/H/R/N 0/1/7/1",
                "status 0xB0 (data CRC error)", "deleted mark: no", "density: double (MFM)",
                "data size: 256 bytes", "file: DRIVER (this sector has a read error)"}));

  // MUS103 starts at track 57 R 3 and stops at the lost R 4.
  const CellView& stop = image.rows[28].heads[1][3];
  EXPECT_EQ(stop.mark, '!');
  EXPECT_TRUE(stop.stop);
  EXPECT_EQ(stop.file, -1);
  EXPECT_EQ(linesOf(image, stop), (std::vector<std::string>{"track 57 (C 28 H 1), R 4: no sector",
                                                            "a file's run stops here"}));

  const CellView& ident = findCell(image, [](const CellView& cell) { return cell.ident; });
  EXPECT_EQ(ident.mark, '*');
  EXPECT_EQ(linesOf(image, ident).front(), "track 0 (C 0 H 0), R 16: sector");
  EXPECT_EQ(linesOf(image, ident).back(), "the identification sector");

  // A sector of no file tells its record and nothing more.
  const CellView& plain = image.rows[39].heads[0][0];
  EXPECT_EQ(plain.mark, '.');
  EXPECT_EQ(plain.file, -1);
  EXPECT_EQ(plain.details.size(), 6U);

  // Every cell that draws a file's letter points at that file.
  const CellView& lettered = findCell(image, [](const CellView& cell) { return cell.file == 3; });
  EXPECT_EQ(lettered.mark, 'd');
  EXPECT_EQ(linesOf(image, lettered).back(), "file: MUS102");
}

// A cell states the one record a read of its sector meets. A record whose
// sector count is 0 ends the reader's search of the track, so the sectors
// after it are not there for d88cut, and their cells say so with no record
// beside it; a record found says its own size and status, not a later one's.
TEST(ReportView, ACellTellsTheRecordTheReadMeets) {
  ImageLayout disk = standardDisk('B');
  SectorLayout* stopper = findSector(disk, 60, 3);
  stopper->count = 0;
  SectorLayout* shortOne = findSector(disk, 61, 2);
  shortOne->data.resize(100);
  shortOne->status = 0xE0;
  // A second record of R 2 after it, whole: the read meets the first.
  disk.tracks[61].sectors.push_back(*findSector(disk, 61, 1));
  disk.tracks[61].sectors.back().r = 2;
  const ReportView view = reportView("f.d88", reportOf(buildFile({disk})), Language::English);
  const ImageView& image = view.images.at(0);

  const struct {
    int track, r;
    std::vector<std::string> lines;
  } cases[] = {
      {60,
       2,
       {"track 60 (C 30 H 0), R 2: sector", "C/H/R/N 30/0/2/1", "status 0x00 (normal)",
        "deleted mark: no", "density: double (MFM)", "data size: 256 bytes"}},
      {60, 3, {"track 60 (C 30 H 0), R 3: no sector"}},
      {60, 9, {"track 60 (C 30 H 0), R 9: no sector"}},
      {61,
       2,
       {"track 61 (C 30 H 1), R 2: sector with a read error", "C/H/R/N 30/1/2/1",
        "status 0xE0 (no address mark)", "deleted mark: no", "density: double (MFM)",
        "data size: 100 bytes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.track) + " R " + std::to_string(c.r));
    const CellView& cell =
        image.rows.at(static_cast<std::size_t>(c.track / 2))
            .heads[static_cast<std::size_t>(c.track % 2)][static_cast<std::size_t>(c.r - 1)];
    // What the cell says of a file is told by another test.
    std::vector<std::string> lines = linesOf(image, cell);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                 return line.rfind("file: ", 0) == 0 ||
                                        line == "a file's run stops here";
                               }),
                lines.end());
    EXPECT_EQ(lines, c.lines);
  }
}

// The disk the merge panel groups a dump under is d88merge's: an image that
// is not recognised is passed over, and two disks make none.
TEST(ReportView, TellsTheDiskAMergeTakesTheDumpFor) {
  const struct {
    const char* what;
    std::vector<ImageLayout> images;
    const char* disk;
  } cases[] = {
      {"one disk", {standardDisk('A')}, "Disk A"},
      {"a disk and an image that is none", {standardDisk(0xE5), standardDisk('A')}, "Disk A"},
      {"the same disk twice", {standardDisk('B'), standardDisk('B')}, "Disk B"},
      {"none of the four", {standardDisk(0xE5)}, nullptr},
      {"two disks", {standardDisk('A'), standardDisk('B')}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReportView view = reportView("f.d88", reportOf(buildFile(c.images)), Language::English);
    EXPECT_STREQ(view.mergeDisk, c.disk);
  }
}

TEST(ReportView, KeySamplesAreCellsOfTheirMarks) {
  const ReportView view =
      reportView("f.d88", reportOf(buildFile({damagedDiskA()})), Language::English);
  std::string marks;
  for (const KeyView& entry : view.images.at(0).key) marks += entry.cell.mark;
  EXPECT_EQ(marks, "*abcdefgA!.sx-");
  const KeyView& capital = view.images[0].key[8];
  EXPECT_EQ(capital.words, "capital letter: a file's sector with a read error");
  EXPECT_TRUE(capital.cell.readError);
  EXPECT_EQ(capital.cell.file, 0);
  EXPECT_TRUE(view.images[0].key[9].cell.stop);
  EXPECT_TRUE(view.images[0].key[0].cell.ident);
}

TEST(ReportView, TellsAnImageTheFileCutsShort) {
  Bytes bytes = buildFile({standardDisk('B'), standardDisk('C')});
  bytes.resize(bytes.size() - 1000);
  const FileReport report = reportOf(bytes);
  const ReportView view = reportView("f.d88", report, Language::English);
  ASSERT_EQ(view.images.size(), 2U);
  EXPECT_EQ(view.images[0].cutShort, "");
  const std::uint32_t size = report.images[1].diskSize;
  EXPECT_EQ(view.images[1].cutShort, "cut short: " + std::to_string(size - 1000) + " of its " +
                                         std::to_string(size) + " bytes in the file");
}

TEST(ReportView, AFileWithASectorItsMergeSettledOnATieIsNoWholeFile) {
  const FileReport report = reportOf(buildFile({standardDisk('B')}));
  const CutEntry& first = report.images[0].files[0].cut.entry;
  const ReportView view =
      reportView("m.d88", report, Language::English, {{0, first.track, first.sector}});
  const ImageView& image = view.images[0];
  EXPECT_EQ(image.files[0].state, "complete, contested in the merge");
  EXPECT_EQ(image.files[0].tone, Tone::Warning);
  EXPECT_EQ(image.files[1].tone, Tone::Good);
  EXPECT_EQ(image.counts, "12 of 12 files complete, 1 contested in the merge");
  EXPECT_EQ(image.wholeFiles, 11);
  EXPECT_EQ(image.tone, Tone::Warning);
  // A tie in a sector of no file, or in another image, leaves the files whole.
  for (const ContestedSectors& elsewhere :
       {ContestedSectors{{0, 0, 16}}, ContestedSectors{{1, first.track, first.sector}}}) {
    const ImageView whole = reportView("m.d88", report, Language::English, elsewhere).images[0];
    EXPECT_EQ(whole.counts, "12 of 12 files complete");
    EXPECT_EQ(whole.tone, Tone::Good);
  }
}

TEST(ReportView, SpeaksTheLanguageAsked) {
  const Bytes notes = {'n', 'o', 't', 'e', 's', '\n'};
  const ReportView view = reportView("f.d88", reportOf(notes), Language::Japanese);
  EXPECT_EQ(view.summary, "D88 イメージがありません");
  EXPECT_EQ(view.nothingToCut,
            "切り出すものはありません。このファイルには D88 イメージがありません。");
}

TEST(ReportView, ComesWithInspectOnlyWhenAsked) {
  const Bytes bytes = buildFile({standardDisk('B')});
  const Inspection plain =
      inspect("b.d88", bytes.data(), bytes.size(), ReportScope{}, Language::English);
  const Inspection viewed =
      inspect("b.d88", bytes.data(), bytes.size(), ReportScope{}, Language::English, true);
  EXPECT_TRUE(plain.view.empty());
  EXPECT_EQ(viewed.text, plain.text);  // the view's wider report leaves the text as asked
  EXPECT_EQ(viewed.json, plain.json);
  EXPECT_EQ(viewed.view.rfind("{\"summary\":\"1 image: Disk B (12 of 12 files complete)\"", 0), 0U)
      << viewed.view.substr(0, 80);
}

}  // namespace
