/*
 * Tells dumps of different disks apart by two tests. Before the merge, sameKnownDisk recognises
 * the image in each dump and has sharedDisk look for two kinds that differ; afterwards,
 * sectorsAgree weighs the merge's agreement counts. A dump with too little evidence, unrecognised
 * or barely compared, passes.
 */
#include "merge/same_disk.h"

#include <algorithm>

#include "extract/recognition.h"

namespace {

// At least this many sectors compared, and fewer than half agreeing, make
// two dumps dumps of different disks.
constexpr int MIN_COMPARED = 16;

}  // namespace

const DiskKindInfo* sharedDisk(const std::vector<const DiskKindInfo*>& kinds,
                               std::size_t* conflict) {
  const DiskKindInfo* first = nullptr;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k] == nullptr) continue;
    if (first == nullptr) {
      first = kinds[k];
    } else if (kinds[k] != first) {
      if (conflict != nullptr) *conflict = k;
      return nullptr;
    }
  }
  return first;
}

bool sameKnownDisk(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                   int index, MergeRefusal& refusal) {
  std::vector<const DiskKindInfo*> kinds;
  kinds.reserve(readers.size());
  unsigned char idSector[ID_READ_LENGTH];
  for (D88Reader& reader : readers) kinds.push_back(identifyImage(reader, index, idSector).kind);
  std::size_t conflict = kinds.size();
  // A null result alone is ambiguous: `conflict` still at kinds.size() means that no image was
  // recognised, which is no refusal.
  if (sharedDisk(kinds, &conflict) != nullptr || conflict == kinds.size()) return true;
  // A conflict implies an earlier recognised kind, so the search finds one: for {nullptr, A, B},
  // `first` is 1 and `conflict` 2.
  const auto first = static_cast<std::size_t>(
      std::find_if(kinds.begin(), kinds.end(), [](const DiskKindInfo* kind) { return kind; }) -
      kinds.begin());
  refusal = refusalOf(RefusalKind::OtherDisk, names[conflict], names[first], index);
  refusal.disk = kinds[conflict]->displayName;
  refusal.otherDisk = kinds[first]->displayName;
  return false;
}

bool comparedEnough(const Agreement& agreement) { return agreement.compared >= MIN_COMPARED; }

bool sectorsAgree(const ImageMerge& image, int index, const std::vector<std::string>& names,
                  MergeRefusal& refusal) {
  for (std::size_t k = 1; k < image.agreement.size(); ++k) {
    const Agreement& agreement = image.agreement[k];
    // Exactly half passes: 8 of 16 is accepted, 7 of 16 refused, and 3 of 15 is too few to judge.
    if (comparedEnough(agreement) && agreement.agree * 2 < agreement.compared) {
      refusal = refusalOf(RefusalKind::SectorsDisagree, names[k], names[0], index);
      refusal.count = agreement.agree;
      refusal.otherCount = agreement.compared;
      return false;
    }
  }
  return true;
}
