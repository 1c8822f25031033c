#include "merge/merge_checks.h"

namespace {

std::string imagesText(int count) {
  return count == 1 ? "1 image" : std::to_string(count) + " images";
}

}  // namespace

std::string pairingError(const std::vector<D88Reader>& dumps,
                         const std::vector<std::string>& names) {
  const int first = dumps[0].imageCount();
  if (first == 0) return names[0] + " holds no images";
  for (std::size_t k = 1; k < dumps.size(); ++k)
    if (dumps[k].imageCount() != first)
      return names[k] + " holds " + imagesText(dumps[k].imageCount()) + ", " + names[0] +
             " holds " + imagesText(first);
  return "";
}

std::string imageError(const ImageMerge& image, int index, const std::vector<std::string>& names) {
  if (image.unreadable >= 0)
    return "cannot read image " + std::to_string(index) + " of " +
           names[static_cast<std::size_t>(image.unreadable)];
  for (std::size_t k = 1; k < image.agreement.size(); ++k)
    if (otherDisk(image.agreement[k]))
      return "image " + std::to_string(index) + " of " + names[k] +
             " is not a dump of the disk in " + names[0] + ": " +
             std::to_string(image.agreement[k].agree) + " of " +
             std::to_string(image.agreement[k].compared) + " sectors agree";
  if (image.bytes.empty())
    return "image " + std::to_string(index) + " would be too large for a D88 image";
  return "";
}

bool unsettled(const ImageMerge& image) {
  return image.counts[static_cast<std::size_t>(Verdict::Contested)] > 0 ||
         image.counts[static_cast<std::size_t>(Verdict::Unresolved)] > 0;
}
