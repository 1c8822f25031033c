/*
 * Takes the images of the dumps one at a time through the disk check, the merge and the size
 * check, then records the result in the model and hands over its bytes. The first check to fail
 * ends the run through refuse. There must be at least one dump, as the first one's image count
 * drives the loop.
 */
#include "merge/merge_run.h"

#include "merge/image_merge.h"
#include "merge/merge_checks.h"
#include "merge/report_lines.h"
#include "merge/same_disk.h"
#include "report/build_report.h"

namespace {

bool refuse(const MergeRefusal& refusal, MergeReport& report) {
  report.refused = true;
  report.refusal = refusal;
  // A refused report holds no images, even if `write` has already had the bytes of earlier ones.
  report.images.clear();
  return false;
}

// What d88cut would cut from the merged image.
ImageReport cutsOf(const std::vector<unsigned char>& bytes) {
  D88Reader merged;
  merged.openMemory(bytes.data(), bytes.size());
  ImageReport cuts;
  // The image was just made whole in memory, so it is always selected.
  static_cast<void>(reportImage(merged, 0, {}, cuts));
  return cuts;
}

}  // namespace

bool mergeImages(std::vector<D88Reader>& dumps,
                 const std::function<void(const std::vector<unsigned char>&)>& write,
                 MergeReport& report) {
  const std::vector<std::string>& names = report.dumps;
  MergeRefusal refusal;
  for (int i = 0; i < dumps[0].imageCount(); ++i) {
    if (!sameKnownDisk(names, dumps, i, refusal)) return refuse(refusal, report);
    ImageMerge image = mergeImage(dumps, i);
    if (!imageWritable(image, i, names, refusal)) return refuse(refusal, report);
    MergedImage merged;
    merged.index = i;
    merged.counts = image.counts;
    // Made before `notClean` is moved out below, since the lines are built from that list and
    // index into it.
    merged.lines = reportLines(image.notClean);
    merged.notClean = std::move(image.notClean);
    merged.notKept = std::move(image.notKept);
    merged.cuts = cutsOf(image.bytes);
    report.images.push_back(std::move(merged));
    write(image.bytes);
  }
  return true;
}
