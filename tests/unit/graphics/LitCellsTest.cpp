// Which point lights a strip of the room must evaluate: a light left out
// must add nothing there, a light kept in costs only time.

#include "LitCells.hpp"

#include <gtest/gtest.h>

namespace
{
TEST(LitCellsReach, ALightReachesWhatLiesWithinItsRangeInThreeDimensions)
{
    const sf::FloatRect cell(100.f, 100.f, 50.f, 40.f); // x 100-150, y 100-140
    struct Case
    {
        const char* what;
        sf::Vector3f light;
        float range;
        bool reaches;
    };
    const Case cases[] = {
        {"inside, low", {120.f, 120.f, 10.f}, 100.f, true},
        {"above the cell, higher than its range", {120.f, 120.f, 110.f}, 100.f, false},
        {"above the cell, as high as its range: kept, as a light too many costs no colour",
         {120.f, 120.f, 100.f},
         100.f,
         true},
        {"left of the cell, its edge within reach", {60.f, 120.f, 10.f}, 45.f, true},
        {"left of the cell, the height takes the rest", {60.f, 120.f, 30.f}, 45.f, false},
        {"beyond a corner along the diagonal", {180.f, 180.f, 0.f}, 49.f, false},
        {"near a corner along the diagonal", {180.f, 180.f, 0.f}, 51.f, true},
        {"below the cell, far", {120.f, 400.f, 5.f}, 200.f, false},
        {"below the cell, a long reach", {120.f, 400.f, 5.f}, 270.f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LitCells::reaches(c.light, 1.f / c.range, cell), c.reaches) << c.what;
}
} // namespace
