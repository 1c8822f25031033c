// Writes a benchmark input: COUNT images back to back, each a Disk B or
// (with "other") a disk that is none of the four.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "d88_writer.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "diskb") != 0 && std::strcmp(argv[1], "other") != 0)) {
    std::fprintf(stderr, "usage: %s diskb|other COUNT OUTPUT.d88\n",
                 argc > 0 ? argv[0] : "make_input");
    return 1;
  }
  const unsigned char id = std::strcmp(argv[1], "diskb") == 0 ? 'B' : 'Z';
  const int count = std::atoi(argv[2]);
  const std::vector<d88test::ImageSpec> images(static_cast<std::size_t>(count > 0 ? count : 0),
                                               d88test::standardDisk(id));
  if (!d88test::writeFile(argv[3], d88test::buildFile(images))) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
    return 1;
  }
  return 0;
}
