#include "PlayerTestSupport.hpp"
#include "TilePlayability.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>

namespace
{
class RealJumpTest : public test::PlayerRoomTest
{
};
} // namespace

// The reach the template checks use is the one the heroine really has: a
// running jump from a standing start on a floor, stepped by the world.
TEST_F(RealJumpTest, TheModelledJumpIsTheOneTheWorldMakes)
{
    world.setGravity({0.f, GameState::GravityPerStep});
    addFloor();
    enter();
    tick(10);
    drain();
    const sf::Vector2f start = me.body->getCentre();

    press(sf::Keyboard::D);
    press(sf::Keyboard::W);
    float highest = 0.f;
    float landedAt = 0.f;
    for (int step = 0; step < 120 && landedAt == 0.f; ++step)
    {
        tick();
        const sf::Vector2f at = me.body->getCentre();
        highest = std::max(highest, start.y - at.y);
        if (step > 5 && at.y >= start.y - 0.5f)
            landedAt = at.x - start.x;
    }
    const test::JumpReach model = test::jumpReach(Player::JumpSpeed);
    EXPECT_NEAR(highest, model.peak, 3.f);
    // The model never promises more than the real jump covers.
    EXPECT_GT(landedAt, 0.f);
    EXPECT_LE(static_cast<float>(model.across[0] * test::Tile), landedAt);
}
