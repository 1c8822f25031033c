/*
 * Renders the merge's model as text in the chosen language. mergeText goes through the images, and
 * imageText gives each its summary, its joined lines, the records not kept and the verdict on its
 * files. What a line covers was decided when the model was made; here it is only worded. Sentences
 * go to the catalog whole, with numbered places, so that a translation can order the parts its own
 * way. Copies and `names` share one order of dumps.
 */
#include "merge/merge_text.h"

#include <algorithm>

#include "catalog/catalog.h"
#include "d88/d88_format.h"
#include "d88/hex_text.h"
#include "report/brief_text.h"

namespace {

using Names = std::vector<std::string>;

// "a.d88 and b.d88" in the language's words.
std::string joined(const Names& words, Language language) {
  // Built up two at a time, each result becoming {0} of the next: three dumps give "a and b", then
  // "a and b and c".
  std::string text;
  for (const std::string& word : words)
    text = text.empty() ? word : fillIn(translate(language, "{0} and {1}"), {text, word});
  return text;
}

std::string copyText(const CopyState& copy, const RecordId& id, Language language) {
  switch (copy.kind) {
    case CopyState::Missing:
      return translate(language, "missing");
    case CopyState::ReadError:
      return fillIn(translate(language, "read error 0x{0}"), {hexByte(copy.status)});
    case CopyState::Short:
      // A size code without a nominal length gives nothing to measure the bytes against, so the
      // code itself is told.
      if (nominalLength(id.n) == 0)
        return fillIn(translate(language, "{0} bytes, size code {1}"),
                      {std::to_string(copy.got), std::to_string(id.n)});
      return fillIn(translate(language, "{0} of {1} bytes"),
                    {std::to_string(copy.got), std::to_string(nominalLength(id.n))});
    default:
      return translate(language, "good");
  }
}

// "a.d88: missing, b.d88: read error 0xB0" for dumps first ... last - 1.
std::string statesOf(const MergedRecord& record, const Names& names, std::size_t last,
                     Language language) {
  std::string states;
  for (std::size_t k = 0; k < last; ++k) {
    const std::string state = fillIn(translate(language, "{0}: {1}"),
                                     {names[k], copyText(record.copies[k], record.id, language)});
    // Joined in pairs through the catalog, so that the separator too can differ by language.
    states = states.empty() ? state : fillIn(translate(language, "{0}, {1}"), {states, state});
  }
  return states;
}

// The dumps whose good copy is (or is not) in `group`.
Names holders(const MergedRecord& record, const Names& names, int group, bool inGroup) {
  Names found;
  for (std::size_t k = 0; k < record.copies.size(); ++k) {
    const CopyState& copy = record.copies[k];
    // A copy that is not good counts neither for nor against. If good copies are in groups 0, 1
    // and 0 and `group` is 0, true finds the first and third dumps, false the second.
    if (copy.kind == CopyState::Good && (copy.group == group) == inGroup) found.push_back(names[k]);
  }
  return found;
}

// "  track 5: the records of track 0\n", or "  tracks 1-163: ..." for several.
std::string repeatLine(int first, int last, int sameAs, Language language) {
  const std::string line =
      first == last ? fillIn(translate(language, "track {0}: the records of track {1}"),
                             {std::to_string(first), std::to_string(sameAs)})
                    : fillIn(translate(language, "tracks {0}-{1}: the records of track {2}"),
                             {std::to_string(first), std::to_string(last), std::to_string(sameAs)});
  return "  " + line + "\n";
}

}  // namespace

std::string settlementText(const MergedRecord& record, const Names& names, Language language) {
  // The kept copy's group is read whatever the settlement, so `kept` must be a valid index even
  // for a clean record.
  const auto kept = static_cast<std::size_t>(record.kept);
  const int group = record.copies[kept].group;
  switch (record.settlement) {
    case Settlement::Recovered:
      // `kept` is also where the list stops: only the dumps before the kept one are told, as the
      // reason it was needed.
      return fillIn(translate(language, "recovered from {0} ({1})"),
                    {names[kept], statesOf(record, names, kept, language)});
    case Settlement::Voted:
      return fillIn(translate(language, "voted: {0} against {1}"),
                    {joined(holders(record, names, group, true), language),
                     joined(holders(record, names, group, false), language)});
    // The side named first is the one that shares the kept copy's group. The kept dump is named
    // again at the end, because several dumps may stand on that side.
    case Settlement::Contested:
      return fillIn(translate(language, "contested: {0} against {1}, kept {2}"),
                    {joined(holders(record, names, group, true), language),
                     joined(holders(record, names, group, false), language), names[kept]});
    case Settlement::Unresolved:
      // All the copies are told here, the kept one too.
      return fillIn(translate(language, "unresolved, kept {0} ({1})"),
                    {names[kept], statesOf(record, names, record.copies.size(), language)});
    default:
      return translate(language, "clean");
  }
}

