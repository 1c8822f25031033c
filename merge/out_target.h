// Where d88merge writes OUT: decided before anything is merged, so that OUT
// is written where the user means and a device is never replaced by a file.
#pragma once

#include <cstddef>
#include <string>

#include <vector>

#include "merge/merge_refusal.h"
#include "platform/replacing_file.h"
#include "platform/straight_file.h"

struct OutTarget {
  // The file written: OUT itself, or the file a symbolic link OUT leads to,
  // so that the link is kept and the temporary file lies beside that file.
  std::string path;
  // An existing device, FIFO or socket, or Windows' null device: written
  // straight to, with no temporary file and no rename.
  bool direct = false;
};

// Finds where `out` is written. False, with the refusal in `refusal`, when it
// is standard output (`-`, or the same file, unless that is a device:
// OutIsStandardOutput), or a folder, a link that leads nowhere it can end,
// or a name that Windows keeps for a device or a stream (CannotWrite).
[[nodiscard]] bool findOutTarget(const std::string& out, OutTarget& target, MergeRefusal& refusal);

// OUT while the merge runs. A file goes through a ReplacingFile beside the
// target. A direct target is opened at once and written as each image
// comes, so that memory does not grow with the images: d88merge writes it
// only in a second merge, once a first has found that nothing stops it, so
// that a run that fails half way writes nothing there either.
class OutFile {
 public:
  bool create(const OutTarget& target, std::string& reason);
  // Whether OUT is written straight: a device, a FIFO or a socket.
  bool direct() const { return direct_; }
  void write(const unsigned char* data, std::size_t length);
  bool commit(std::string& reason);

 private:
  bool direct_ = false;
  ReplacingFile replacing_;
  StraightFile straight_;
};
