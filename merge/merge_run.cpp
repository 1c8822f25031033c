#include "merge/merge_run.h"

#include "merge/dump_checks.h"
#include "merge/image_merge.h"
#include "merge/merge_checks.h"
#include "merge/merge_report.h"

MergeRun mergeImages(std::vector<D88Reader>& dumps, const std::vector<std::string>& names,
                     const std::function<void(const std::vector<unsigned char>&)>& write) {
  MergeRun run;
  for (int i = 0; i < dumps[0].imageCount(); ++i) {
    run.error = otherKnownDisk(names, dumps, i);
    if (!run.error.empty()) return run;
    const ImageMerge image = mergeImage(dumps, i);
    run.error = imageError(image, i, names);
    if (!run.error.empty()) return run;
    run.report += imageText(i, image, names);
    run.whole = run.whole && !knownDiskNotWhole(image);
    run.settled = run.settled && !unsettled(image);
    write(image.bytes);
  }
  return run;
}