std::string summaryLine(const MergedImage& image, Language language) {
  const auto& c = image.counts;
  const auto count = [&c](Settlement settlement) {
    return std::to_string(c[static_cast<std::size_t>(settlement)]);
  };
  // The total both chooses the singular or plural sentence and fills {1}.
  const auto sectors = static_cast<unsigned long long>(image.sectors());
  return fillIn(translatePlural(language,
                                "image {0}: {1} sector: {2} clean, {3} recovered, {4} voted, "
                                "{5} contested, {6} unresolved",
                                "image {0}: {1} sectors: {2} clean, {3} recovered, {4} voted, "
                                "{5} contested, {6} unresolved",
                                sectors),
                {std::to_string(image.index), std::to_string(sectors), count(Settlement::Clean),
                 count(Settlement::Recovered), count(Settlement::Voted),
                 count(Settlement::Contested), count(Settlement::Unresolved)}) +
         "\n";
}

std::string reportLineText(const MergedImage& image, const ReportLine& line, const Names& names,
                           Language language) {
  const ReportedRecord& first = image.notClean[line.first];
  // Relies on `count` being at least 1: a line with first 4 and count 3 covers entries 4 to 6.
  const ReportedRecord& last = image.notClean[line.first + line.count - 1];
  // A `sameAs` of 0 or more marks a track that holds an earlier track's records. Then only the
  // track numbers are told, and the entry's own record is not looked at.
  if (first.sameAs >= 0) return repeatLine(first.track, last.track, first.sameAs, language);
  const RecordId& id = first.record.id;
  // Asked of the last entry, since an entry may itself stand for a run of ranks.
  const int lastRank = last.lastRank();
  std::string record = fillIn(translate(language, "track {0}: C {1} H {2} R {3} N {4}"),
                              {std::to_string(first.track), std::to_string(id.c),
                               std::to_string(id.h), std::to_string(id.r), std::to_string(id.n)});
  // Ranks are shown from 1, and a lone first record gets no mark: ranks 0 to 0 add nothing, 1 to 1
  // add " #2", and 0 to 3 add " #1-#4".
  if (id.rank > 0 || lastRank > id.rank) record += " #" + std::to_string(id.rank + 1);
  if (lastRank > id.rank) record += "-#" + std::to_string(lastRank + 1);
  // The first record's settlement speaks for the whole line, which holds because a line joins only
  // records with the same outcome in every dump.
  return "  " + record + ": " + settlementText(first.record, names, language) + "\n";
}

// The number of records chooses the plural form; the limit in {2} is the same for every track.
std::string notKeptLine(const RecordsNotKept& notKept, Language language) {
  return "  " +
         fillIn(translatePlural(language,
                                "track {0}: {1} record past the {2} a track holds is not kept",
                                "track {0}: {1} records past the {2} a track holds are not kept",
                                static_cast<unsigned long long>(notKept.records)),
                {std::to_string(notKept.track), std::to_string(notKept.records),
                 std::to_string(MAX_TRACK_RECORDS)}) +
         "\n";
}

std::string imageText(const MergedImage& image, const Names& names, Language language) {
  std::string text = summaryLine(image, language);
  // Goes through `lines` and not `notClean`, or each record of a joined run would get a line of
  // its own.
  for (const ReportLine& line : image.lines) text += reportLineText(image, line, names, language);
  for (const RecordsNotKept& notKept : image.notKept) text += notKeptLine(notKept, language);
  return text + "  " + briefVerdict(image.cuts, language) + "\n";
}

std::string mergeText(const MergeReport& report, Language language,
                      std::string (*shown)(const std::string& path)) {
  // Every path is put through `shown` once, before any text is made, so the lines below name a
  // dump the same way throughout.
  Names names;
  for (const std::string& dump : report.dumps) names.push_back(shown(dump));
  std::string text;
  // A refused report has no images, so it adds nothing here; its message comes from refusalText
  // and errorLine instead.
  for (const MergedImage& image : report.images) text += imageText(image, names, language);
  if (report.wrote) text += fillIn(translate(language, "wrote {0}"), {shown(report.out)}) + "\n";
  return text;
}

std::string errorLine(const std::string& message) { return "d88merge: " + message + "\n"; }
