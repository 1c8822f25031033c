#include "merge/report_lines.h"

#include <algorithm>

namespace {

// Whether `next` goes on the line that `start` starts, whose last
// record so far is `last`.
bool sameLine(const ReportedRecord& start, const ReportedRecord& last, const ReportedRecord& next) {
  if (start.sameAs >= 0) return next.sameAs == start.sameAs && next.track == last.track + 1;
  return next.sameAs < 0 && next.track == start.track && continuesRun(last, next.record);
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
