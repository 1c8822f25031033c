/*
 * Sorts dumps into groups of one disk and gives each group of two or more an order to merge in.
 * planMerges first goes by what each dump's images are recognised as, then holds the dumps with
 * nothing recognised against one base per recognised disk, and orders the groups last, once their
 * members are settled. Dumps are named throughout by their index in `names` and `readers`. Helpers
 * that need a few readers swap them out of the shared vector and back, so those indexes stay good
 * between steps.
 */
#include "merge/merge_plan.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "extract/recognition.h"
#include "merge/image_merge.h"
#include "merge/same_disk.h"
#include "report/build_report.h"

namespace {

// A dump as the plan weighs it.
struct Candidate {
  std::size_t dump;
  int images;
  int wholeFiles = -1;  // what d88cut would cut whole from all its images; -1 until counted
};

// Makes the full report of every image in the file, which is why callers keep the count in
// Candidate rather than ask again.
int wholeFiles(D88Reader& reader) {
  int whole = 0;
  for (const ImageReport& image : reportFile(reader, ReportScope{}).images)
    for (const FileOutcome& file : image.files)
      if (file.whole()) ++whole;
  return whole;
}

// Runs `ask` on the readers of `dumps`, lent in that order and given back.
template <typename Ask>
bool withReaders(const std::vector<std::size_t>& dumps, std::vector<D88Reader>& readers, Ask ask) {
  std::vector<D88Reader> lent(dumps.size());
  for (std::size_t k = 0; k < dumps.size(); ++k) std::swap(lent[k], readers[dumps[k]]);
  const bool answer = ask(lent);
  for (std::size_t k = 0; k < dumps.size(); ++k) std::swap(lent[k], readers[dumps[k]]);
  return answer;
}

// Whether every image of dump `other` is, by its sectors, of the disk of
// dump `base`'s: none disagrees, and one at least compares enough.
bool sectorsShowSameDisk(std::size_t base, std::size_t other, const std::vector<std::string>& names,
                         std::vector<D88Reader>& readers) {
  // Settled before anything is lent, so that each index below is an image of both dumps.
  if (readers[base].imageCount() != readers[other].imageCount()) return false;
  return withReaders({base, other}, readers, [&](std::vector<D88Reader>& pair) {
    const std::vector<std::string> pairNames = {names[base], names[other]};
    bool told = false;
    for (int index = 0; index < pair[0].imageCount(); ++index) {
      const ImageMerge image = mergeImage(pair, index);
      MergeRefusal refusal;
      // One image that cannot be read or disagrees rules the dump out. The refusal is filled in
      // only because sectorsAgree asks for one; here just the yes or no counts.
      if (image.unreadable >= 0 || !sectorsAgree(image, index, pairNames, refusal)) return false;
      // Entry 1 is `other`, the second of the pair. An image with too few sectors compared does
      // not rule the dump out, but at least one image must have enough.
      told = told || comparedEnough(image.agreement[1]);
    }
    return told;
  });
}

// The count most often seen among `group`'s images, ties going to the first.
int usualImages(const std::vector<Candidate>& group) {
  int best = group.front().images;
  std::ptrdiff_t bestSeen = 0;
  for (const Candidate& candidate : group) {
    const std::ptrdiff_t seen = std::count_if(group.begin(), group.end(), [&](const Candidate& c) {
      return c.images == candidate.images;
    });
    // Only a strictly higher count replaces the best, which keeps ties with the first: for image
    // counts 2, 1, 1, 2 both are seen twice and the answer is 2.
    if (seen > bestSeen) std::tie(best, bestSeen) = std::make_pair(candidate.images, seen);
  }
  return best;
}

// Sorts `group` into its default order, its counts kept for a second asking.
DumpGroup orderedGroup(const DiskKindInfo* disk, std::vector<Candidate>& group,
                       const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                       SameFileTest sameFile) {
  const int usual = usualImages(group);
  // Counted for a group alone: a lone dump, however large, is never reported on.
  for (Candidate& candidate : group)
    if (candidate.wholeFiles < 0) candidate.wholeFiles = wholeFiles(readers[candidate.dump]);
  // Dumps with the usual number of images come first, then those with more whole files. With 2
  // usual, dumps of 1 image and 30 files, 2 and 10, 2 and 12 are ordered 12, 10, 30. The sort is
  // stable, so ties stay in the order `group` came in.
  std::stable_sort(group.begin(), group.end(), [&](const Candidate& a, const Candidate& b) {
    if ((a.images == usual) != (b.images == usual)) return a.images == usual;
    return a.wholeFiles > b.wholeFiles;
  });
  // True means refused, the opposite of what canMerge returns.
  const auto refusalOfAll = [&](const std::vector<std::size_t>& dumps, MergeRefusal& refusal) {
    std::vector<std::string> given;
    given.reserve(dumps.size());
    for (std::size_t dump : dumps) given.push_back(names[dump]);
    return !withReaders(dumps, readers, [&](std::vector<D88Reader>& lent) {
      return canMerge(given, lent, sameFile, nullptr, nullptr, refusal);
    });
  };
  DumpGroup result;
  result.disk = disk;
  std::vector<std::size_t> left;
  // Each dump is tried together with those already taken, so a refused one is set aside without
  // keeping later ones out.
  for (const Candidate& candidate : group) {
    std::vector<std::size_t> tried = result.dumps;
    tried.push_back(candidate.dump);
    MergeRefusal refusal;
    if (refusalOfAll(tried, refusal))
      left.push_back(candidate.dump);
    else
      result.dumps = std::move(tried);
  }
  // Must be read before the refused dumps are appended, as it marks where the mergeable ones end.
  result.picked = result.dumps.size();
  result.dumps.insert(result.dumps.end(), left.begin(), left.end());
  // Asked of the whole list in its final order, since the refusal shown is the one for merging all
  // the dumps, not one met while trying.
  result.refused = refusalOfAll(result.dumps, result.refusal);
  return result;
}

}  // namespace

