#include "merge/dump_refusals.h"

#include <algorithm>
#include <cstdint>

#include "d88/positioned_file.h"

namespace {

// Compares the files piece by piece and stops at the first difference, which
// two dumps of a damaged disk usually show early.
bool sameBytes(D88Reader& a, D88Reader& b) {
  if (a.fileSize() != b.fileSize()) return false;
  std::vector<unsigned char> pieceA(PositionedFile::BUFFER_SIZE);
  std::vector<unsigned char> pieceB(PositionedFile::BUFFER_SIZE);
  for (std::uint64_t at = 0; at < a.fileSize(); at += pieceA.size()) {
    const std::size_t gotA = a.readFileAt(at, pieceA.data(), pieceA.size());
    const std::size_t gotB = b.readFileAt(at, pieceB.data(), pieceB.size());
    // The counts are compared first, so that std::equal looks only at bytes that both reads
    // delivered.
    if (gotA != gotB || !std::equal(pieceA.data(), pieceA.data() + gotA, pieceB.data()))
      return false;
    if (gotA < pieceA.size()) break;
  }
  return true;
}

// A dump that repeats an earlier one: the same file, or else the same bytes.
bool firstRepeat(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                 SameFileTest sameFile, MergeRefusal& refusal) {
  for (std::size_t k = 1; k < names.size(); ++k)
    for (std::size_t j = 0; j < k; ++j)
      if (sameFile(names[j], names[k])) {
        refusal = refusalOf(RefusalKind::GivenTwice, names[k], names[j]);
        return true;
      }
  for (std::size_t k = 1; k < names.size(); ++k)
    for (std::size_t j = 0; j < k; ++j)
      if (sameBytes(readers[j], readers[k])) {
        refusal = refusalOf(RefusalKind::SameBytes, names[k], names[j]);
        return true;
      }
  return false;
}

// Image i of every dump is merged with image i of the others.
bool paired(const std::vector<std::string>& names, const std::vector<D88Reader>& readers,
            MergeRefusal& refusal) {
  const int first = readers[0].imageCount();
  if (first == 0) {
    refusal = refusalOf(RefusalKind::NoImages, names[0]);
    return false;
  }
  for (std::size_t k = 1; k < readers.size(); ++k)
    if (readers[k].imageCount() != first) {
      refusal = refusalOf(RefusalKind::ImageCounts, names[k], names[0]);
      refusal.count = readers[k].imageCount();
      refusal.otherCount = first;
      return false;
    }
  return true;
}

}  // namespace

bool canMerge(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
              SameFileTest sameFile, const std::string* out, const MergeRefusal* outRefusal,
              MergeRefusal& refusal) {
  if (firstRepeat(names, readers, sameFile, refusal)) return false;
  if (outRefusal != nullptr) {
    refusal = *outRefusal;
    return false;
  }
  if (out != nullptr && std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return sameFile(*out, name);
      })) {
    refusal = refusalOf(RefusalKind::OutIsADump, *out);
    return false;
  }
  return paired(names, readers, refusal);
}
