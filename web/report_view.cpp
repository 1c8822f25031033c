/*
 * Turns a file's report into words, colours and map cells in one language. reportView words the
 * file as a whole, then imageView builds the view of each image, with fileTone and worst giving
 * colours and mapRows the cells. Cells carry no text: DetailLines gathers an image's lines in one
 * vector and the cells keep places in it, so rows and lines belong together. A null id.kind marks
 * an unrecognised image and is tested before the disk's name is read. Contested sectors lower an
 * image's tone after its ordinary one is worked out, so the tone of the whole is taken from
 * finished image views.
 */
#include "web/report_view.h"

#include <algorithm>
#include <map>
#include <utility>

#include "catalog/catalog.h"
#include "d88/hex_text.h"
#include "merge/same_disk.h"
#include "report/brief_text.h"
#include "report/map_marks.h"
#include "report/text_report.h"

namespace {

// Wholeness is asked first, so the state decides only between the two lesser tones: NotCut is Bad,
// and whatever else falls short of whole is a Warning.
Tone fileTone(const FileOutcome& file) {
  if (file.whole()) return Tone::Good;
  return file.state == FileState::NotCut ? Tone::Bad : Tone::Warning;
}

// The worst of `tones`, as the colour of the whole says it: a file not cut
// outweighs any damage, and damage a whole disk; Neutral when there are none.
Tone worst(const std::vector<Tone>& tones) {
  Tone tone = Tone::Neutral;
  for (const Tone of : tones) {
    if (of == Tone::Bad) return Tone::Bad;
    // Good replaces Neutral alone, so it cannot hide an earlier Warning: Good, Warning, Good ends
    // as Warning. Bad needs no such care, as it returns at once.
    if (of == Tone::Warning || (of == Tone::Good && tone == Tone::Neutral)) tone = of;
  }
  return tone;
}

// Green only for a disk whose every file comes out whole.
Tone imageTone(const ImageReport& image) {
  if (image.id.kind == nullptr) return Tone::Neutral;
  // The Good put in first makes a recognised image with an empty file list come out Good; without
  // it worst would answer Neutral, the tone of an unrecognised image.
  std::vector<Tone> tones{Tone::Good};
  for (const FileOutcome& file : image.files) tones.push_back(fileTone(file));
  return worst(tones);
}

// What one image is, in the summary's words; `each` words the files'
// counts as those of every image of a run.
std::string imageSaid(const ImageReport& image, Language language) {
  if (image.id.kind == nullptr)
    return fillIn(translate(language, "not recognised ({0})"),
                  {unrecognisedReason(image.id, language)});
  return fillIn(translate(language, "{0} ({1})"),
                {image.id.kind->displayName, fileCountsText(image.files, language)});
}

// A run of `count` images alike, said once: "Disk B × 64 (12 of 12 files
// complete each)", so that a file of many dumps of one disk reads in a line.
std::string runSaid(const ImageReport& image, std::size_t count, Language language) {
  // A run of one takes imageSaid's words as they are, without a multiplier or "each".
  if (count == 1) return imageSaid(image, language);
  const std::string times = std::to_string(count);
  if (image.id.kind == nullptr)
    return fillIn(translate(language, "{0} × {1}"), {imageSaid(image, language), times});
  return fillIn(translate(language, "{0} × {1} ({2} each)"),
                {image.id.kind->displayName, times, fileCountsText(image.files, language)});
}

// Joins neighbouring images that read alike into runs, words each run once, and adds what
// unreadableImageText says, if anything.
std::string summaryText(const std::string& name, const FileReport& report, Language language) {
  // A negative unreadableImage means there was none. A file with no images but with an unreadable
  // one goes on, so that the text can say so.
  if (report.images.empty() && report.unreadableImage < 0)
    return translate(language, "no D88 image");
  std::string list;
  std::size_t runs = 0;
  // The loop header has no step because the body moves `first` to the end of the run it has just
  // worded. For images A, A, B the runs are [0, 2) and [2, 3).
  for (std::size_t first = 0; first < report.images.size();) {
    const std::string said = imageSaid(report.images[first], language);
    // Images are compared by their words, so two dumps of one disk with equal counts join even
    // when their damage lies in different places. Only neighbours join: A, B, A makes three runs.
    std::size_t end = first + 1;
    while (end < report.images.size() && imageSaid(report.images[end], language) == said) ++end;
    const std::string run = runSaid(report.images[first], end - first, language);
    // Even the comma comes from a translated pattern, so the list is folded one run at a time and
    // a language can have its own separator.
    list = list.empty() ? run : fillIn(translate(language, "{0}, {1}"), {list, run});
    ++runs;
    first = end;
  }
  // Three images alike read "Disk B × 3 (... each)" with no count in front, while one Disk A and
  // two like Disk B read "3 images: Disk A (...), Disk B × 2 (... each)".
  const std::size_t count = report.images.size();
  // One run of many images says their count itself.
  std::string text =
      runs == 1 && count > 1
          ? list
          : fillIn(translatePlural(language, "{0} image: {1}", "{0} images: {1}", count),
                   {std::to_string(count), list});
  const std::string unreadable = unreadableImageText(name, report, language);
  if (!unreadable.empty()) text = fillIn(translate(language, "{0}; {1}"), {text, unreadable});
  return text;
}

// Why d88cut writes no file for the report, or empty when it writes one: it
// writes every file of a recognised image whose first sector it reads.
std::string nothingToCut(const FileReport& report, Language language) {
  bool recognised = false;
  for (const ImageReport& image : report.images) {
    if (image.id.kind == nullptr) continue;
    recognised = true;
    // One file in another state than NotCut is enough to end the search, whichever image holds it.
    for (const FileOutcome& file : image.files)
      if (file.state != FileState::NotCut) return "";
  }
  // The reasons are tested from the broadest down. An empty image list also leaves `recognised`
  // false, so testing that first would give the wrong reason.
  if (report.images.empty())
    return translate(language, "Nothing to cut: the file holds no D88 image.");
  if (!recognised)
    return translate(language,
                     "Nothing to cut: no image is Disk A, Disk B, Disk C or Utility Vol.1.");
  return translate(language, "Nothing to cut: no file's first sector could be read.");
}

// The recognition line of the text report, with what d88cut would make of
// the files of a recognised disk.
std::string recognitionWithCounts(const ImageReport& image, Language language) {
  if (image.id.kind == nullptr)
    return fillIn(translate(language, "not recognised: {0}"),
                  {unrecognisedReason(image.id, language)});
  return fillIn(translate(language, "{0}: {1}"),
                {recognitionText(image.id, language), fileCountsText(image.files, language)});
}

// Words a sector's status byte. A value outside the table has no meaning to show, so its hex
// stands in both places: 0x20 gives "status 0x20 (0x20)".
std::string statusText(int status, Language language) {
  const char* meaning = nullptr;
  switch (status) {
    case 0x00:
      meaning = translate(language, "normal");
      break;
    case 0x10:
      meaning = translate(language, "deleted mark");
      break;
    case 0xA0:
      meaning = translate(language, "ID CRC error");
      break;
    case 0xB0:
      meaning = translate(language, "data CRC error");
      break;
    case 0xE0:
      meaning = translate(language, "no address mark");
      break;
    case 0xF0:
      meaning = translate(language, "no data mark");
      break;
    default:
      break;
  }
  const std::string hex = "0x" + hexByte(status);
  return fillIn(translate(language, "status {0} ({1})"), {hex, meaning != nullptr ? meaning : hex});
}

std::string densityText(int density, Language language) {
  if (density == DENSITY_DOUBLE) return translate(language, "density: double (MFM)");
  if (density == DENSITY_SINGLE) return translate(language, "density: single (FM)");
  return fillIn(translate(language, "density: {0}"), {"0x" + hexByte(density)});
}

// The lines of the cells' details of an image. The lines that many cells
// share (a normal status, a file's name) are made once and kept once.
class DetailLines {
 public:
  // Keeps a reference to the caller's vector, which must outlive this object. `lines` is the store
  // that the returned places refer to.
  DetailLines(std::vector<std::string>& lines, Language language)
      : lines_(lines), language_(language) {}

