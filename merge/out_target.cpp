#include "merge/out_target.h"

#include "catalog/catalog.h"
#include "catalog/system_words.h"
#include "platform/reserved_names.h"
#include "platform/standard_output_file.h"
#include "platform/written_file.h"

namespace {

std::string cannotWrite(const std::string& out, const std::string& reason, Language language) {
  return fillIn(translate(language, "cannot write {0}: {1}"), {out, reason});
}

std::string standardOutputError(Language language) {
  return translate(language, "OUT cannot be standard output, which carries the report");
}

}  // namespace

bool findOutTarget(const std::string& out, Language language, OutTarget& target,
                   std::string& reason) {
  if (out == "-") {
    reason = standardOutputError(language);
    return false;
  }
  // Windows' null device is written as /dev/null is.
  if (namesNullDevice(out, target.path)) {
    target.direct = true;
    return true;
  }
  // A name Windows keeps is refused before anything looks at what it names.
  std::string reserved;
  if (!namesAFile(out, reserved)) {
    reason = cannotWrite(out, reasonIn(language, reserved), language);
    return false;
  }
  if (isStandardOutputFile(out)) {
    reason = standardOutputError(language);
    return false;
  }
  std::string why;
  if (findWrittenFile(out, target.path, target.direct, why)) return true;
  reason = cannotWrite(out, reasonIn(language, why), language);
  return false;
}

bool OutFile::create(const OutTarget& target, std::string& reason) {
  direct_ = target.direct;
  return direct_ ? straight_.open(target.path, reason) : replacing_.create(target.path, reason);
}

void OutFile::write(const unsigned char* data, std::size_t length) {
  if (direct_)
    held_.insert(held_.end(), data, data + length);
  else
    // A failed write is kept in the file and told by commit.
    static_cast<void>(replacing_.write(data, length));
}

bool OutFile::commit(std::string& reason) {
  if (direct_) return straight_.writeAndClose(held_.data(), held_.size(), reason);
  return replacing_.commit(reason);
}
