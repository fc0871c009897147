#include "Assert.hpp"

#include <gtest/gtest.h>

TEST(AssertDeathTest, FailureNamesExpressionFileAndLine)
{
    const int answer = 41;
    EXPECT_DEATH(GAME_ASSERT(answer == 42),
                 "Assertion failed: answer == 42, file .*AssertTest\\.cpp, line [0-9]+");
}

TEST(Assert, PassingAssertionDoesNothing)
{
    int evaluations = 0;
    GAME_ASSERT(++evaluations == 1);
    EXPECT_EQ(evaluations, 1);
}
