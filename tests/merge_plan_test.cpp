// What d88merge would do with a set of dumps, as the page's merge groups ask
// it: the disk each dump is of, each group's default order, the dumps taken
// together and the first refusal of the others.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "d88_writer.h"
#include "merge/merge_plan.h"

using namespace d88test;

namespace {

// Disk A with a read error in each of the first `errors` of three places
// in its files: the fewer, the more complete.
ImageLayout diskA(int errors) {
  ImageLayout disk = standardDisk('A', "DUMP");
  const std::pair<int, int> places[] = {{4, 1}, {43, 11}, {45, 8}};
  for (int k = 0; k < errors; ++k)
    findSector(disk, places[k].first, places[k].second)->status = 0xB0;
  return disk;
}

// A disk whose sectors are `seed`'s but whose identification byte is none
// of the four: a dump of that disk that is not recognised.
ImageLayout unrecognised(unsigned char seed, int errors = 0) {
  ImageLayout disk = seed == 'A' ? diskA(errors) : standardDisk(seed);
  findSector(disk, 0, 16)->data[0] = 0xE5;
  return disk;
}

struct Named {
  std::string name;
  Bytes bytes;
};

struct Group {
  std::string disk;
  std::vector<std::string> dumps;
  std::vector<std::string> picked;
  std::string refusal;  // the refusal's kind as --json names it, and its dump; "" for none
};

bool operator==(const Group& a, const Group& b) {
  return a.disk == b.disk && a.dumps == b.dumps && a.picked == b.picked && a.refusal == b.refusal;
}

std::ostream& operator<<(std::ostream& out, const Group& group) {
  out << group.disk << ":";
  for (const std::string& name : group.dumps) out << " " << name;
  out << " picked " << group.picked.size() << " refusal '" << group.refusal << "'";
  return out;
}

bool sameName(const std::string& one, const std::string& other) { return one == other; }

// The plan for `dumps`, by name.
std::pair<std::vector<Group>, std::vector<std::string>> planOf(const std::vector<Named>& dumps) {
  std::vector<std::string> names;
  std::vector<D88Reader> readers(dumps.size());
  for (std::size_t k = 0; k < dumps.size(); ++k) {
    names.push_back(dumps[k].name);
    readers[k].openMemory(dumps[k].bytes.data(), dumps[k].bytes.size());
  }
  const MergePlan plan = planMerges(names, readers, sameName);
  std::vector<Group> groups;
  for (const DumpGroup& group : plan.groups) {
    Group named{group.disk->displayName, {}, {}, ""};
    for (std::size_t k = 0; k < group.dumps.size(); ++k) {
      named.dumps.push_back(names[group.dumps[k]]);
      if (k < group.picked) named.picked.push_back(names[group.dumps[k]]);
    }
    if (group.refused)
      named.refusal = std::string(refusalKindName(group.refusal.kind)) + " " + group.refusal.name;
    groups.push_back(named);
  }
  std::vector<std::string> other;
  for (std::size_t dump : plan.other) other.push_back(names[dump]);
  return {groups, other};
}

Named one(const std::string& name, const ImageLayout& image) { return {name, buildFile({image})}; }

TEST(MergePlan, AFolderOfMixedDumpsGroupsEachDiskWithTheMostCompleteFirst) {
  const std::vector<Named> dumps = {
      one("a1.d88", diskA(2)),
      {"notes.txt", Bytes{'N', 'o', 't', 'e', 's', '\n'}},
      one("b1.d88", standardDisk('B')),
      one("a2.d88", diskA(1)),
      one("a3.d88", diskA(0)),
      one("game.d88", unrecognised('Z')),
      one("c1.d88", standardDisk('C')),
      {"b2.d88", buildFile({standardDisk('B')})},
      // An image that is none of the four is passed over, as d88merge
      // passes it over: a dump of Disk A, of two images.
      {"mixed.d88", buildFile({unrecognised('Z'), diskA(0)})},
      {"two.d88", buildFile({diskA(0), standardDisk('B')})},
      // No image recognised: the group whose dumps its sectors agree with,
      // with no file d88cut would cut.
      one("lost.d88", unrecognised('A', 1)),
  };
  const auto [groups, other] = planOf(dumps);
  const std::vector<Group> expected = {
      {"Disk A",
       {"a3.d88", "a2.d88", "a1.d88", "lost.d88", "mixed.d88"},
       {"a3.d88", "a2.d88", "a1.d88", "lost.d88"},
       "image_counts mixed.d88"},
      {"Disk B", {"b1.d88", "b2.d88"}, {"b1.d88"}, "same_bytes b2.d88"},
  };
  EXPECT_EQ(groups, expected);
  EXPECT_EQ(other, (std::vector<std::string>{"game.d88", "two.d88"}));
}

TEST(MergePlan, ThePicksAreWhatCanMergeTakesTogetherInTheDefaultOrder) {
  const struct {
    const char* what;
    std::vector<Named> dumps;
    std::vector<Group> groups;
    std::vector<std::string> other;
  } cases[] = {
      {"a dump of two images beside dumps of one",
       {{"twice.d88", buildFile({diskA(0), diskA(0)})},
        one("a1.d88", diskA(2)),
        one("a2.d88", diskA(1))},
       {{"Disk A",
         {"a2.d88", "a1.d88", "twice.d88"},
         {"a2.d88", "a1.d88"},
         "image_counts twice.d88"}},
       {}},
      {"one dump each of one and of two images: the first given decides",
       {one("a1.d88", diskA(2)), {"twice.d88", buildFile({diskA(0), diskA(0)})}},
       {{"Disk A", {"a1.d88", "twice.d88"}, {"a1.d88"}, "image_counts twice.d88"}},
       {}},
      {"ties in the order given; several images count the files of all",
       {{"x.d88", buildFile({diskA(1), diskA(0)})},
        {"y.d88", buildFile({diskA(0), diskA(1)})},
        {"z.d88", buildFile({diskA(0), diskA(2)})}},
       {{"Disk A", {"x.d88", "y.d88", "z.d88"}, {"x.d88", "y.d88", "z.d88"}, ""}},
       {}},
      {"a lone dump of a disk is in no group, nor a file without images",
       {one("a1.d88", diskA(2)), {"empty.d88", Bytes{}}},
       {},
       {}},
      {"a dump of no disk recognised whose sectors are another disk's",
       {one("a1.d88", diskA(2)), one("a2.d88", diskA(1)), one("lost.d88", unrecognised('B'))},
       {{"Disk A", {"a2.d88", "a1.d88"}, {"a2.d88", "a1.d88"}, ""}},
       {"lost.d88"}},
      {"two of no disk recognised, alike, and none to join",
       {one("u1.d88", unrecognised('A')), one("u2.d88", unrecognised('A', 1))},
       {},
       {"u1.d88", "u2.d88"}},
      {"a lone dump of a disk and one unrecognised that agrees with it make a group",
       {one("lost.d88", unrecognised('A')), one("a1.d88", diskA(2))},
       {{"Disk A", {"a1.d88", "lost.d88"}, {"a1.d88", "lost.d88"}, ""}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [groups, other] = planOf(c.dumps);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(other, c.other);
  }
}

}  // namespace
