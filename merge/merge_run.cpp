#include "merge/merge_run.h"

#include "merge/dump_checks.h"
#include "merge/image_merge.h"
#include "merge/merge_checks.h"
#include "merge/merge_report.h"
#include "report/brief_text.h"
#include "report/build_report.h"

MergeRun mergeImages(std::vector<D88Reader>& dumps, const std::vector<std::string>& names,
                     const std::function<void(const std::vector<unsigned char>&)>& write) {
  MergeRun run;
  for (int i = 0; i < dumps[0].imageCount(); ++i) {
    run.error = otherKnownDisk(names, dumps, i);
    if (!run.error.empty()) return run;
    const ImageMerge image = mergeImage(dumps, i);
    run.error = imageError(image, i, names);
    if (!run.error.empty()) return run;
    // What d88cut would cut from the merged image: its last line, and the
    // status when it is one of the four disks.
    D88Reader merged;
    merged.openMemory(image.bytes.data(), image.bytes.size());
    ImageReport verdict;
    reportImage(merged, 0, {}, verdict);
    run.report += imageText(i, image, names, verdict);
    run.whole = run.whole && verdict.cutsWhole();
    run.settled = run.settled && !unsettled(image);
    write(image.bytes);
  }
  return run;
}
