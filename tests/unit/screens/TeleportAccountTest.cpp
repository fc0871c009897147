// What teleport travel chosen on the pause screen costs, over the screens
// that open and close before the trip is taken.

#include "TeleportAccount.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Sequences of pause-screen steps are replayed against one TeleportAccount, and the jumpers left
// and the pending room are compared at the end. The account is told only when a screen opens or
// closes; choosing a room, travelling and setting a room elsewhere are plain assignments to the
// pending room. Payment happens through a callback handed to close, which takes one jumper or
// refuses.
const sf::Vector2u RoomA(12, 7);
const sf::Vector2u RoomB(20, 15);
// Default-constructed, so (0, 0): the value that means no destination.
const sf::Vector2u NoRoom;

enum class Step
{
    Open,    // a pause screen opens
    ChooseA, // its teleport button of room A
    ChooseB,
    Close,  // it closes, whatever closes it
    Travel, // the next room change takes the trip
    SetA,   // something other than a pause screen sets room A
};

struct Case
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    int jumpers;
    std::vector<Step> steps;
    int jumpersLeft;
    sf::Vector2u pendingAfter;
};

const Case cases[] = {
    {"OneJumperForAChosenRoom", 2, {Step::Open, Step::ChooseA, Step::Close}, 1, RoomA},
    {"AChangeOfMindOnOneScreenCostsNothingMore", 2, {Step::Open, Step::ChooseA, Step::ChooseB, Step::Close}, 1, RoomB},
    {"NothingWithoutAChoice", 2, {Step::Open, Step::Close}, 2, NoRoom},
    {"WithoutJumpersNoTripAndNothingTaken", 0, {Step::Open, Step::ChooseA, Step::Close}, 0, NoRoom},
    {"APaidTripStandsThroughASecondPause",
     2,
     {Step::Open, Step::ChooseA, Step::Close, Step::Open, Step::Close},
     1,
     RoomA},
    {"ASecondPauseMayChangeThePaidRoomForFree",
     2,
     {Step::Open, Step::ChooseA, Step::Close, Step::Open, Step::ChooseB, Step::Close},
     1,
     RoomB},
    {"ManyPausesStillOneJumper",
     3,
     {Step::Open, Step::ChooseA, Step::Close, Step::Open, Step::Close, Step::Open, Step::Close},
     2,
     RoomA},
    {"TheLastJumperPaysAndTheTripStands",
     1,
     {Step::Open, Step::ChooseA, Step::Close, Step::Open, Step::Close},
     0,
     RoomA},
    {"AfterTheTripTheNextOnePaysAgain",
     2,
     {Step::Open, Step::ChooseA, Step::Close, Step::Travel, Step::Open, Step::ChooseB, Step::Close},
     0,
     RoomB},
    {"AfterTheTripAPauseStartsWithoutDestination",
     2,
     {Step::Open, Step::ChooseA, Step::Close, Step::Travel, Step::Open, Step::Close},
     1,
     NoRoom},
    {"ARoomSetElsewhereIsDroppedByThePause", 2, {Step::SetA, Step::Open, Step::Close}, 2, NoRoom},
};

class TeleportAccountTest : public testing::TestWithParam<Case>
{
};

TEST_P(TeleportAccountTest, JumpersAndDestination)
{
    const Case& c = GetParam();
    TeleportAccount account;
    sf::Vector2u pending;
    int jumpers = c.jumpers;
    const TeleportAccount::TakeJumper take = [&jumpers] {
        if (jumpers == 0)
            return false;
        --jumpers;
        return true;
    };
    for (Step step : c.steps)
    {
        switch (step)
        {
        case Step::Open: account.open(pending); break;
        case Step::ChooseA: pending = RoomA; break;
        case Step::ChooseB: pending = RoomB; break;
        case Step::Close: account.close(pending, take); break;
        case Step::Travel: pending = {}; break;
        case Step::SetA: pending = RoomA; break;
        }
    }
    EXPECT_EQ(jumpers, c.jumpersLeft);
    EXPECT_EQ(pending.x, c.pendingAfter.x);
    EXPECT_EQ(pending.y, c.pendingAfter.y);
}

INSTANTIATE_TEST_SUITE_P(Trips, TeleportAccountTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(TeleportAccountOpen, SaysWhetherAPaidTripStands)
{
    TeleportAccount account;
    sf::Vector2u pending;
    // Nothing has been paid yet, so open reports no standing trip.
    EXPECT_FALSE(account.open(pending));
    pending = RoomA;
    // A callback that agrees to every payment makes the chosen room a paid one.
    account.close(pending, [] { return true; });
    EXPECT_TRUE(account.open(pending)) << "the screen shows the paid destination";
    EXPECT_EQ(account.paidRoom(), RoomA);
}
} // namespace