MergePlan planMerges(const std::vector<std::string>& names, std::vector<D88Reader>& readers,
                     SameFileTest sameFile) {
  MergePlan plan;
  std::vector<std::pair<const DiskKindInfo*, std::vector<Candidate>>> byDisk;
  std::vector<Candidate> unknown;
  unsigned char idSector[ID_READ_LENGTH];
  for (std::size_t k = 0; k < readers.size(); ++k) {
    D88Reader& reader = readers[k];
    // Such a dump is left out of `other` as well as of the groups.
    if (reader.imageCount() == 0) continue;
    std::vector<const DiskKindInfo*> kinds;
    kinds.reserve(static_cast<std::size_t>(reader.imageCount()));
    for (int index = 0; index < reader.imageCount(); ++index)
      kinds.push_back(identifyImage(reader, index, idSector).kind);
    // Starts at a value no image index has. If `disk` is null and it is unchanged, nothing was
    // recognised; if it has moved, two images are of different disks.
    std::size_t conflict = kinds.size();
    const DiskKindInfo* disk = sharedDisk(kinds, &conflict);
    const Candidate candidate{k, reader.imageCount()};
    if (disk != nullptr) {
      auto group = std::find_if(byDisk.begin(), byDisk.end(),
                                [&](const auto& entry) { return entry.first == disk; });
      // Added at the end, so groups stand in the order their first recognised dump is given.
      if (group == byDisk.end()) group = byDisk.insert(byDisk.end(), {disk, {}});
      group->second.push_back(candidate);
    } else if (conflict == kinds.size()) {
      unknown.push_back(candidate);
    } else {
      plan.other.push_back(k);
    }
  }
  // The bases the unknown dumps are held against: each group's as it stands
  // with the dumps recognised.
  std::vector<std::size_t> bases;
  bases.reserve(byDisk.size());
  // Finding a base can mean reporting on every dump of a group, so it is done only when there is a
  // dump to hold against it. The whole-file counts stay in `group` for the final ordering.
  if (!unknown.empty())
    for (auto& [disk, group] : byDisk)
      bases.push_back(group.size() == 1
                          ? group.front().dump
                          : orderedGroup(disk, group, names, readers, sameFile).dumps.front());
  // These are held only against recognised groups, never against each other: two unrecognised
  // dumps that match no base both end in `other`.
  for (const Candidate& candidate : unknown) {
    std::size_t g = 0;
    while (g < byDisk.size() && !sectorsShowSameDisk(bases[g], candidate.dump, names, readers)) ++g;
    if (g < byDisk.size())
      byDisk[g].second.push_back(candidate);
    else
      plan.other.push_back(candidate.dump);
  }
  // Conflicting dumps went in first and unmatched ones after, so dump 3 may stand before dump 1
  // until this sort.
  std::sort(plan.other.begin(), plan.other.end());
  for (auto& [disk, group] : byDisk) {
    if (group.size() < 2) continue;
    // An earlier orderedGroup call and the dumps that joined since may have left the group out of
    // the order given, which decides ties in both usualImages and the stable sort.
    std::sort(group.begin(), group.end(),
              [](const Candidate& a, const Candidate& b) { return a.dump < b.dump; });
    plan.groups.push_back(orderedGroup(disk, group, names, readers, sameFile));
  }
  return plan;
}
