/*
 * Builds refusals and turns them into a message in the reader's language or a fixed name for the
 * kind. refusalText words the refusals about a whole dump or OUT itself and hands the rest to
 * sayImage, whose messages name an image. Each kind reads only some of the fields, and nothing
 * here checks that they were filled.
 */
#include "merge/merge_refusal.h"

#include "catalog/catalog.h"
#include "catalog/system_words.h"

namespace {

std::string imagesText(int count, Language language) {
  // The count goes in twice: as a number to choose the singular or plural form, and as text to
  // fill {0}.
  return fillIn(
      translatePlural(language, "{0} image", "{0} images", static_cast<unsigned long long>(count)),
      {std::to_string(count)});
}

// `why` must already be in `language`, as it is filled in as it stands: "image 0 of b.d88 is not a
// dump of the disk in a.d88: 40 of 300 sectors agree".
std::string notADumpOf(const MergeRefusal& refusal, const std::string& why, Language language) {
  return fillIn(translate(language, "image {0} of {1} is not a dump of the disk in {2}: {3}"),
                {std::to_string(refusal.image), refusal.name, refusal.other, why});
}

std::string sayImage(const MergeRefusal& refusal, Language language) {
  switch (refusal.kind) {
    case RefusalKind::OtherDisk:
      return notADumpOf(
          refusal, fillIn(translate(language, "{0}, not {1}"), {refusal.disk, refusal.otherDisk}),
          language);
    case RefusalKind::SectorsDisagree:
      return notADumpOf(refusal,
                        fillIn(translate(language, "{0} of {1} sectors agree"),
                               {std::to_string(refusal.count), std::to_string(refusal.otherCount)}),
                        language);
    case RefusalKind::UnreadableImage:
      return fillIn(translate(language, "cannot read image {0} of {1}"),
                    {std::to_string(refusal.image), refusal.name});
    // Meant for TooLarge, but a new kind with no case here or in refusalText would also get this
    // message.
    default:
      return fillIn(translate(language, "image {0} would be too large for a D88 image"),
                    {std::to_string(refusal.image)});
  }
}

}  // namespace

// Sets only what most kinds share. The counts, disks and reasons keep their defaults and have to
// be set on the result where the kind's message uses them.
MergeRefusal refusalOf(RefusalKind kind, const std::string& name, const std::string& other,
                       int image) {
  MergeRefusal refusal;
  refusal.kind = kind;
  refusal.name = name;
  refusal.other = other;
  refusal.image = image;
  return refusal;
}

std::string refusalText(const MergeRefusal& refusal, Language language) {
  switch (refusal.kind) {
    case RefusalKind::CannotOpen:
      return fillIn(translate(language, "cannot open {0}: {1}"),
                    {refusal.name, reasonIn(language, refusal.reason)});
    case RefusalKind::GivenTwice:
      return fillIn(translate(language, "{0} is given twice"), {refusal.name});
    case RefusalKind::SameBytes:
      return fillIn(translate(language, "{0} holds the same bytes as {1}"),
                    {refusal.name, refusal.other});
    case RefusalKind::OutIsStandardOutput:
      return translate(language, "OUT cannot be standard output, which carries the report");
    case RefusalKind::CannotWrite:
      // A reason with figures in it comes in the run's language too; the
      // English one is the reason itself.
      return fillIn(translate(language, "cannot write {0}: {1}"),
                    {refusal.name, refusal.shownReason.empty() || language == Language::English
                                       ? reasonIn(language, refusal.reason)
                                       : refusal.shownReason});
    case RefusalKind::OutIsADump:
      return fillIn(translate(language, "{0} is one of the dumps"), {refusal.name});
    case RefusalKind::NoImages:
      return fillIn(translate(language, "{0} holds no images"), {refusal.name});
    // Each count gets its own phrase, so that singular and plural can stand in one message: "b.d88
    // holds 1 image, a.d88 holds 2 images".
    case RefusalKind::ImageCounts:
      return fillIn(translate(language, "{0} holds {1}, {2} holds {3}"),
                    {refusal.name, imagesText(refusal.count, language), refusal.other,
                     imagesText(refusal.otherCount, language)});
    default:
      return sayImage(refusal, language);
  }
}

const char* refusalKindName(RefusalKind kind) {
  // In the order of RefusalKind.
  static const char* const NAMES[] = {
      "cannot_open",  "given_twice",      "same_bytes",       "out_is_standard_output",
      "cannot_write", "out_is_a_dump",    "no_images",        "image_counts",
      "other_disk",   "sectors_disagree", "unreadable_image", "too_large",
  };
  // The enum's value is the index, so a kind added to or moved in RefusalKind needs its name at
  // the same place in the table.
  return NAMES[static_cast<int>(kind)];
}
