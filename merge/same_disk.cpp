#include "merge/same_disk.h"

#include "extract/recognition.h"

namespace {

// At least this many sectors compared, and fewer than half agreeing, make
// two dumps dumps of different disks.
constexpr int MIN_COMPARED = 16;

}  // namespace

bool sameKnownDisk(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                   int index, MergeRefusal& refusal) {
  const DiskKindInfo* first = nullptr;
  std::size_t firstDump = 0;
  unsigned char idSector[ID_READ_LENGTH];
  for (std::size_t k = 0; k < readers.size(); ++k) {
    const DiskKindInfo* kind = identifyImage(readers[k], index, idSector).kind;
    if (kind == nullptr) continue;
    if (first == nullptr) {
      first = kind;
      firstDump = k;
    } else if (kind != first) {
      refusal = refusalOf(RefusalKind::OtherDisk, names[k], names[firstDump], index);
      refusal.disk = kind->displayName;
      refusal.otherDisk = first->displayName;
      return false;
    }
  }
  return true;
}

bool sectorsAgree(const ImageMerge& image, int index, const std::vector<std::string>& names,
                  MergeRefusal& refusal) {
  for (std::size_t k = 1; k < image.agreement.size(); ++k) {
    const Agreement& agreement = image.agreement[k];
    if (agreement.compared >= MIN_COMPARED && agreement.agree * 2 < agreement.compared) {
      refusal = refusalOf(RefusalKind::SectorsDisagree, names[k], names[0], index);
      refusal.count = agreement.agree;
      refusal.otherCount = agreement.compared;
      return false;
    }
  }
  return true;
}
