#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "ToolRun.h"

namespace {

// A new device has no indexes yet: recover says its counts and nothing else.
TEST(LarkspurToolMedia, RecoverOnANewDevicePrintsOnlyItsCounts) {
  TempFolder dir;
  const ToolRun run = runToolAt(LARKSPUR_TOOL_PATH, "media recover --device " + dir.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("Failed"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(": 0 records\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

}  // namespace
