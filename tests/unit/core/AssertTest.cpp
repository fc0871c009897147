#include "Assert.hpp"

#include <gtest/gtest.h>

TEST(AssertDeathTest, FailureNamesExpressionFileAndLine)
{
    const int answer = 41;
    EXPECT_DEATH(GAME_ASSERT(answer == 42), "Assertion failed: answer == 42, file .*AssertTest\\.cpp, line [0-9]+");
}

TEST(Assert, PassingAssertionDoesNothing)
{
    int evaluations = 0;
    GAME_ASSERT(++evaluations == 1);
    EXPECT_EQ(evaluations, 1);
}

namespace
{
struct Stopped
{
    const char* expression;
};

[[noreturn]] void throwStop(const char* expression, const char*, int)
{
    throw Stopped{expression};
}

void returnAtOnce(const char*, const char*, int)
{
}

// The handler found comes back however the test ends.
class HandlerSet
{
public:
    explicit HandlerSet(Assert::Handler handler) { Assert::setHandler(handler); }
    ~HandlerSet() { Assert::setHandler(m_found); }
    HandlerSet(const HandlerSet&) = delete;
    HandlerSet& operator=(const HandlerSet&) = delete;

private:
    const Assert::Handler m_found = Assert::currentHandler();
};
} // namespace

// The fuzz targets tell an intended stop from a crash through the handler.
TEST(AssertDeathTest, HandlerTakesTheStopUntilReset)
{
    {
        const HandlerSet set(throwStop);
        EXPECT_EQ(Assert::currentHandler(), &throwStop);
        try
        {
            GAME_ASSERT(1 + 1 == 3);
            ADD_FAILURE() << "the assertion passed";
        }
        catch (const Stopped& stop)
        {
            EXPECT_STREQ(stop.expression, "1 + 1 == 3");
        }
        Assert::setHandler(nullptr);
        EXPECT_EQ(Assert::currentHandler(), nullptr);
    }
    EXPECT_DEATH(GAME_ASSERT(1 + 1 == 3), "Assertion failed: 1 \\+ 1 == 3");
    // A handler that returns does not make the assertion pass.
    EXPECT_DEATH(
        {
            Assert::setHandler(returnAtOnce);
            GAME_ASSERT(1 + 1 == 3);
        },
        "Assertion failed: 1 \\+ 1 == 3");
}