  Language language() const { return language_; }

  // Returns the new line's place. Lines are only appended, so a place stays right while the vector
  // grows, which a pointer or reference to a line might not.
  int add(std::string line) {
    lines_.push_back(std::move(line));
    return static_cast<int>(lines_.size()) - 1;
  }

  // The line of `kind` for `value`, made by `make` the first time.
  template <class Make>
  int shared(int kind, int value, Make make) {
    // The language is not part of the key, since one DetailLines serves a single language.
    const auto found = shared_.find({kind, value});
    if (found != shared_.end()) return found->second;
    // `make` runs here and nowhere else, so the work of wording a line is spared when it is
    // already known.
    const int at = add(make());
    shared_.emplace(std::make_pair(kind, value), at);
    return at;
  }

 private:
  std::vector<std::string>& lines_;
  Language language_;
  // Maps a SharedLine kind and a value to the place of its line in lines_.
  std::map<std::pair<int, int>, int> shared_;
};

// The kinds keep equal values apart in DetailLines: status 0 and deleted mark 0 are {STATUS, 0}
// and {DELETED, 0}, two different lines.
enum SharedLine { STATUS, DELETED, DENSITY, DATA_SIZE, FILE_NAME, FILE_READ_ERROR, RUN_STOPS, ID };

// The lines of the record that the map's walk found for a cell of `track`.
void addRecordLines(std::vector<int>& details, int track, int r, const MapCell& cell,
                    DetailLines& lines) {
  const Language language = lines.language();
  const SectorFlags& flags = cell.record.flags;
  // C and H are worked out from the track number, R is the cell's place and N the fixed
  // CUT_SIZE_CODE; none of them is read from the record.
  const std::string chrn = std::to_string(cylinderOf(track)) + "/" + std::to_string(headOf(track)) +
                           "/" + std::to_string(r) + "/" + std::to_string(CUT_SIZE_CODE);
  // Added without sharing, because the track and R differ from cell to cell.
  details.push_back(lines.add(fillIn(translate(language, "C/H/R/N {0}"), {chrn})));
  details.push_back(
      lines.shared(STATUS, flags.status, [&] { return statusText(flags.status, language); }));
  // The return type is spelled out because one branch returns translate's text and the other
  // fillIn's, and a lambda cannot deduce one type from two. The raw byte is the key, so two
  // different nonzero marks get a line each.
  details.push_back(lines.shared(DELETED, flags.deleted, [&]() -> std::string {
    if (flags.deleted == 0) return translate(language, "deleted mark: no");
    return fillIn(translate(language, "deleted mark: yes ({0})"), {"0x" + hexByte(flags.deleted)});
  }));
  details.push_back(
      lines.shared(DENSITY, flags.density, [&] { return densityText(flags.density, language); }));
  details.push_back(lines.shared(DATA_SIZE, cell.record.dataSize, [&] {
    return fillIn(translatePlural(language, "data size: {0} byte", "data size: {0} bytes",
                                  static_cast<unsigned long long>(cell.record.dataSize)),
                  {std::to_string(cell.record.dataSize)});
  }));
}

// Used for the map's cells and for the key's samples alike, so a key entry is flagged by the same
// rules as the cells it explains. The details stay empty here.
CellView cellFlags(const MapCell& cell) {
  const CellMeaning meaning = cellMeaning(cell);
  CellView view;
  view.mark = cellMark(cell);
  view.sector = cell.state;
  // The file's place is passed on only when the mark stands for the file; otherwise -1 keeps
  // cellView from naming one.
  view.file = meaning == CellMeaning::File ? cell.file : -1;
  // Taken from the sector's state, not from the meaning, so it can be set on a cell whose mark
  // stands for no file.
  view.readError = cell.state == SectorState::ReadError;
  view.stop = meaning == CellMeaning::FileStops;
  view.ident = meaning == CellMeaning::IdSector;
  return view;
}

// Builds the details in reading order: the place and state, then the record's lines, then at most
// one line on what the mark stands for.
CellView cellView(const ImageReport& image, int track, int r, const MapCell& cell,
                  DetailLines& lines) {
  const Language language = lines.language();
  CellView view = cellFlags(cell);
  view.details.push_back(lines.add(fillIn(
      translate(language, "track {0} (C {1} H {2}), R {3}: {4}"),
      {std::to_string(track), std::to_string(cylinderOf(track)), std::to_string(headOf(track)),
       std::to_string(r), sectorMeaning(cell.state, language)})));
  // A cell without a found record gets no record lines, since its flags and size would describe no
  // sector.
  if (cell.record.found) addRecordLines(view.details, track, r, cell, lines);
  // `file`, `stop` and `ident` come from a single CellMeaning, so at most one of these branches
  // applies.
  if (view.file >= 0) {
    const std::string name = image.files[static_cast<std::size_t>(view.file)].cut.name;
    // Both kinds use the file's place as value but have separate lines, so file 3 can have one for
    // its good sectors and one for those with a read error.
    view.details.push_back(
        view.readError ? lines.shared(FILE_READ_ERROR, view.file,
                                      [&] {
                                        return fillIn(translate(language,
                                                                "file: {0} (this sector has a "
                                                                "read error)"),
                                                      {name});
                                      })
                       : lines.shared(FILE_NAME, view.file, [&] {
                           return fillIn(translate(language, "file: {0}"), {name});
                         }));
  } else if (view.stop) {
    // The value is a constant 0, so one line serves every such cell of the image.
    view.details.push_back(
        lines.shared(RUN_STOPS, 0, [&] { return translate(language, "a file's run stops here"); }));
  } else if (view.ident) {
    view.details.push_back(
        lines.shared(ID, 0, [&] { return translate(language, "the identification sector"); }));
  }
  return view;
}

std::vector<MapRowView> mapRows(const ImageReport& image, DetailLines& lines) {
  // The map has one entry per track and a row takes HEADS of them: 80 tracks make 40 rows when
  // HEADS is 2.
  std::vector<MapRowView> rows(image.map.size() / HEADS);
  for (std::size_t cylinder = 0; cylinder < rows.size(); ++cylinder) {
    rows[cylinder].c = static_cast<int>(cylinder);
    for (std::size_t head = 0; head < HEADS; ++head) {
      const int track = trackOf(static_cast<int>(cylinder), static_cast<int>(head));
      // `k` counts from 0 to index the arrays, while the R shown to the reader starts at
      // FIRST_SECTOR.
      for (std::size_t k = 0; k < MAP_SECTORS; ++k)
        rows[cylinder].heads[head][k] =
            cellView(image, track, FIRST_SECTOR + static_cast<int>(k),
                     image.map[static_cast<std::size_t>(track)][k], lines);
    }
  }
  return rows;
}

std::vector<KeyView> keyOf(const ImageReport& image, Language language) {
  std::vector<KeyView> key;
  // A mark longer than one character is written out before its meaning, as the sample cell's
  // `mark` has room for a single char.
  for (const KeyEntry& entry : mapKey(image.files, language))
    key.push_back({entry.mark.size() > 1
                       ? fillIn(translate(language, "{0}: {1}"), {entry.mark, entry.meaning})
                       : entry.meaning,
                   cellFlags(entry.sample)});
  return key;
}

// Whether file `file` of `image` holds a sector of `contested`.
bool holdsContested(const ImageReport& image, int file, const ContestedSectors& contested) {
  return std::any_of(contested.begin(), contested.end(), [&](const auto& sector) {
    const auto& [index, track, r] = sector;
    const int k = r - FIRST_SECTOR;
    // The order of the tests matters: the range checks on track and k come before the map is
    // indexed. With an empty map no sector passes, so no file counts as contested.
    return index == image.index && track >= 0 &&
           static_cast<std::size_t>(track) < image.map.size() && k >= 0 && k < MAP_SECTORS &&
           image.map[static_cast<std::size_t>(track)][static_cast<std::size_t>(k)].file == file;
  });
}

// The files' counts, and how many of them a merge settled on a tie.
std::string countsWithContested(std::string counts, int contested, Language language) {
  if (contested == 0) return counts;
  return fillIn(translate(language, "{0}, {1} contested in the merge"),
                {counts, std::to_string(contested)});
}

ImageView imageView(const ImageReport& image, Language language,
                    const ContestedSectors& contested) {
  ImageView view;
  view.index = image.index;
  view.header = headerText(image, language);
  view.recognition = recognitionWithCounts(image, language);
  view.verdict = briefVerdict(image, language);
  // Left empty for an unrecognised image, as the view's `counts` promises.
  if (image.id.kind != nullptr) view.counts = fileCountsText(image.files, language);
  view.tracks = tracksText(image, language);
  if (image.inFile < image.diskSize)
    view.cutShort = fillIn(translate(language, "cut short: {0} of its {1} bytes in the file"),
                           {std::to_string(image.inFile), std::to_string(image.diskSize)});
  view.disk = image.id.kind != nullptr ? image.id.kind->displayName : nullptr;
  view.tone = imageTone(image);
  int tied = 0;
  for (const FileOutcome& file : image.files) {
    // The initialisers follow the order of FileView's fields, so reordering that struct means
    // reordering these.
    FileView shown{file.cut.name,
                   file.cut.entry.track,
                   file.cut.entry.sector,
                   static_cast<int>(file.cut.entry.length),
                   fileStateWords(file, language),
                   fileTone(file)};
    // The size of view.files is the place of the file being built, because push_back comes at the
    // end of the loop. It must match the file numbers in the map's cells.
    if (holdsContested(image, static_cast<int>(view.files.size()), contested)) {
      ++tied;
      shown.state = fillIn(translate(language, "{0}, {1}"),
                           {shown.state, translate(language, "contested in the merge")});
      // Only Good is lowered; a Warning or Bad already says something at least as grave.
      if (shown.tone == Tone::Good) shown.tone = Tone::Warning;
    } else if (file.whole()) {
      // A contested file is left out even if it is whole. With 7 whole files of which 2 are
      // contested, wholeFiles is 5, while the counts still word all 7 and add "2 contested in the
      // merge".
      ++view.wholeFiles;
    }
    view.files.push_back(std::move(shown));
  }
  // Done after the loop, when the number of contested files is known. imageTone knows nothing of
  // the merge, so the image's tone is lowered here as well.
  if (tied > 0) {
    view.counts = countsWithContested(view.counts, tied, language);
    view.recognition = countsWithContested(view.recognition, tied, language);
    view.verdict = countsWithContested(view.verdict, tied, language);
    if (view.tone == Tone::Good) view.tone = Tone::Warning;
  }
  // Without a map the rows, key and detail lines all stay empty.
  if (!image.map.empty()) {
    // Writes straight into the view's own vector, so the places stored in the rows point into the
    // detailLines returned beside them.
    DetailLines lines(view.detailLines, language);
    view.rows = mapRows(image, lines);
    view.key = keyOf(image, language);
  }
  return view;
}

}  // namespace

ReportView reportView(const std::string& name, const FileReport& report, Language language,
                      const ContestedSectors& contested) {
  ReportView view;
  view.summary = summaryText(name, report, language);
  std::vector<const DiskKindInfo*> kinds;
  kinds.reserve(report.images.size());
  // Unrecognised images go in as null pointers, so dumpDisk sees one entry for each image of the
  // file.
  for (const ImageReport& image : report.images) kinds.push_back(image.id.kind);
  if (const DiskKindInfo* disk = dumpDisk(kinds)) view.mergeDisk = disk->displayName;
  view.nothingToCut = nothingToCut(report, language);
  view.trailing = trailingText(report, language);
  std::vector<Tone> tones;
  for (const ImageReport& image : report.images) {
    view.images.push_back(imageView(image, language, contested));
    // Read back from the finished view rather than from imageTone, so that a contested file also
    // lowers the tone of the whole report.
    tones.push_back(view.images.back().tone);
  }
  view.tone = worst(tones);
  return view;
}
