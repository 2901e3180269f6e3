// The DOS services on Linux: text-mode reads, the usage guide's line reads, data files.
#include <gtest/gtest.h>

#include "platform/data_files.hpp"
#include "platform/text_file.hpp"

namespace tevor::platform {
namespace {

TEST(TextModeTest, CrLfBecomesLfAndCtrlZEndsTheText) {
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\rb", "a\rb"},
      {"a\r\r\nb", "a\r\nb"},
      {"ab\x1A"
       "cd",
       "ab"},
      {"\x1A", ""},
      {"x\r", "x\r"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(textModeText(c.bytes), c.text) << c.bytes;
}

TEST(TextModeTest, LineReadsEndAtLineFeedOrBufferSize) {
  EXPECT_EQ(lineReads("egy\nketto\n", 99), (std::vector<std::string>{"egy\n", "ketto\n"}));
  EXPECT_EQ(lineReads("abcdefg", 3), (std::vector<std::string>{"abc", "def", "g"}));
  EXPECT_EQ(lineReads("abc\nd", 3), (std::vector<std::string>{"abc", "\n", "d"}));
  EXPECT_TRUE(lineReads("", 99).empty());
}

TEST(DataFilesTest, MissingFileIsNotFound) {
  EXPECT_EQ(findDataFile("no-such-file-anywhere.txt"), "");
  EXPECT_FALSE(isRegularFile("/"));
  EXPECT_FALSE(isRegularFile(""));
}

}  // namespace
}  // namespace tevor::platform
