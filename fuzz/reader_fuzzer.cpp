// Feeds arbitrary bytes as a D88 file to D88Reader and drives every
// operation on every image found, at addresses taken from the input, and
// builds d88info's report of each image.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "d88/d88_reader.h"
#include "fuzz_input.h"
#include "report/brief_text.h"
#include "report/build_report.h"
#include "report/json_report.h"
#include "report/text_report.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Bytes from the end of the input choose lengths and addresses, so that the
// fuzzer can steer them without touching the image at the front.
class Choices {
 public:
  Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int next() { return size_ == 0 ? 0 : data_[--size_]; }
  int nextLength() { return (next() << 4) | (next() & 0x0F); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// dest is exactly `length` bytes, so that a write past it is caught.
// Whether `text` is well-formed UTF-8 with no control byte but the line feed.
bool validUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if ((lead < 0x20 && lead != '\n') || lead == 0x7F || (lead >= 0x80 && lead < 0xC2) ||
        lead > 0xF4 || i + length > text.size())
      return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

int readSectorChecked(D88Reader& reader, int track, int c, int h, int r, int n, int length) {
  std::vector<unsigned char> dest(static_cast<std::size_t>(length));
  const int got = reader.readSector(track, c, h, r, n, dest.data(), length);
  require(got >= 0 && got <= length);
  return got;
}

void readSectorsChecked(D88Reader& reader, int track, int c, int h, int r, int n, int total) {
  std::vector<unsigned char> dest(static_cast<std::size_t>(total));
  const int got = reader.readSectors(track, c, h, r, n, dest.data(), total);
  require(got >= 0 && got <= total);
}

// The record readSector must find for an ID: the first one with it, unless a
// record with a count of 0 comes first.
const StoredSector* firstWithId(const std::vector<StoredSector>& records, int c, int h, int r,
                                int n) {
  for (const StoredSector& record : records) {
    const SectorHeader fields = record.fields();
    if (fields.count == 0) return nullptr;
    if (fields.c == c && fields.h == h && fields.r == r && fields.n == n) return &record;
  }
  return nullptr;
}

// readSector's data and flags are those of the record the listing shows.
void checkAgainstListing(D88Reader& reader, int track, const std::vector<StoredSector>& records,
                         const StoredSector& listed) {
  const SectorHeader id = listed.fields();
  std::vector<unsigned char> dest(65536);
  SectorFlags flags{-1, -1, -1};
  const int got = reader.readSector(track, id.c, id.h, id.r, id.n, dest.data(), 65536, &flags);
  const StoredSector* found = firstWithId(records, id.c, id.h, id.r, id.n);
  if (found == nullptr) {
    require(got == 0 && flags.status == -1);
    return;
  }
  const SectorHeader expected = found->fields();
  require(flags.status == expected.flags.status && flags.deleted == expected.flags.deleted &&
          flags.density == expected.flags.density);
  require(got == static_cast<int>(found->data.size()) &&
          std::equal(found->data.begin(), found->data.end(), dest.begin()));
}

void exerciseTrack(D88Reader& reader, int track, Choices& choices) {
  std::vector<StoredSector> records;
  reader.readTrack(track, records);
  require(records.size() <= static_cast<std::size_t>(MAX_TRACK_RECORDS));
  for (std::size_t i = 0; i < records.size() && i < 16; ++i)
    checkAgainstListing(reader, track, records, records[i]);

  for (const int room : {0, 14, 1024}) {
    std::vector<unsigned char> ids(static_cast<std::size_t>(room));
    const int written = reader.listSectorIds(track, ids.data(), room);
    require(written >= 0 && written <= room && written % 4 == 0);
    require(written == 0 || reader.trackPresent(track));
    if (room != 1024) continue;
    require(written / 4 == static_cast<int>(records.size()));
    for (int i = 0; i + 4 <= written && i < 4 * 16; i += 4) {
      const int c = ids[i], h = ids[i + 1], r = ids[i + 2], n = ids[i + 3];
      readSectorChecked(reader, track, c, h, r, n, choices.nextLength());
      readSectorsChecked(reader, track, c, h, r, n, choices.nextLength() * 4);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput(data, size);
  Choices choices(data, size);
  D88Reader reader;
  require(reader.open(path.c_str()));
  const int count = reader.imageCount();
  require(count >= 0 && count <= MAX_IMAGES);

  for (int index = -1; index <= count; ++index) {
    const bool selected = reader.selectImage(index);
    require(selected == (index >= 0 && index < count));
    require(selected || (reader.mediaType() == -1 && reader.diskName().empty()));
    require(reader.mediaType() >= -1 && reader.mediaType() <= 255);
    require(reader.diskName().size() <= static_cast<std::size_t>(DISK_NAME_LENGTH));
    reader.setSectorRange(choices.next() % 20, choices.next() % 20);
    for (int track = -1; track <= MAX_TRACKS; ++track) {
      if (!selected && readSectorChecked(reader, track, 0, 0, 1, 1, 256) != 0) std::abort();
      exerciseTrack(reader, track, choices);
    }
    // Addresses straight from the input, size codes out of range included.
    const int track = choices.next() - 40, c = choices.next(), h = choices.next() % 3;
    const int r = choices.next(), n = choices.next() % 28 - 2;
    readSectorChecked(reader, track, c, h, r, n, choices.nextLength());
    readSectorsChecked(reader, track, c, h, r, n, choices.nextLength());
  }
  // d88info's reports of the file, as text, brief and JSON: plain ASCII,
  // the brief verdict and the JSON a single line each.
  const FileReport report = reportFile(reader, {true, true});
  require(report.unreadableImage < 0 && static_cast<int>(report.images.size()) == count);
  const std::string english = textReport(report, {true, true}, Language::English);
  for (const char ch : english) require(ch == '\n' || (ch >= 0x20 && ch < 0x7F));
  // The Japanese report says the same line for line, in UTF-8.
  const std::string japanese = textReport(report, {true, true}, Language::Japanese);
  require(validUtf8(japanese) && std::count(japanese.begin(), japanese.end(), '\n') ==
                                     std::count(english.begin(), english.end(), '\n'));
  for (const ImageReport& image : report.images) {
    const std::string brief = briefVerdict(image, Language::English);
    require(!brief.empty());
    for (const char ch : brief) require(ch >= 0x20 && ch < 0x7F);
  }
  const std::string json = jsonReport("input.d88", report, {true, true});
  require(json.find('\n') == json.size() - 1);
  for (const char ch : json) require(ch == '\n' || (ch >= 0x20 && ch < 0x7F));

  require(reader.open(nullptr) && reader.imageCount() == 0);
  return 0;
}
