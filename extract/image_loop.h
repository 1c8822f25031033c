// d88cut's one loop: every image of the open file, in file order.
#pragma once

#include "d88/d88_reader.h"

// Recognises each image of the reader's file, prints what it found and cuts
// the files of every recognised disk. Returns false when any cut was damaged
// or could not be written.
bool cutAllImages(D88Reader& reader);
