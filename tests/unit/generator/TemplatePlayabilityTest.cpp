#include "TilePlayability.hpp"

#include "RearDetails.hpp"
#include "RoomSpace.hpp"
#include "RoomTemplate.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using test::Exits;
using test::TileRoom;

namespace
{
const std::string DataFolder = std::string(QW_TEST_FIXTURES) + "/../../Data/";
const std::string TemplatesFolder = DataFolder + "maps/prefabRooms/";

// The lists are loaded on the first call and shared afterwards. A static local keeps the returned
// reference valid for the whole run.
const RearDetails& shippedDetails()
{
    static RearDetails details;
    static bool loaded = false;
    if (!loaded)
    {
        details.load(DataFolder + "textures/map/rear_detail/");
        loaded = true;
    }
    return details;
}

// One template file with its parsed result. A file that failed to parse is kept too, so the tests
// must check room.ok before they use the nodes.
struct Shipped
{
    std::string name;
    std::string pattern;
    RoomTemplate::Family family;
    RoomTemplate::Result room;
};

std::vector<Shipped> shippedTemplates()
{
    std::vector<Shipped> all;
    const auto addFamily = [&all](RoomTemplate::Family family, const std::vector<std::string>& patterns) {
        for (const std::string& pattern : patterns)
        {
            // Templates are numbered from 1 without gaps, so the count is also the last number to
            // read.
            const int count = RoomTemplate::countTemplates(TemplatesFolder, family, pattern);
            for (int k = 1; k <= count; ++k)
            {
                const std::string name = RoomTemplate::relativePath(family, pattern, k);
                all.push_back({name, pattern, family, RoomTemplate::read(TemplatesFolder + name, shippedDetails())});
            }
        }
    };
    std::vector<std::string> patterns;
    // The values 1 to 15 cover every set of doors but the empty one. The bits are 8 top, 4 right,
    // 2 down and 1 left: 10 gives "1010", doors at the top and bottom.
    for (int bits = 1; bits < 16; ++bits)
        patterns.push_back(RoomTemplate::pattern(bits & 8, bits & 4, bits & 2, bits & 1));
    addFamily(RoomTemplate::Family::Generic, patterns);
    addFamily(RoomTemplate::Family::Exit, {"1010"});
    addFamily(RoomTemplate::Family::Temple, {"1010", "0101"});
    return all;
}

// Reading and parsing all files is done once, and the tests share the result read-only.
const std::vector<Shipped>& shipped()
{
    static const std::vector<Shipped> all = shippedTemplates();
    return all;
}

// Every choice of gap for the exits that the pattern has.
std::vector<Exits> doorChoices(const std::string& pattern)
{
    // Starts with one choice that has no doors, and each open side then triples the list: "1010"
    // ends with 9 choices, "1111" with 81.
    std::vector<Exits> choices{Exits{}};
    // The members are listed in the order of the pattern's digits, so digit s decides over
    // sides[s].
    int Exits::*const sides[] = {&Exits::top, &Exits::right, &Exits::down, &Exits::left};
    for (int s = 0; s < 4; ++s)
    {
        if (pattern[static_cast<std::size_t>(s)] != '1')
            continue;
        std::vector<Exits> wider;
        for (const Exits& base : choices)
            for (int gap = 1; gap <= 3; ++gap)
            {
                Exits e = base;
                e.*sides[s] = gap;
                // A side that is not in the pattern is skipped above and keeps gap 0, a closed
                // wall.
                wider.push_back(e);
            }
        choices = wider;
    }
    return choices;
}

// The order matches the pattern, so front() is its first open side: the top for "1010", the right
// for "0101". It must not be called on the result for "0000", which is empty.
std::vector<int> doors(const std::string& pattern)
{
    std::vector<int> out;
    const int sides[] = {TileRoom::OutTop, TileRoom::OutRight, TileRoom::OutDown, TileRoom::OutLeft};
    for (int s = 0; s < 4; ++s)
        if (pattern[static_cast<std::size_t>(s)] == '1')
            out.push_back(sides[s]);
    return out;
}

std::string describe(const Exits& e)
{
    std::ostringstream text;
    text << "gaps top " << e.top << ", right " << e.right << ", down " << e.down << ", left " << e.left;
    return text.str();
}

const char* sideName(int side)
{
    switch (side)
    {
    case TileRoom::OutTop: return "top";
    case TileRoom::OutRight: return "right";
    case TileRoom::OutDown: return "down";
    default: return "left";
    }
}

// The tile a marker's object stands in: the marker sits 28 pixels above it.
sf::Vector2i markerCell(sf::Vector2i marker)
{
    // Tiles are counted from the room's outer edge, wall included. A marker at (240, 412) gives
    // column 6 and row 440 / 40 = 11.
    return {marker.x / test::Tile, (marker.y + 28) / test::Tile};
}

// fitBox() knows nothing but the nodes it is given, so the walls and ledges of the chosen doors
// have to be added by hand. TileRoom takes the exits itself and needs no such list.
std::vector<RoomNode> withWalls(const RoomTemplate::Result& room, const Exits& exits)
{
    std::vector<RoomNode> nodes = test::wallNodes(exits);
    nodes.insert(nodes.end(), room.nodes.begin(), room.nodes.end());
    return nodes;
}
} // namespace

