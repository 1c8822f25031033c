/*
 * Selects an image, reads its identification sector and looks up the first byte; `kind` stays null
 * unless the read delivered at least one byte.
 */
#include "extract/recognition.h"

Identification identifyImage(D88Reader& reader, int index, unsigned char* buffer) {
  const bool selected = reader.selectImage(index);
  reader.setSectorRange(FIRST_SECTOR, LAST_SECTOR);
  Identification id{0, 0, nullptr, selected};
  if (selected)
    id.bytesRead = reader.readSector(ID_TRACK, ID_C, ID_H, ID_R, ID_N, buffer, ID_READ_LENGTH);
  if (id.bytesRead > 0) {
    id.byte = buffer[0];
    id.kind = findDiskKind(id.byte);
  }
  return id;
}
