/*
 * Looks for reasons not to treat a list of dumps as separate witnesses of one disk. Both forms of
 * repeatedDump hand their own two tests to firstRepeat, which runs the search and words the
 * result; otherKnownDisk compares what the dumps are recognised as. An empty string means that
 * nothing was found. The names and the readers or bytes are matched by index, so they must be in
 * the same order.
 */
#include "merge/dump_checks.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "d88/positioned_file.h"
#include "extract/recognition.h"
#include "platform/native_path.h"

bool sameFile(const std::string& one, const std::string& other) {
  std::error_code ignored;
  // Equal names count even if the file cannot be examined. With the error_code form, equivalent
  // reports a failure as false instead of throwing, so such paths count as different.
  return one == other || std::filesystem::equivalent(nativePath(one), nativePath(other), ignored);
}

namespace {

// Compares the files piece by piece and stops at the first difference, which
// two dumps of a damaged disk usually show early.
bool sameBytes(D88Reader& a, D88Reader& b) {
  // Equal sizes let one loop bound serve both files; two empty files skip the loop and count as
  // the same.
  if (a.fileSize() != b.fileSize()) return false;
  std::vector<unsigned char> pieceA(PositionedFile::BUFFER_SIZE);
  std::vector<unsigned char> pieceB(PositionedFile::BUFFER_SIZE);
  for (std::uint64_t at = 0; at < a.fileSize(); at += pieceA.size()) {
    const std::size_t gotA = a.readFileAt(at, pieceA.data(), pieceA.size());
    const std::size_t gotB = b.readFileAt(at, pieceB.data(), pieceB.size());
    if (gotA != gotB || !std::equal(pieceA.data(), pieceA.data() + gotA, pieceB.data()))
      return false;
    if (gotA < pieceA.size()) break;
  }
  return true;
}

// The first dump that repeats an earlier one, by `sameFile(j, k)` or else
// by `sameBytes(j, k)`, in words; empty when none does.
template <class SameFile, class SameBytes>
std::string firstRepeat(const std::vector<std::string>& dumps, SameFile sameFile,
                        SameBytes sameBytes) {
  // All pairs are tested by name before any bytes are compared, so the cheaper test goes first and
  // "is given twice" wins over "holds the same bytes".
  for (std::size_t k = 1; k < dumps.size(); ++k)
    for (std::size_t j = 0; j < k; ++j)
      if (sameFile(j, k)) return dumps[k] + " is given twice";
  for (std::size_t k = 1; k < dumps.size(); ++k)
    for (std::size_t j = 0; j < k; ++j)
      if (sameBytes(j, k)) return dumps[k] + " holds the same bytes as " + dumps[j];
  return "";
}

}  // namespace

std::string repeatedDump(const std::vector<std::string>& dumps, std::vector<D88Reader>& readers) {
  return firstRepeat(
      dumps, [&](std::size_t j, std::size_t k) { return sameFile(dumps[j], dumps[k]); },
      [&](std::size_t j, std::size_t k) { return sameBytes(readers[j], readers[k]); });
}

std::string repeatedDump(const std::vector<std::string>& dumps,
                         const std::vector<DumpBytes>& bytes) {
  return firstRepeat(
      dumps, [&](std::size_t j, std::size_t k) { return dumps[j] == dumps[k]; },
      [&](std::size_t j, std::size_t k) {
        // The sizes must be compared first, since std::equal reads as many bytes from dump k as
        // dump j has.
        return bytes[j].size == bytes[k].size &&
               std::equal(bytes[j].data, bytes[j].data + bytes[j].size, bytes[k].data);
      });
}

std::string otherKnownDisk(const std::vector<std::string>& dumps, std::vector<D88Reader>& readers,
                           int index) {
  const DiskKindInfo* first = nullptr;
  std::size_t firstDump = 0;
  unsigned char idSector[ID_READ_LENGTH];
  for (std::size_t k = 0; k < readers.size(); ++k) {
    const DiskKindInfo* kind = identifyImage(readers[k], index, idSector).kind;
    // An unrecognised dump neither sets the reference nor contradicts it. With dumps unrecognised,
    // Disk A, Disk B, the second becomes the reference and the third is reported against it.
    if (kind == nullptr) continue;
    if (first == nullptr) {
      first = kind;
      firstDump = k;
    } else if (kind != first) {
      return "image " + std::to_string(index) + " of " + dumps[k] +
             " is not a dump of the disk in " + dumps[firstDump] + ": " + kind->displayName +
             ", not " + first->displayName;
    }
  }
  return "";
}