// The checker itself, on rooms small enough to see.
TEST(TilePlayabilityTest, TheJumpReachComesFromTheMovementConstants)
{
    // Gravity acts before each move, so the steps are 1110, 1040 and so on down to 60. These 16
    // speeds add up to 9360, and at 60 steps a second that is 156 pixels.
    const test::JumpReach jump = test::jumpReach(Player::JumpSpeed);
    // 1180 up, 70 off per step, 60 steps a second: a little under four tiles.
    EXPECT_NEAR(jump.peak, 156.f, 1.f);
    // 156 / 40 = 3.9, and a ledge counts only if the whole tile height is cleared.
    EXPECT_EQ(jump.rise, 3);
    // One entry for each rise from 0 to 3 tiles: how many columns the jump covers when it lands
    // that much higher.
    ASSERT_EQ(jump.across.size(), 4u);
    // Landing higher ends the flight earlier, so the distance must not grow with the rise.
    EXPECT_GE(jump.across[0], jump.across[3]);
    EXPECT_GT(jump.across[3], 0);
    const test::JumpReach weak = test::jumpReach(Player::JumpSpeed / Player::HeadroomJumpDivisor);
    EXPECT_LT(weak.rise, jump.rise);
}

TEST(TilePlayabilityTest, AWallOneRowTooHighOrAWideLiquidCutsTheRoom)
{
    // A corridor from the left floor door to the right floor door with one
    // obstacle in the middle of the floor.
    const Exits exits{0, 3, 0, 3};
    // The wall stands on the floor at y 1040 and is two tiles thick. Three rows are 120 high,
    // below the peak of 156; four are 160, just above it.
    const auto wall = [](int rows) {
        RoomNode node;
        node.kind = RoomNode::Solid;
        node.subType = "Block001";
        node.position = {920, 1040 - rows * test::Tile};
        node.size = {80, rows * test::Tile};
        return std::vector<RoomNode>{node};
    };
    // The pool fills the lowest row, from y 1000 to the floor at 1040, and starts at x 920.
    const auto pool = [](int columns) {
        RoomNode node;
        node.kind = RoomNode::Liquid;
        node.subType = "Block009";
        node.position = {920, 1000};
        node.size = {columns * test::Tile, test::Tile};
        return std::vector<RoomNode>{node};
    };
    // Taken from the model and not written as a number, so the pools still lie one column under
    // and one over the limit when the movement constants change.
    const int reach = test::jumpReach(Player::JumpSpeed).across[0];
    struct Case
    {
        const char* what;
        std::vector<RoomNode> nodes;
        bool passable;
    };
    const Case cases[] = {
        {"three rows: jumped", wall(3), true},
        {"four rows: too high", wall(4), false},
        {"pool she can jump", pool(reach - 1), true},
        {"pool wider than a jump", pool(reach + 1), false},
    };
    for (const Case& c : cases)
    {
        const TileRoom room(c.nodes, exits);
        // The reach would mean nothing from a start of 0, so the test stops there.
        const int start = room.entry(TileRoom::OutLeft);
        ASSERT_NE(start, 0) << c.what;
        EXPECT_EQ(room.reached(start).count(TileRoom::OutRight) == 1, c.passable) << c.what;
    }
}

TEST(TilePlayabilityTest, FloorAndCeilingDoorsWorkBothWays)
{
    // An empty room with doors in the floor and the ceiling: dropping out is
    // always possible, getting up to the ceiling's ledge is not.
    const Exits exits{2, 0, 2, 0};
    // No template nodes: the room is just its walls and the ledge under the ceiling door.
    const TileRoom room({}, exits);
    const int fromTop = room.entry(TileRoom::OutTop);
    ASSERT_NE(fromTop, 0);
    EXPECT_EQ(room.reached(fromTop).count(TileRoom::OutDown), 1u);
    const int fromBelow = room.entry(TileRoom::OutDown);
    // The way up fails by far: the ledge is near the ceiling, and one jump from the floor rises
    // 156 pixels at most.
    ASSERT_NE(fromBelow, 0);
    EXPECT_EQ(room.reached(fromBelow).count(TileRoom::OutTop), 0u);
}

TEST(TemplatePlayabilityTest, EveryPatternHasAtLeastFourGenericRoomsAndTheSpecialRoomsExist)
{
    for (int bits = 1; bits < 16; ++bits)
    {
        const std::string pattern = RoomTemplate::pattern(bits & 8, bits & 4, bits & 2, bits & 1);
        // The count stops at the first missing number, so this also demands that files 1 to 4
        // exist without a gap.
        EXPECT_GE(RoomTemplate::countTemplates(TemplatesFolder, RoomTemplate::Family::Generic, pattern), 4) << pattern;
    }
    EXPECT_GE(RoomTemplate::countTemplates(TemplatesFolder, RoomTemplate::Family::Exit, "1010"), 1);
    EXPECT_GE(RoomTemplate::countTemplates(TemplatesFolder, RoomTemplate::Family::Temple, "1010"), 1);
    EXPECT_GE(RoomTemplate::countTemplates(TemplatesFolder, RoomTemplate::Family::Temple, "0101"), 1);
}

