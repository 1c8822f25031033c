#include "extract/image_loop.h"

#include <cstdio>

#include "extract/console_texts.h"
#include "extract/cut_lists.h"
#include "extract/recognition.h"
#include "extract/staging_buffer.h"

bool cutImage(D88Reader& reader, int index) {
  const Identification id = identifyImage(reader, index, stagingBuffer);
  if (id.kind == nullptr) return true;
  std::printf(RECOGNISED_TEXT, id.kind->displayName);
  return cutDisk(reader, id.kind->kind);
}

bool cutAllImages(D88Reader& reader) {
  bool clean = true;
  for (int i = 0; i < reader.imageCount(); ++i) clean = cutImage(reader, i) && clean;
  return clean;
}
