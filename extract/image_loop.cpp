#include "extract/image_loop.h"

#include <cstdio>

#include "extract/console_texts.h"
#include "extract/cut_lists.h"
#include "extract/recognition.h"
#include "extract/staging_buffer.h"

bool cutAllImages(D88Reader& reader) {
  bool clean = true;
  for (int i = 0; i < reader.imageCount(); ++i) {
    const Identification id = identifyImage(reader, i, stagingBuffer);
    if (id.kind == nullptr) continue;
    std::printf(RECOGNISED_TEXT, id.kind->displayName);
    clean = cutDisk(reader, id.kind->kind) && clean;
  }
  return clean;
}
