/*
 * Checks that CreateApp without parameters returns an application that has exactly one owner.
 */
#include <gtest/gtest.h>

#include "CAppInterface.h"

extern "C" CAppInterfacePtr CreateApp(void* params);

namespace {

TEST(LarkspurCreateApp, WithoutParametersGivesAnApplication) {
  CAppInterfacePtr app = CreateApp(nullptr);
  ASSERT_TRUE(app);
  EXPECT_EQ(app.use_count(), 1);
}

}  // namespace
