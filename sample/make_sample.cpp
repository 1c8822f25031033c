// Writes a D88 file to try d88cut on: the four disks with made-up contents,
// and one image that is none of them.
#include <cstdio>

#include "d88_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.d88\n", argc > 0 ? argv[0] : "make_sample");
    return 1;
  }
  const d88test::Bytes file = d88test::buildFile({
      d88test::standardDisk('A', "SAMPLE DISK A"),
      d88test::standardDisk('B', "SAMPLE DISK B"),
      d88test::standardDisk('Z', "SOMETHING ELSE"),
      d88test::standardDisk('C', "SAMPLE DISK C"),
      d88test::standardDisk('U', "SAMPLE UTILITY"),
  });
  if (!d88test::writeFile(argv[1], file)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
