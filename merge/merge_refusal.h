// Why d88merge refuses to merge, as data: a kind, with the names and numbers
// it is about. The text message and --json's error are renderings of it.
#pragma once

#include <string>

#include "catalog/language.h"

enum class RefusalKind {
  CannotOpen,           // a dump cannot be opened
  GivenTwice,           // a dump names the same file as an earlier one
  SameBytes,            // a dump holds exactly an earlier one's bytes
  OutIsStandardOutput,  // OUT is "-", or the file standard output writes to
  CannotWrite,          // OUT cannot be written, or its writing failed
  OutIsADump,           // OUT names one of the dumps
  NoImages,             // the first dump holds no images
  ImageCounts,          // a dump holds another number of images than the first
  OtherDisk,            // an image is recognised as another of the four disks
  SectorsDisagree,      // most good copies of an image differ from the first dump's
  UnreadableImage,      // a dump's image cannot be read again
  TooLarge,             // the merged image is beyond what D88 sizes hold
};

struct MergeRefusal {
  RefusalKind kind = RefusalKind::CannotOpen;
  std::string name;   // the dump, or OUT, refused, as given
  std::string other;  // the dump it is held against: the earlier one or the first
  int image = -1;     // the image, for the refusals of one image
  // ImageCounts: the images of `name` and of `other`. SectorsDisagree: the
  // sectors that agree and those compared.
  int count = 0;
  int otherCount = 0;
  std::string disk;       // OtherDisk: what `name` is recognised as
  std::string otherDisk;  // OtherDisk: what `other` is recognised as
  std::string reason;     // CannotOpen, CannotWrite: why, in the catalog's English
  // CannotWrite for a format OUT cannot hold the disk in: the reason in the
  // run's language, which the catalog cannot give from the English one (the
  // English renderings, --json's among them, take `reason`).
  std::string shownReason;
};

// A refusal of `kind` about `name`, held against `other`, of image `image`.
MergeRefusal refusalOf(RefusalKind kind, const std::string& name, const std::string& other = "",
                       int image = -1);

// The message d88merge prints for it, in `language`: "b.d88 is given twice".
std::string refusalText(const MergeRefusal& refusal, Language language);

// The kind as --json names it: "given_twice".
const char* refusalKindName(RefusalKind kind);
