#include <gtest/gtest.h>

// The test harness itself: a fixtures folder is reachable from every test.
TEST(Build, FixturesFolderIsConfigured)
{
    EXPECT_STRNE(USTRAVI_FIXTURES_DIR, "");
}
