#include "merge/merge_run.h"

#include "merge/image_merge.h"
#include "merge/merge_checks.h"
#include "merge/merge_report.h"
#include "merge/same_disk.h"
#include "report/build_report.h"

bool mergeImages(std::vector<D88Reader>& dumps, const std::vector<std::string>& names,
                 Language language,
                 const std::function<void(const std::vector<unsigned char>&)>& write, MergeRun& run,
                 std::string& reason) {
  for (int i = 0; i < dumps[0].imageCount(); ++i) {
    if (!sameKnownDisk(names, dumps, i, language, reason)) return false;
    const ImageMerge image = mergeImage(dumps, i);
    if (!imageWritable(image, i, names, language, reason)) return false;
    // What d88cut would cut from the merged image: its last line, and the
    // status when it is one of the four disks.
    D88Reader merged;
    merged.openMemory(image.bytes.data(), image.bytes.size());
    ImageReport cuts;
    // The image was just made whole in memory, so it is always selected.
    static_cast<void>(reportImage(merged, 0, {}, cuts));
    run.report += imageText(i, image, names, cuts, language);
    run.whole = run.whole && cuts.cutsWhole();
    run.settled = run.settled && !unsettled(image);
    write(image.bytes);
  }
  return true;
}
