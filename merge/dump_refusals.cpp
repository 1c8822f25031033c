#include "merge/dump_refusals.h"

#include <algorithm>
#include <cstdint>

#include "catalog/catalog.h"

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
    if (gotA != gotB || !std::equal(pieceA.data(), pieceA.data() + gotA, pieceB.data()))
      return false;
    if (gotA < pieceA.size()) break;
  }
  return true;
}

// A dump that repeats an earlier one: the same file, or else the same bytes.
bool firstRepeat(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                 SameFileTest sameFile, Language language, std::string& reason) {
  for (std::size_t k = 1; k < names.size(); ++k)
    for (std::size_t j = 0; j < k; ++j)
      if (sameFile(names[j], names[k])) {
        reason = fillIn(translate(language, "{0} is given twice"), {names[k]});
        return true;
      }
  for (std::size_t k = 1; k < names.size(); ++k)
    for (std::size_t j = 0; j < k; ++j)
      if (sameBytes(readers[j], readers[k])) {
        reason =
            fillIn(translate(language, "{0} holds the same bytes as {1}"), {names[k], names[j]});
        return true;
      }
  return false;
}

std::string imagesText(int count, Language language) {
  return fillIn(
      translatePlural(language, "{0} image", "{0} images", static_cast<unsigned long long>(count)),
      {std::to_string(count)});
}

// Image i of every dump is merged with image i of the others.
bool paired(const std::vector<std::string>& names, const std::vector<D88Reader>& readers,
            Language language, std::string& reason) {
  const int first = readers[0].imageCount();
  if (first == 0) {
    reason = fillIn(translate(language, "{0} holds no images"), {names[0]});
    return false;
  }
  for (std::size_t k = 1; k < readers.size(); ++k)
    if (readers[k].imageCount() != first) {
      reason = fillIn(translate(language, "{0} holds {1}, {2} holds {3}"),
                      {names[k], imagesText(readers[k].imageCount(), language), names[0],
                       imagesText(first, language)});
      return false;
    }
  return true;
}

}  // namespace

bool canMerge(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
              SameFileTest sameFile, const std::string* out, const std::string& outRefusal,
              Language language, std::string& reason) {
  if (firstRepeat(names, readers, sameFile, language, reason)) return false;
  if (!outRefusal.empty()) {
    reason = outRefusal;
    return false;
  }
  if (out != nullptr && std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return sameFile(*out, name);
      })) {
    reason = fillIn(translate(language, "{0} is one of the dumps"), {*out});
    return false;
  }
  return paired(names, readers, language, reason);
}
