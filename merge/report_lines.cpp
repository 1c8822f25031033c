#include "merge/report_lines.h"

#include <algorithm>

namespace {

// Whether `next` is the record of the next rank after `record`, with the
// same outcome in every dump.
bool nextInRun(const MergedRecord& record, const MergedRecord& next) {
  const RecordId& a = record.id;
  const RecordId& b = next.id;
  const auto sameCopy = [](const CopyState& x, const CopyState& y) {
    return x.kind == y.kind && x.status == y.status && x.got == y.got && x.group == y.group;
  };
  return a.c == b.c && a.h == b.h && a.r == b.r && a.n == b.n && b.rank == a.rank + 1 &&
         record.settlement == next.settlement && record.kept == next.kept &&
         std::equal(record.copies.begin(), record.copies.end(), next.copies.begin(),
                    next.copies.end(), sameCopy);
}

// Whether `next` goes on the line that `start` starts, whose last
// record so far is `last`.
bool sameLine(const ReportedRecord& start, const ReportedRecord& last, const ReportedRecord& next) {
  if (start.sameAs >= 0) return next.sameAs == start.sameAs && next.track == last.track + 1;
  return next.sameAs < 0 && next.track == start.track && nextInRun(last.record, next.record);
}

}  // namespace

std::vector<ReportLine> reportLines(const std::vector<ReportedRecord>& notClean) {
  std::vector<ReportLine> lines;
  for (std::size_t i = 0; i < notClean.size();) {
    std::size_t next = i + 1;
    while (next < notClean.size() && sameLine(notClean[i], notClean[next - 1], notClean[next]))
      ++next;
    lines.push_back({i, next - i});
    i = next;
  }
  return lines;
}
