#include "formats/disk_file.h"

#include <cstdint>
#include <cstring>

#include "d88/d88_format.h"
#include "d88/d88_reader.h"
#include "formats/hfe/hfe_reader.h"
#include "formats/imd/imd_reader.h"
#include "formats/raw/raw_layout.h"
#include "formats/raw/raw_reader.h"
#include "formats/scp/scp_container.h"
#include "formats/scp/scp_reader.h"
#include "formats/sector_disk.h"

namespace {

// A raw image is known by its name's extension and its size, which must be
// the layout's the extension names.
bool isRaw(const unsigned char*, std::size_t size, const std::string& name) {
  const RawLayout* layout = rawLayoutNamed(name);
  return layout != nullptr && layout == rawLayoutOfSize(size);
}

bool isHfeFile(const unsigned char* data, std::size_t size, const std::string&) {
  return isHfe(data, size);
}
bool isScpFile(const unsigned char* data, std::size_t size, const std::string&) {
  return isScp(data, size);
}
bool isImdFile(const unsigned char* data, std::size_t size, const std::string&) {
  return looksLikeImd(data, size);
}

bool readHfeFile(const unsigned char* data, std::size_t size, SectorDisk& disk, DiskFile& file,
                 std::string& reason) {
  return readHfe(data, size, disk, file.label, reason);
}
bool readScpFile(const unsigned char* data, std::size_t size, SectorDisk& disk, DiskFile& file,
                 std::string& reason) {
  return readScp(data, size, disk, file.label, reason, &file.voted, &file.revolutions);
}
bool readImdFile(const unsigned char* data, std::size_t size, SectorDisk& disk, DiskFile& file,
                 std::string& reason) {
  return readImd(data, size, disk, file.label, reason);
}
bool readRawFile(const unsigned char* data, std::size_t size, SectorDisk& disk, DiskFile& file,
                 std::string& reason) {
  return readRaw(data, size, disk, file.label, reason);
}

struct Format {
  const char* format;
  bool (*recognises)(const unsigned char* data, std::size_t size, const std::string& name);
  bool (*read)(const unsigned char* data, std::size_t size, SectorDisk& disk, DiskFile& file,
               std::string& reason);
};

const Format FORMATS[] = {
    {"hfe", isHfeFile, readHfeFile},
    {"scp", isScpFile, readScpFile},
    {"imd", isImdFile, readImdFile},
    {"raw", isRaw, readRawFile},
};

// Whether the file starts with a D88 header that holds together: a disk
// size that covers the header and lies within the file, and every track
// where the disk has room for it. Every file of another format has bytes
// there that fail it, so that a D88 whose name happens to look like
// another format's signature is still a D88.
bool holdsD88Header(const unsigned char* data, std::size_t size) {
  if (size < static_cast<std::size_t>(HEADER_SIZE)) return false;
  const std::uint32_t diskSize = readLe32(data + DISK_SIZE_OFFSET);
  if (diskSize < static_cast<std::uint32_t>(HEADER_SIZE) || diskSize > size) return false;
  for (int track = 0; track < MAX_TRACKS; ++track) {
    const std::uint32_t offset =
        readLe32(data + TRACK_TABLE_OFFSET + static_cast<std::size_t>(TRACK_ENTRY_SIZE) * track);
    if (offset != 0 && (offset < static_cast<std::uint32_t>(HEADER_SIZE) || offset >= diskSize))
      return false;
  }
  return true;
}

// The format of a file that is not D88, or nullptr.
const Format* recognise(const unsigned char* data, std::size_t size, const std::string& name) {
  if (holdsD88Header(data, size)) return nullptr;
  for (const Format& format : FORMATS)
    if (format.recognises(data, size, name)) return &format;
  return nullptr;
}

// Reads the other format's bytes into file.image and opens it; the reader
// is left as it is when they cannot be read.
void openOther(const Format& format, const unsigned char* data, std::size_t size, D88Reader& reader,
               DiskFile& file) {
  file.format = format.format;
  SectorDisk disk;
  std::string reason;
  if (!format.read(data, size, disk, file, reason) || !toD88Image(disk, file.image, reason)) {
    file.failure = reason;
    file.image.clear();
    return;
  }
  reader.openMemory(file.image.data(), file.image.size());
}

}  // namespace

// Reads an SCP file through `reader` a revolution at a time: an image of
// flux is many times the disk it holds, and memory taken for the whole of it
// would cost more than the reading.
void openScpFile(D88Reader& reader, DiskFile& file) {
  file.format = "scp";
  const ScpSource source{reader.fileSize(),
                         [&reader](std::uint64_t offset, unsigned char* out, std::size_t length) {
                           return reader.readFileAt(offset, out, length);
                         }};
  SectorDisk disk;
  std::string reason;
  if (!readScp(source, disk, file.label, reason, &file.voted, &file.revolutions) ||
      !toD88Image(disk, file.image, reason)) {
    file.failure = reason;
    file.image.clear();
    return;
  }
  reader.openMemory(file.image.data(), file.image.size());
}

bool openDiskFile(const char* path, D88Reader& reader, DiskFile& file) {
  file = DiskFile{};
  if (!reader.open(path)) return false;
  // The first bytes tell every format; a raw image's size is the file's.
  unsigned char start[HEADER_SIZE];
  const std::size_t got = reader.readFileAt(0, start, sizeof start);
  const std::size_t size = got == sizeof start ? static_cast<std::size_t>(reader.fileSize()) : got;
  const Format* recognised = recognise(start, size, path);
  if (recognised == nullptr) return true;
  if (std::strcmp(recognised->format, "scp") == 0) {
    openScpFile(reader, file);
    return true;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(reader.fileSize()));
  bytes.resize(reader.readFileAt(0, bytes.data(), bytes.size()));
  const Format* format = recognise(bytes.data(), bytes.size(), path);
  if (format != nullptr) openOther(*format, bytes.data(), bytes.size(), reader, file);
  return true;
}

void openDiskBytes(const unsigned char* data, std::size_t size, const std::string& name,
                   D88Reader& reader, DiskFile& file) {
  file = DiskFile{};
  reader.openMemory(data, size);
  const Format* format = recognise(data, size, name);
  if (format != nullptr) openOther(*format, data, size, reader, file);
}
