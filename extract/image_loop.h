// d88cut's one loop: every image of the open file, in file order.
#pragma once

#include "d88/d88_reader.h"

// Recognises image `index`, and when it is one of the four disks prints so
// and cuts its files. Returns false when any cut was damaged or could not
// be written.
bool cutImage(D88Reader& reader, int index);

// cutImage for each image of the reader's file.
bool cutAllImages(D88Reader& reader);
