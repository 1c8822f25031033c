/*
 * Reads a file's run of sectors and judges the result from two facts: how many bytes came, and how
 * many of the sectors read carry a read error. readOutcome does this for one cut and leaves the
 * bytes in the caller's buffer; readOutcomes repeats it for a whole disk and keeps only the
 * judgements.
 */
#include "extract/file_outcome.h"

#include <algorithm>
#include <cstring>

#include "catalog/catalog.h"

namespace {

FileState stateAfter(const CutEntry& entry, int readable) {
  // Zero is tested first, since it would also pass for Damaged below. For a 512-byte file, 0 bytes
  // is NotCut, 256 is Damaged and 512 is Complete.
  if (readable == 0) return FileState::NotCut;
  return readable < CUT_OFFSET + entry.length ? FileState::Damaged : FileState::Complete;
}

}  // namespace

FileOutcome readOutcome(D88Reader& reader, const NamedCut& cut, unsigned char* buffer) {
  const CutEntry& entry = cut.entry;
  // Cleared first, so that no byte of an earlier read can end up in a file.
  const int total = CUT_OFFSET + entry.length;
  std::memset(buffer, 0, static_cast<std::size_t>(total));
  std::vector<SectorFlags> chunkFlags;
  const int readable = reader.readSectors(entry.track, cylinderOf(entry.track), headOf(entry.track),
                                          entry.sector, CUT_SIZE_CODE, buffer, total, &chunkFlags);
  const auto readErrors = std::count_if(chunkFlags.begin(), chunkFlags.end(),
                                        [](const SectorFlags& flags) { return flags.readError(); });
  return {cut, stateAfter(entry, readable), readable, static_cast<int>(chunkFlags.size()),
          static_cast<int>(readErrors)};
}

std::vector<FileOutcome> readOutcomes(D88Reader& reader, DiskKind kind) {
  std::vector<FileOutcome> files;
  // One buffer serves all the cuts because no outcome refers to its bytes.
  unsigned char buffer[MAX_CUT_BYTES];
  for (const NamedCut& cut : cutList(kind)) files.push_back(readOutcome(reader, cut, buffer));
  return files;
}

bool allWhole(const std::vector<FileOutcome>& files) {
  return std::all_of(files.begin(), files.end(),
                     [](const FileOutcome& file) { return file.whole(); });
}

std::string readErrorWords(const FileOutcome& file, Language language) {
  const auto sectors = static_cast<unsigned long long>(file.sectors);
  // Two numbers shape the wording: readErrors picks "error" or "errors", while the sector count
  // picks "sector" or "sectors" in translatePlural. So 1 of 5 reads "read error in 1 of 5
  // sectors".
  const char* words = file.readErrors == 1
                          ? translatePlural(language, "read error in {0} of {1} sector",
                                            "read error in {0} of {1} sectors", sectors)
                          : translatePlural(language, "read errors in {0} of {1} sector",
                                            "read errors in {0} of {1} sectors", sectors);
  return fillIn(words, {std::to_string(file.readErrors), std::to_string(file.sectors)});
}
