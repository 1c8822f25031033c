// Memory that runs out ends a run with an error, status 1, and leaves no
// temporary file: each tool under a limit of its address space, reading a
// device that never ends (which a stream is read whole from) or merging
// tracks that, each walking hundreds of records of a chain, make an image
// a hundred times the dumps' size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// More than any tool needs to start, far less than the runs below ask for.
constexpr long ADDRESS_SPACE = 96L * 1024 * 1024;

// One image whose 164 tracks start at records 0 to 163 of one chain of 420
// records of 2048 bytes: each track holds 256 of them, so the merged image
// holds 84 MB from an 860 KB file.
Bytes wideTracks(unsigned char nameByte) {
  ImageLayout image;
  image.name = std::string(1, static_cast<char>(nameByte));
  TrackLayout chain;
  for (int k = 0; k < 420; ++k) {
    SectorLayout sector;
    sector.r = 1 + k % 16;
    sector.n = 4;
    sector.count = 0xFFFF;
    sector.data.assign(2048, static_cast<unsigned char>(k));
    chain.sectors.push_back(sector);
  }
  image.tracks[0] = chain;
  const Bytes first = buildImage(image);
  // Where track 0's records lie, and so each record of the chain.
  const std::uint32_t start = static_cast<std::uint32_t>(first.size() - 420 * (16 + 2048));
  for (int t = 0; t < 164; ++t)
    image.trackOffsets[t] = start + static_cast<std::uint32_t>(t) * (16 + 2048);
  return buildImage(image);
}

TEST(OutOfMemory, EndsTheRunWithAnErrorAndLeavesNothing) {
  if (SANITIZED) GTEST_SKIP() << "a sanitizer reserves more address space than any limit";
  ScratchDir dir;
  ASSERT_TRUE(writeFile(dir.file("wide1.d88"), wideTracks('1')));
  ASSERT_TRUE(writeFile(dir.file("wide2.d88"), wideTracks('2')));
  ASSERT_TRUE(writeFile(dir.file("a.d88"), buildFile({standardDisk('A')})));
  RunOptions limited;
  limited.addressSpaceLimit = ADDRESS_SPACE;
  const struct {
    const char* tool;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"d88info", {"/dev/zero"}, "d88info: cannot read /dev/zero: not enough memory\n"},
      {"d88info", {"--json", "/dev/zero"}, "d88info: cannot read /dev/zero: not enough memory\n"},
      {"d88cut", {"/dev/zero"}, "d88cut: cannot read /dev/zero: not enough memory\n"},
      {"d88merge",
       {"-o", "out.d88", "a.d88", "/dev/zero"},
       "d88merge: cannot read /dev/zero: not enough memory\n"},
      {"d88merge",
       {"-o", "out.d88", "wide1.d88", "wide2.d88"},
       "d88merge: cannot write out.d88: not enough memory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.args.back());
    const std::string tool = c.tool;
    const RunResult run = tool == "d88cut"    ? runD88cut(c.args, dir.path(), limited)
                          : tool == "d88info" ? runD88info(c.args, dir.path(), limited)
                                              : runD88merge(c.args, dir.path(), limited);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.d88", "wide1.d88", "wide2.d88"}));
  }
  // The same merge with the memory it needs writes OUT.
  EXPECT_EQ(runD88merge({"-o", "out.d88", "wide1.d88", "wide2.d88"}, dir.path()).err, "");
  EXPECT_EQ(readFileBytes(dir.file("out.d88")).size(), std::size_t{688} + 164 * 256 * (16 + 2048));
}

}  // namespace
