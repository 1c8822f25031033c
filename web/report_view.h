// The report of a file as the page shows it: every word of it rendered here,
// by the text report's own functions where the text report says the same
// thing, so that the page's script only lays the words out.
#pragma once

#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "catalog/language.h"
#include "report/report_model.h"

// What a colour says: whole, read errors or damage, not cut, or nothing of
// the sort (an image that is none of the four disks).
enum class Tone { Good, Warning, Bad, Neutral };

struct CellView {
  char mark = '-';  // as the text map draws it
  SectorState sector = SectorState::None;
  int file = -1;  // the place in the image's files of the file the mark stands for
  bool readError = false;
  bool stop = false;         // the mark stands for a file's run that stops here
  bool ident = false;        // the mark stands for the identification sector
  std::vector<int> details;  // its lines of words, as places in the image's detailLines
};

struct KeyView {
  std::string words;  // what the entry's mark stands for
  CellView cell;      // a cell it stands for, without details
};

struct FileView {
  std::string name;
  int track = 0;
  int r = 0;
  int length = 0;
  std::string state;  // the words of the text report's file line
  Tone tone = Tone::Neutral;
};

// A cylinder's row of the map: R 1 ... 16 of head 0, then of head 1.
struct MapRowView {
  int c = 0;
  std::array<std::array<CellView, MAP_SECTORS>, 2> heads;
};

struct ImageView {
  int index = 0;
  std::string header;          // the text report's header line
  std::string recognition;     // its recognition line, with the files' counts
  std::string verdict;         // the --brief words
  int wholeFiles = 0;          // its files d88cut cuts whole from sectors read normally
  std::string counts;          // the --brief words of its files; empty for none of the four
  std::string tracks;          // its tracks line
  std::string cutShort;        // how much of it the file holds when not all; else empty
  const char* disk = nullptr;  // the disk's name; nullptr for none of the four
  Tone tone = Tone::Neutral;
  std::vector<FileView> files;
  std::vector<MapRowView> rows;
  std::vector<std::string> detailLines;  // the lines of the cells' details, a line shared once
  std::vector<KeyView> key;
};

struct ReportView {
  // What the file is, in one line: "no D88 image", "2 images: Disk A (7 of 7
  // files complete), not recognised (no identification sector)".
  std::string summary;
  Tone tone = Tone::Neutral;  // its images' worst
  std::string nothingToCut;   // why d88cut writes no file; empty when it writes one
  std::string trailing;       // the text report's trailing line, or empty
  // The disk d88merge takes the file for a dump of, by merge/same_disk's
  // rule over its images; nullptr for none.
  const char* mergeDisk = nullptr;
  std::vector<ImageView> images;
};

// The sectors of a merged file that its merge settled on a tie, each as
// its image's index, its track and its R.
using ContestedSectors = std::set<std::tuple<int, int, int>>;

// The view of the report of the file named `name`, built with the tracks
// and the map in its scope, in `language`. A file of a merged image that
// holds a `contested` sector is no whole file: its merge chose one of two
// datas on a tie, and the view says so, with the image's verdict.
ReportView reportView(const std::string& name, const FileReport& report, Language language,
                      const ContestedSectors& contested = {});
