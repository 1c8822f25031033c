#include "extract/recognition.h"

Identification identifyImage(D88Reader& reader, int index, unsigned char* buffer) {
  reader.selectImage(index);
  reader.setSectorRange(FIRST_SECTOR, LAST_SECTOR);
  Identification id{reader.readSector(ID_TRACK, ID_C, ID_H, ID_R, ID_N, buffer, ID_READ_LENGTH), 0,
                    nullptr};
  if (id.bytesRead > 0) {
    id.byte = buffer[0];
    id.kind = findDiskKind(id.byte);
  }
  return id;
}
