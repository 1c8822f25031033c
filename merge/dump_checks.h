// What makes a list of dumps unfit to merge before any record is looked at:
// a dump given twice, or a copy of another, counts once and is no second
// witness; and two of the four disks are never one disk.
#pragma once

#include <string>
#include <vector>

#include "d88/d88_reader.h"

// Whether two paths name one file: the same path, or the same file under
// another name (a hard or symbolic link).
bool sameFile(const std::string& one, const std::string& other);

// "b.d88 is given twice" when a DUMP names the same file as an earlier one
// (the same path, or the same file through a link); "c.d88 holds the same
// bytes as b.d88" when it holds exactly the bytes of an earlier one; empty
// when every dump is a witness of its own. `readers` are the dumps opened,
// whose bytes are compared: a pipe cannot be opened a second time.
std::string repeatedDump(const std::vector<std::string>& dumps, std::vector<D88Reader>& readers);

// The same for dumps held in memory (the web page's): a name given twice,
// or the same bytes as an earlier dump. `bytes[k]` holds dump k.
struct DumpBytes {
  const unsigned char* data;
  std::size_t size;
};
std::string repeatedDump(const std::vector<std::string>& dumps,
                         const std::vector<DumpBytes>& bytes);

// "image 0 of b.d88 is not a dump of the disk in a.d88: Disk B, not Disk A"
// when image `index` of two dumps is recognised as two different disks of
// the four; empty otherwise. Selects the image in each.
std::string otherKnownDisk(const std::vector<std::string>& dumps, std::vector<D88Reader>& readers,
                           int index);
