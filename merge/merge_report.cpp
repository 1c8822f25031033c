/*
 * Words the report of one merged image in English: a summary line, a line for each record that was
 * not clean, and the brief verdict on its files. imageText puts these together, and recordLine
 * gets its ending from verdictText, which tells either the state of the copies or which dumps
 * agree. A record's copies stand in the order of `names`, so one index means the same dump in
 * both.
 */
#include "merge/merge_report.h"

#include "d88/hex_text.h"
#include "report/brief_text.h"

namespace {

using Names = std::vector<std::string>;

// The separator goes in only once there is text before it, so a single word stands alone and no
// words give an empty string.
std::string joined(const Names& words, const char* separator) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
  return text;
}

std::string copyText(const CopyState& copy, const RecordId& id) {
  switch (copy.kind) {
    case CopyState::Missing:
      return "missing";
    case CopyState::ReadError:
      return "read error 0x" + hexByte(copy.status);
    case CopyState::Short:
      // With no nominal length to set the bytes against, the size code is shown in its place.
      if (nominalLength(id.n) == 0)
        return std::to_string(copy.got) + " bytes, size code " + std::to_string(id.n);
      return std::to_string(copy.got) + " of " + std::to_string(nominalLength(id.n)) + " bytes";
    default:
      return "good";
  }
}

// "a.d88: missing, b.d88: read error 0xB0" for dumps first ... last - 1.
std::string statesOf(const MergedRecord& record, const Names& names, std::size_t last) {
  Names states;
  for (std::size_t k = 0; k < last; ++k)
    states.push_back(names[k] + ": " + copyText(record.copies[k], record.id));
  return joined(states, ", ");
}

// The dumps whose good copy is (or is not) in `group`.
Names holders(const MergedRecord& record, const Names& names, int group, bool inGroup) {
  Names found;
  for (std::size_t k = 0; k < record.copies.size(); ++k) {
    const CopyState& copy = record.copies[k];
    // Copies that are not good are on neither side. For good copies in groups 0, 1 and 0, asking
    // about group 0 gives the first and third dumps when `inGroup` is true and the second when it
    // is false.
    if (copy.kind == CopyState::Good && (copy.group == group) == inGroup) found.push_back(names[k]);
  }
  return found;
}

std::string verdictText(const MergedRecord& record, const Names& names) {
  // Used as an index before the verdict is looked at, so even a clean record must name a valid
  // kept copy.
  const auto kept = static_cast<std::size_t>(record.kept);
  const int group = record.copies[kept].group;
  switch (record.verdict) {
    case Verdict::Recovered:
      // Tells only the dumps before the kept one, whose states show why they were passed over:
      // with dump 2 kept, those of dumps 0 and 1.
      return "recovered from " + names[kept] + " (" + statesOf(record, names, kept) + ")";
    case Verdict::Voted:
      return "voted: " + joined(holders(record, names, group, true), " and ") + " against " +
             joined(holders(record, names, group, false), " and ");
    case Verdict::Contested:
      return "contested: " + joined(holders(record, names, group, true), " and ") + " against " +
             joined(holders(record, names, group, false), " and ") + ", kept " + names[kept];
    case Verdict::Unresolved:
      // Unlike a recovered record, this lists every dump's copy, the kept one included.
      return "unresolved, kept " + names[kept] + " (" +
             statesOf(record, names, record.copies.size()) + ")";
    default:
      return "clean";
  }
}

}  // namespace

std::string summaryLine(int index, const ImageMerge& image) {
  // Indexed by Verdict, so the order of the words below does not depend on the order of the enum.
  const auto& c = image.counts;
  return "image " + std::to_string(index) + ": " + std::to_string(image.sectors()) +
         (image.sectors() == 1 ? " sector: " : " sectors: ") +
         std::to_string(c[static_cast<std::size_t>(Verdict::Clean)]) + " clean, " +
         std::to_string(c[static_cast<std::size_t>(Verdict::Recovered)]) + " recovered, " +
         std::to_string(c[static_cast<std::size_t>(Verdict::Voted)]) + " voted, " +
         std::to_string(c[static_cast<std::size_t>(Verdict::Contested)]) + " contested, " +
         std::to_string(c[static_cast<std::size_t>(Verdict::Unresolved)]) + " unresolved\n";
}

std::string recordLine(const ReportedRecord& reported, const Names& names) {
  const RecordId& id = reported.record.id;
  std::string line = "  track " + std::to_string(reported.track) + ": C " + std::to_string(id.c) +
                     " H " + std::to_string(id.h) + " R " + std::to_string(id.r) + " N " +
                     std::to_string(id.n);
  // Ranks count from 0 but are shown from 1, and the first is left unmarked: rank 0 adds nothing,
  // rank 1 adds " #2".
  if (id.rank > 0) line += " #" + std::to_string(id.rank + 1);
  return line + ": " + verdictText(reported.record, names) + "\n";
}

std::string imageText(int index, const ImageMerge& image, const std::vector<std::string>& names,
                      const ImageReport& cuts) {
  std::string text = summaryLine(index, image);
  for (const ReportedRecord& record : image.notClean) text += recordLine(record, names);
  return text + "  " + briefVerdict(cuts) + "\n";
}

std::string wroteLine(const std::string& out) { return "wrote " + out + "\n"; }

std::string errorLine(const std::string& message) { return "d88merge: " + message + "\n"; }
