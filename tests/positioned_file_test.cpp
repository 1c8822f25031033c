// Positioned reads through the reader's buffer, or of bytes in memory: every
// read returns exactly the file's bytes at its position, wherever it falls
// against the buffer.
#include <gtest/gtest.h>

#include "d88/positioned_file.h"
#include "d88_writer.h"
#include "tool_runner.h"

using namespace d88test;

namespace {

TEST(PositionedFile, ReadsMatchTheFileWhereverTheyFall) {
  ScratchDir dir;
  constexpr std::size_t SIZE = 3 * PositionedFile::BUFFER_SIZE + 1000;
  constexpr std::size_t B = PositionedFile::BUFFER_SIZE;
  Bytes content(SIZE);
  for (std::size_t i = 0; i < SIZE; ++i)
    content[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
  ASSERT_TRUE(writeFile(dir.file("data"), content));

  const struct {
    std::uint64_t position;
    std::size_t length;
  } reads[] = {
      // clang-format off
      {0, 16},
      {16, 688},
      {B - 8, 16},                  // straddles the end of the first fill
      {8, 8},
      {B + 100, 5000},
      {100, 1},                     // back before the buffer
      {0, B},                       // as long as the buffer or longer: read directly
      {5, B + 7},
      {SIZE - 10, 10},              // up to the end of the file
      {SIZE - 10, 100},             // past it
      {SIZE - 20, 4},
      {SIZE, 16},                   // nothing to read
      {SIZE + 5, 16},
      {3, 0},
      {~std::uint64_t{0} - 4, 16},
      // clang-format on
  };
  for (const bool inMemory : {false, true}) {
    SCOPED_TRACE(inMemory ? "bytes in memory" : "a file");
    PositionedFile file;
    std::string error;
    if (inMemory)
      file.openMemory(content.data(), content.size());
    else
      ASSERT_TRUE(file.open(dir.file("data").c_str(), error));
    ASSERT_TRUE(file.isOpen());
    for (const auto& r : reads) {
      SCOPED_TRACE(r.position);
      SCOPED_TRACE(r.length);
      Bytes got(r.length + 1, 0xEE);
      const std::size_t n = file.readAt(r.position, got.data(), r.length);
      const std::size_t expected =
          r.position >= SIZE
              ? 0
              : std::min<std::size_t>(r.length, SIZE - static_cast<std::size_t>(r.position));
      ASSERT_EQ(n, expected);
      EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n),
                             content.begin() + static_cast<std::ptrdiff_t>(
                                                   std::min<std::uint64_t>(r.position, SIZE))));
      EXPECT_EQ(got[n], 0xEE);
    }

    file.close();
    Bytes got(16);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.readAt(0, got.data(), 16), 0u);
  }
}

}  // namespace
