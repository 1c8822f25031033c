#include "merge/out_target.h"

#include "platform/reserved_names.h"
#include "platform/standard_output_file.h"
#include "platform/written_file.h"

namespace {

bool cannotWrite(const std::string& out, const std::string& reason, MergeRefusal& refusal) {
  refusal = refusalOf(RefusalKind::CannotWrite, out);
  refusal.reason = reason;
  return false;
}

}  // namespace

bool findOutTarget(const std::string& out, OutTarget& target, MergeRefusal& refusal) {
  if (out == "-") {
    refusal = refusalOf(RefusalKind::OutIsStandardOutput, out);
    return false;
  }
  // Windows' null device is written as /dev/null is.
  if (namesNullDevice(out, target.path)) {
    target.direct = true;
    return true;
  }
  // A name Windows keeps is refused before anything looks at what it names.
  std::string reason;
  if (!namesAFile(out, reason)) return cannotWrite(out, reason, refusal);
  if (isStandardOutputFile(out)) {
    refusal = refusalOf(RefusalKind::OutIsStandardOutput, out);
    return false;
  }
  if (findWrittenFile(out, target.path, target.direct, reason)) return true;
  return cannotWrite(out, reason, refusal);
}

bool OutFile::create(const OutTarget& target, std::string& reason) {
  direct_ = target.direct;
  return direct_ ? straight_.open(target.path, reason) : replacing_.create(target.path, reason);
}

void OutFile::write(const unsigned char* data, std::size_t length) {
  // A failed write is kept and told by commit.
  if (direct_)
    straight_.write(data, length);
  else
    static_cast<void>(replacing_.write(data, length));
}

bool OutFile::commit(std::string& reason) {
  if (direct_) return straight_.close(reason);
  return replacing_.commit(reason);
}