TEST(TemplatePlayabilityTest, EveryShippedTemplateReadsAndLooksLikeARoom)
{
    // With a wrong data folder the list would be empty, and the loops over it would pass without
    // checking a thing.
    ASSERT_FALSE(shipped().empty());
    for (const Shipped& t : shipped())
    {
        ASSERT_TRUE(t.room.ok) << t.room.error;
        int solids = 0, liquids = 0, details = 0;
        // A set counts each height once, so ten tiles in one row still make a single height.
        std::set<int> heights;
        for (const RoomNode& node : t.room.nodes)
        {
            solids += node.kind == RoomNode::Solid;
            liquids += node.kind == RoomNode::Liquid;
            details += node.kind == RoomNode::Detail;
            if (node.kind == RoomNode::Solid)
                heights.insert(node.position.y);
        }
        // Ledges at several heights and some rear details, not a flat floor.
        EXPECT_GE(solids, 10) << t.name;
        EXPECT_GE(heights.size(), 5u) << t.name;
        EXPECT_GE(details, 3) << t.name;
        // Generic rooms carry no markers: a lock marker would move the lock
        // block away from its door.
        if (t.family == RoomTemplate::Family::Generic)
        {
            EXPECT_EQ(t.room.lockMarker, sf::Vector2i()) << t.name;
        }
    }
}

TEST(TemplatePlayabilityTest, EveryExitReachesEveryOtherForEveryGap)
{
    for (const Shipped& t : shipped())
    {
        ASSERT_TRUE(t.room.ok) << t.room.error;
        const std::vector<int> sides = doors(t.pattern);
        for (const Exits& exits : doorChoices(t.pattern))
        {
            const TileRoom room(t.room.nodes, exits);
            for (int from : sides)
            {
                const int start = room.entry(from);
                ASSERT_NE(start, 0) << t.name << ": no room to come in by the " << sideName(from) << " door, "
                                    << describe(exits);
                const std::set<int> seen = room.reached(start);
                for (int to : sides)
                {
                    if (to != from)
                    {
                        EXPECT_EQ(seen.count(to), 1u) << t.name << ": " << sideName(from) << " door to " << sideName(to)
                                                      << " door, " << describe(exits);
                    }
                }
            }
        }
    }
}

TEST(TemplatePlayabilityTest, MarkersLieOnFreeTilesWithinReach)
{
    for (const Shipped& t : shipped())
    {
        ASSERT_TRUE(t.room.ok) << t.room.error;
        const bool needsObject = t.family != RoomTemplate::Family::Generic;
        if (needsObject)
        {
            EXPECT_NE(t.room.itemMarker, sf::Vector2i()) << t.name;
        }
        if (t.family == RoomTemplate::Family::Exit)
        {
            EXPECT_NE(t.room.lockMarker, sf::Vector2i()) << t.name;
        }
        const sf::Vector2i box(78, 64);
        for (const Exits& exits : doorChoices(t.pattern))
        {
            const std::vector<RoomNode> nodes = withWalls(t.room, exits);
            for (const sf::Vector2i marker : {t.room.itemMarker, t.room.lockMarker})
            {
                if (marker != sf::Vector2i())
                {
                    EXPECT_EQ(RoomSpace::fitBox(nodes, marker, box), marker)
                        << t.name << ": marker at " << marker.x << "," << marker.y << " is covered, "
                        << describe(exits);
                }
            }

            const TileRoom room(t.room.nodes, exits);
            const std::set<int> seen = room.reached(room.entry(doors(t.pattern).front()));
            const sf::Vector2i object = markerCell(t.room.itemMarker);
            const sf::Vector2i lock = markerCell(t.room.lockMarker);
            const bool objectReached =
                seen.count(TileRoom::spot(object.x, object.y)) || seen.count(TileRoom::spot(object.x + 1, object.y));
            if (t.room.lockMarker == sf::Vector2i())
            {
                if (t.room.itemMarker != sf::Vector2i())
                {
                    EXPECT_TRUE(objectReached) << t.name << ": its object is out of reach, " << describe(exits);
                }
                continue;
            }
            // The lock can be reached, and what it guards only through it.
            EXPECT_TRUE(seen.count(TileRoom::spot(lock.x - 1, lock.y)))
                << t.name << ": its lock is out of reach, " << describe(exits);
            TileRoom locked(t.room.nodes, exits);
            for (int dc = 0; dc < 2; ++dc)
                for (int dr = 0; dr < 2; ++dr)
                    locked.addSolid(lock.x + dc, lock.y - dr);
            const std::set<int> behind = locked.reached(locked.entry(doors(t.pattern).front()));
            EXPECT_FALSE(behind.count(TileRoom::spot(object.x, object.y)))
                << t.name << ": the exit can be reached past its lock, " << describe(exits);
        }
    }
}
