/*
 * Identifies each image and cuts the recognised ones, folding the results into an exit status. One
 * buffer serves both steps: `id` holds its own copy of the byte, so the cuts may overwrite the
 * sector.
 */
#include "extract/image_loop.h"

#include <cstdio>

#include "extract/console_texts.h"
#include "extract/cut_disk.h"
#include "extract/recognition.h"
#include "extract/staging_buffer.h"

static_assert(ID_READ_LENGTH <= STAGING_BUFFER_SIZE && MAX_CUT_BYTES <= STAGING_BUFFER_SIZE,
              "the staging buffer takes the identification sector and every cut");

bool cutImage(D88Reader& reader, int index, CutOutput& output, unsigned char* buffer) {
  const Identification id = identifyImage(reader, index, buffer);
  // An unrecognised image counts as success, so it leaves the exit status alone.
  if (id.kind == nullptr) return true;
  char message[64];
  std::snprintf(message, sizeof message, RECOGNISED_TEXT, id.kind->displayName);
  output.out(message);
  return cutDisk(reader, id.kind->kind, output, buffer);
}

int cutAllImages(D88Reader& reader, CutOutput& output, unsigned char* buffer) {
  bool whole = true;
  for (int i = 0; i < reader.imageCount(); ++i)
    whole = cutImage(reader, i, output, buffer) && whole;
  return whole ? 0 : 1;
}
