// storyloom-tool story split: one line per piece with its numbers and the
// narration window of each word, and a warning when the counts differ.
#include <gtest/gtest.h>

#include <string>

#include "ToolRun.h"

namespace {

TEST(StoryCommands, SplitPrintsEachPieceWithItsNumbersAndTimeWindow) {
  const ToolRun run = runTool("story split 'Hello, ice&cream -- yes.' '0.5,1.2,2'");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line : {
           "0    \"Hello\"              0         1    1    0       0-500 ms\n",
           "1    \", \"                 1         -    -    -       -\n",
           "2    \"ice cream\"          0         2    2    1       500-1200 ms\n",
           "4    \"--\"                 1         3    -    -       -\n",
           "6    \"yes\"                0         4    3    2       1200-2000 ms\n",
       }) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  EXPECT_EQ(run.err, "");
}

TEST(StoryCommands, SplitWarnsWhenTheTimeListDoesNotMatchTheWords) {
  const ToolRun run = runTool("story split 'One two three' '1,2'");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("warning: 2 time values for 3 narration words"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("\"three\""), std::string::npos);
  EXPECT_EQ(runTool("story split").status, 2);
}

}  // namespace
