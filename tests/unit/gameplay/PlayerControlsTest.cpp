#include "PlayerTestSupport.hpp"

#include <cmath>

namespace
{
using namespace test;
using NodeAction = Notification::NodeAction;
using PlayerAction = Notification::PlayerAction;

// Held as std::int32_t because the simulated input keeps its pressed keys in a set of that type.
constexpr std::int32_t KeyA = sf::Keyboard::A;
constexpr std::int32_t KeyD = sf::Keyboard::D;
constexpr std::int32_t KeyW = sf::Keyboard::W;
constexpr std::int32_t KeyS = sf::Keyboard::S;
constexpr std::int32_t KeySpace = sf::Keyboard::Space;

// The lock cases derive from this fixture too, so a change to the standing position also shifts
// the block geometry they rely on.
class PlayerControlsTest : public PlayerRoomTest
{
protected:
    // Standing on the floor with the centre near (420, 968), reaching to
    // x 472.
    void standOnFloor()
    {
        addFloor();
        enter();
        // Ten steps let the body come to rest on the floor, and the drain clears what those steps
        // queued.
        tick(10);
        drain();
        EXPECT_EQ(player.getCentre().x, 420.f);
        // The height gets a tolerance of 2 because the body settles by physics, while x is exact
        // since no key has been pressed.
        EXPECT_NEAR(player.getCentre().y, 968.f, 2.f);
    }
};

TEST_F(PlayerControlsTest, MoveValueAndAnimationRateFromKeysAndJoystick)
{
    struct Case
    {
        const char* what;
        std::set<std::int32_t> keys;
        bool connected;
        // Axis positions from -100 to 100; pov belongs to the hat switch and x to the stick.
        float pov, x;
        bool reducedSpeed;
        float perSecond; // the move value divided by the step time
        // Depends on the size of the move, not its direction: 6 at rest plus 12 times the share of
        // full speed. A hat switch at 60 gives 6 + 12 * 0.6 = 13.2.
        float frameRate;
    };
    // Full speed is 6000 a second and an axis gives its percentage of that. The dead zone includes
    // its edge at 25 but is not subtracted beyond it, so a stick at 30 yields 1800. Keys and stick
    // add up: 6000 - 3000 = 3000. The reduced-speed power halves either source.
    const Case cases[] = {
        {"standing", {}, false, 0.f, 0.f, false, 0.f, 6.f},
        {"right key", {KeyD}, false, 0.f, 0.f, false, 6000.f, 18.f},
        {"left key", {KeyA}, false, 0.f, 0.f, false, -6000.f, 18.f},
        {"both keys cancel", {KeyA, KeyD}, false, 0.f, 0.f, false, 0.f, 6.f},
        {"half speed", {KeyD}, false, 0.f, 0.f, true, 3000.f, 12.f},
        {"stick inside the dead zone", {}, true, 0.f, 20.f, false, 0.f, 6.f},
        {"stick on the dead zone's edge", {}, true, -25.f, 25.f, false, 0.f, 6.f},
        {"stick half left", {}, true, 0.f, -50.f, false, -3000.f, 12.f},
        {"keys add to the stick", {KeyD}, true, 0.f, -50.f, false, 3000.f, 12.f},
        {"hat switch alone", {}, true, 60.f, 0.f, false, 3600.f, 13.2f},
        {"stick wins over the hat switch", {}, true, 60.f, 30.f, false, 1800.f, 9.6f},
        {"an unplugged joystick is not read", {}, false, 60.f, -80.f, false, 0.f, 6.f},
        {"half speed on the stick", {}, true, 0.f, 100.f, true, 3000.f, 12.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new player for each case keeps the reduced-speed power of one row from leaking into
        // the next.
        Player p(queue, Category::PlayerOne, sf::Vector2u(40, 64));
        p.setInput(input);
        p.setSpawnFunction([this](sf::Vector2f position, Player& q) { spawn(position, q); });
        p.revive();
        if (c.reducedSpeed)
            p.onNotify(me.node, [] {
                Notification n = Notification::player(PlayerAction::PickUp, Category::PlayerOne);
                n.payload.player.value = PickUpCode::ReducedSpeed;
                return n;
            }());
        input.keys = c.keys;
        input.connected = c.connected;
        // Both axes are set even when the joystick is not connected, so the unplugged row shows
        // that the flag alone makes the player ignore them.
        input.axes = {{sf::Joystick::PovX, c.pov}, {sf::Joystick::X, c.x}};
        p.update(Dt);
        EXPECT_NEAR(p.getMoveValue(), c.perSecond * Dt, 1e-3f);
        EXPECT_NEAR(p.getFrameRate(), c.frameRate, 1e-3f);
        // Emptied before p goes out of scope, so nothing queued on its behalf is left for the next
        // case.
        while (!queue.isEmpty())
            queue.pop();
    }
}

TEST_F(PlayerControlsTest, MovingPushesTheBodyAndTurnsTheCharacter)
{
    standOnFloor();
    // The body may already have some velocity, so the check is on the change and not on the final
    // value.
    const sf::Vector2f before = me.body->getVelocity();
    press(KeyA);
    act();
    // 6000 a second over one step: a step of 1/60 s gives 100, negative towards the left.
    EXPECT_NEAR(me.body->getVelocity().x - before.x, -100.f, 1e-3f);
    EXPECT_TRUE(player.isFacingLeft());
    // The facing is also stored globally, true meaning left, and a Player built later starts from
    // it.
    EXPECT_TRUE(GameProgress::lastFacing);

    release(KeyA);
    press(KeyD);
    act();
    EXPECT_FALSE(player.isFacingLeft());
    EXPECT_FALSE(GameProgress::lastFacing);
}

TEST_F(PlayerControlsTest, HoldingDragKeepsTheFacingAndPreventsJumping)
{
    standOnFloor();
    // Drag has to be active for a step before the other keys go down; otherwise the left key could
    // turn the character first.
    press(KeySpace);
    act();
    press(KeyA); // walking backwards
    press(KeyW);
    tick(5);
    EXPECT_FALSE(player.isFacingLeft());
    EXPECT_EQ(heard.count(PlayerAction::Jumped), 0u);

    release(KeySpace);
    // Both keys are still down from before, so the left key now turns the character and the jump
    // that drag held back happens after all: blocking a jump does not use up the key press.
    act(2);
    EXPECT_TRUE(player.isFacingLeft());
    EXPECT_EQ(heard.count(PlayerAction::Jumped), 1u);
}

TEST_F(PlayerControlsTest, AJumpActsOncePerPressAndIsWeakerUnderATile)
{
    standOnFloor();
    const sf::Vector2f centre = player.getCentre();
    press(KeyW);
    act();
    // Upwards is negative because y grows downwards.
    EXPECT_NEAR(me.body->getVelocity().y, -1180.f, 1e-3f);
    const Notification* jumped = heard.find(PlayerAction::Jumped);
    ASSERT_NE(jumped, nullptr);
    // The report carries the centre from before the jump moved the body, which is why it is read
    // ahead of the key press.
    EXPECT_EQ(jumped->payload.player.position, centre);

    tick(30); // held: no second jump
    EXPECT_EQ(heard.count(PlayerAction::Jumped), 1u);
    release(KeyW);
    // Time to fall back and land, since the second jump needs the floor again.
    tick(60);
    drain();

    // A tile right over the head: two thirds of the impulse.
    Map::Node tile;
    // The tile ends at y 920, above the body's top at about 936, but the head box for a centre at
    // 968 starts at 918. The two overlap by about two pixels, and in x as well: 400 to 464 against
    // 405 to 435.
    tile.position = {400.f, 880.f};
    tile.size = {64.f, 40.f};
    roomSolidNodes.push_back(tile);
    press(KeyW);
    act();
    // 1180 / 1.5 is about 786.7, so a jump under a tile is weakened but not refused.
    EXPECT_NEAR(me.body->getVelocity().y, -1180.f / 1.5f, 1e-2f);
    // The count runs over the whole test, so 2 means the first jump plus this one.
    EXPECT_EQ(heard.count(PlayerAction::Jumped), 2u);
}

// Needs no fixture: the function is static and works from a list of solids and a centre alone.
TEST(PlayerHeadTest, SolidOverHeadUsesTheHeadBoxAboveTheCentre)
{
    // Centre (100, 300): the head box spans x 85 to 115 and y 250 to 270.
    struct Case
    {
        const char* what;
        sf::FloatRect solid;
        bool over;
    };
    // Touching counts as over: a bottom edge at 200 + 50 = 250 meets the box and 249 does not, a
    // left edge at 115 does and 116 does not. The narrow tile covers no corner of the box and the
    // tall wall ends far below the centre, yet both count, so what matters is overlap and not
    // where one edge or corner lies.
    const Case cases[] = {
        {"tile across the head", {90.f, 200.f, 64.f, 60.f}, true},
        {"bottom edge touching the box", {90.f, 200.f, 64.f, 50.f}, true},
        {"one pixel short", {90.f, 200.f, 64.f, 49.f}, false},
        {"left edge touching the box", {115.f, 200.f, 64.f, 60.f}, true},
        {"beside the head", {116.f, 200.f, 64.f, 60.f}, false},
        {"narrow tile inside the box", {95.f, 255.f, 10.f, 5.f}, true},
        {"tall wall reaching below the centre", {60.f, 100.f, 30.f, 400.f}, true},
        {"floor below the centre", {60.f, 300.f, 200.f, 60.f}, false},
        {"far above", {60.f, 0.f, 200.f, 60.f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Map::Node solid;
        solid.position = {c.solid.left, c.solid.top};
        solid.size = {c.solid.width, c.solid.height};
        EXPECT_EQ(Player::solidOverHead({solid}, {100.f, 300.f}), c.over);
    }
    // With no solids there is nothing overhead.
    EXPECT_FALSE(Player::solidOverHead({}, {100.f, 300.f}));
}

// ------------------------------------------------------------ room exits

struct ExitCase
{
    sf::Vector2f centre;
    std::int32_t side;        // None: no request
    sf::Vector2f movedCentre; // where the body's centre ends up
};

// GoogleTest prints a parameter through this operator, so a failing case shows its centre instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const ExitCase& c)
{
    return out << "centre (" << c.centre.x << ", " << c.centre.y << ")";
}

class PlayerExitTest : public PlayerRoomTest, public ::testing::WithParamInterface<ExitCase>
{
};

TEST_P(PlayerExitTest, StepCommandClassifiesTheEdgeAndHoldsTheBodyBack)
{
    const ExitCase& c = GetParam();
    enter({900.f, 500.f});
    const sf::Vector2f half(PlayerWidth / 2.f, PlayerHeight / 2.f);
    me.body->setPosition(c.centre - half);
    heard.entries.clear();
    player.update(Dt);
    drain();

    EXPECT_EQ(player.getCentre(), c.centre);
    EXPECT_EQ(Player::exitSide(c.centre), c.side);
    const std::vector<const Notification*> exits = requests(heard, Category::RoomExit);
    if (c.side == RoomExitSide::None)
    {
        EXPECT_TRUE(exits.empty());
    }
    else
    {
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits[0]->payload.request.side, c.side);
        EXPECT_EQ(exits[0]->payload.request.at, c.centre);
        EXPECT_EQ(exits[0]->payload.request.room, sf::Vector2i(0, 0));
    }
    EXPECT_EQ(me.body->getCentre(), c.movedCentre);
    EXPECT_EQ(me.node->getPosition(), c.movedCentre - half);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PlayerExitTest,
    ::testing::Values(ExitCase{{960.f, 540.f}, RoomExitSide::None, {960.f, 540.f}},
                      ExitCase{{1900.f, 1070.f}, RoomExitSide::None, {1900.f, 1070.f}},
                      ExitCase{{10.f, 10.f}, RoomExitSide::None, {10.f, 10.f}},
                      ExitCase{{1900.5f, 500.f}, RoomExitSide::Right, {1900.5f - 32.f + 20.f, 500.f}},
                      ExitCase{{5.f, 500.f}, RoomExitSide::Left, {5.f + 25.f + 20.f, 500.f}},
                      ExitCase{{5.f, 5.f}, RoomExitSide::Top, {50.f, 5.f}},              // moved like a left exit
                      ExitCase{{1950.f, 1075.f}, RoomExitSide::Right, {1938.f, 1075.f}}, // right wins over bottom
                      ExitCase{{960.f, 5.f}, RoomExitSide::Top, {960.f, 5.f}},           // top and bottom move nothing
                      ExitCase{{960.f, 1070.5f}, RoomExitSide::Bottom, {960.f, 1070.5f}}));

// ---------------------------------------------------------------- blocks

struct LockCase
{
    // 0 is an unlocked block. Other codes are the id of the item that opens the block, except that
    // codes such as 9 and 24 have messages naming no item.
    std::int32_t lockCode;
    std::int32_t heldItem; // 0: nothing
    bool opens;
    const char* message; // shown when it stays shut
};

std::ostream& operator<<(std::ostream& out, const LockCase& c)
{
    return out << "lock " << c.lockCode << " holding " << c.heldItem;
}

class PlayerLockTest : public PlayerControlsTest, public ::testing::WithParamInterface<LockCase>
{
};

TEST_P(PlayerLockTest, DragAndLiftOpenALockOnlyWithItsItem)
{
    const LockCase& c = GetParam();
    standOnFloor();
    if (c.heldItem != 0)
        Inventory::add(c.heldItem);
    // The block covers x 460 to 524, so the player's reach to 472 ends inside it.
    const Thing block = addBlock({460.f, 936.f}, c.lockCode);

    // Both keys are tried on the same block, drag first, so the totals checked after the loop
    // cover two attempts.
    for (const std::int32_t key : {KeySpace, KeyS})
    {
        SCOPED_TRACE(key == KeySpace ? "drag" : "lift");
        // Without this the refusal text and sound of the drag would be counted again for the lift.
        block.heard->entries.clear();
        press(key);
        act();
        // The category bit on the block's node is what tells that this player holds it, and each
        // way of holding has its own bit.
        const std::uint32_t bit = key == KeySpace ? Category::DraggedByPlayerOne : Category::CarriedByPlayerOne;
        EXPECT_EQ((block.node->getCategory() & bit) != 0, c.opens);
        const std::vector<const Notification*> texts = requests(*block.heard, Category::FloatingText);
        if (c.opens)
        {
            EXPECT_TRUE(texts.empty());
            EXPECT_TRUE(soundsHeard(*block.heard).empty());
        }
        else
        {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_STREQ(texts[0]->payload.request.text, c.message);
            // The text appears at the block's top left corner, not at its centre.
            EXPECT_EQ(texts[0]->payload.request.at, sf::Vector2f(460.f, 936.f));
            EXPECT_EQ(soundsHeard(*block.heard), std::vector<std::int32_t>{29});
        }
        release(key);
        act();
        // Only a drag ends when its key goes up. A lifted block stays carried until a second
        // press, so nothing is checked for the lift here.
        if (key == KeySpace && c.opens)
        {
            EXPECT_NE(block.node->getCategory() & Category::ReleasedByPlayerOne, 0u);
        }
    }

    // Opening keeps the item and counts once for the room.
    const bool counted = c.opens && c.lockCode != 0;
    EXPECT_EQ(GameProgress::itemsUsedToUnblock, counted ? 1u : 0u);
    EXPECT_EQ(GameProgress::leverOperated, counted);
    EXPECT_EQ(GameProgress::exitUnblockedInRoom, counted);
    if (c.heldItem != 0)
    {
        EXPECT_EQ(Inventory::count(c.heldItem), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, PlayerLockTest,
    ::testing::Values(LockCase{0, 0, true, ""}, LockCase{3, 0, false, "You need to use item Blue potion (i3)"},
                      LockCase{3, 3, true, ""}, LockCase{3, 4, false, "You need to use item Blue potion (i3)"},
                      LockCase{8, 0, false, "To kill, you need weapon Hammer of Hestun (i8)"},
                      LockCase{9, 0, false, "Kill all enemies to unlock"},
                      LockCase{24, 0, false, "You must operate the lever to unlock"}, LockCase{14, 14, true, ""},
                      LockCase{40, 0, false, "You need to use item  (i40)"}));

TEST_F(PlayerControlsTest, LockedBlockTextsFollowTheLanguageOfTheLatestPlayer)
{
    englishLanguage = false;
    initItemTable(false);
    // lockedMessage is static and takes its language from the Player constructed last, so setting
    // englishLanguage has to come before the construction.
    Player spanish(queue, Category::PlayerOne, sf::Vector2u(40, 64));
    // The accented letter is a single Latin-1 byte. The escape ends by itself before the n, which
    // is not a hexadecimal digit.
    EXPECT_EQ(Player::lockedMessage(3), "Necesitas usar el objeto Poci\xF3n azul (i3)");
    EXPECT_EQ(Player::lockedMessage(7), "Para matarlo, necesitas el arma Espada de Dunmar (i7)");
    EXPECT_EQ(Player::lockedMessage(24), "Debes accionar la palanca para desbloquear");
    englishLanguage = true;
    Player english(queue, Category::PlayerOne, sf::Vector2u(40, 64));
    // This message contains no item name, so it does not depend on the language the item table was
    // filled in.
    EXPECT_EQ(Player::lockedMessage(9), "Kill all enemies to unlock");
}

TEST_F(PlayerControlsTest, AWeaponLockVanishesWhenDraggedButCanBeCarried)
{
    standOnFloor();
    Inventory::add(7);
    const Thing dragged = addBlock({460.f, 936.f}, 7);
    press(KeySpace);
    act();
    const Notification* died = dragged.heard->find(NodeAction::Died);
    ASSERT_NE(died, nullptr);
    EXPECT_EQ(died->payload.node.category, Category::Block);
    // The centre of the 64 by 64 block: 460 + 32 and 936 + 32.
    EXPECT_EQ(died->payload.node.position, sf::Vector2f(492.f, 968.f));
    // A dead node stays in the layer until the scene updates, so the children can only be counted
    // after this.
    scene.update();
    EXPECT_EQ(scene.getLayer(Scene::Dynamic).getChildren().size(), 1u); // the player alone
    release(KeySpace);
    act();

    const Thing lifted = addBlock({460.f, 936.f}, 7);
    press(KeyS);
    act();
    EXPECT_EQ(lifted.heard->count(NodeAction::Died), 0u);
    EXPECT_NE(lifted.node->getCategory() & Category::CarriedByPlayerOne, 0u);
    EXPECT_TRUE(player.isCarrying());
}

TEST_F(PlayerControlsTest, DraggingAttachesTheBlockBesideThePlayerUntilReleased)
{
    standOnFloor();
    const Thing block = addBlock({460.f, 936.f});
    // Read before the drag, because the player takes over the block's friction while pulling it.
    const float blockFriction = block.body->getFriction();
    press(KeySpace);
    act();
    ASSERT_EQ(block.body->getCarrier(), me.body);
    // The offset runs between centres: half the summed widths is 52, and the factor 0.53 instead
    // of 0.5 leaves a gap of about 3 pixels between the two bodies.
    EXPECT_FLOAT_EQ(me.body->getAttached().at(block.body).x, 0.53f * (64.f + 40.f));
    EXPECT_FLOAT_EQ(me.body->getAttached().at(block.body).y, 0.f);
    EXPECT_FLOAT_EQ(me.body->getFriction(), blockFriction);

    // Pulled along as the player walks backwards.
    const float attachedAt = block.body->getPosition().x;
    press(KeyA);
    tick(20);
    EXPECT_LT(block.body->getPosition().x, attachedAt - 20.f);
    EXPECT_FALSE(player.isFacingLeft());

    release(KeySpace);
    release(KeyA);
    act();
    EXPECT_EQ(block.body->getCarrier(), nullptr);
    EXPECT_FLOAT_EQ(me.body->getFriction(), Player::WalkingFriction);
    // An exact comparison, so it also proves that the dragged bit is gone.
    EXPECT_EQ(block.node->getCategory(), Category::Block | Category::ReleasedByPlayerOne);
}

TEST_F(PlayerControlsTest, LosingTheGroundWhileDraggingLetsTheBlockGo)
{
    standOnFloor();
    const Thing block = addBlock({460.f, 936.f});
    press(KeySpace);
    act();
    ASSERT_EQ(block.body->getCarrier(), me.body);

    // The player's own body reports it (the key is still held).
    Notification ended = Notification::player(PlayerAction::DragEnded, Category::PlayerOne);
    // Passing the player's own node marks this as news about its body. The drag key stays down, so
    // the release must come from the notification and not from the key.
    player.onNotify(me.node, ended);
    drain();
    EXPECT_EQ(block.body->getCarrier(), nullptr);
    EXPECT_EQ(block.node->getCategory(), Category::Block | Category::ReleasedByPlayerOne);
    EXPECT_FLOAT_EQ(me.body->getFriction(), Player::WalkingFriction);
}

TEST_F(PlayerControlsTest, LiftingCarriesTheBlockAndASecondPressDropsIt)
{
    standOnFloor();
    const Thing block = addBlock({460.f, 936.f});
    press(KeyS);
    act();
    ASSERT_TRUE(player.isCarrying());
    EXPECT_EQ(block.node->getCategory(), Category::Block | Category::CarriedByPlayerOne);
    EXPECT_EQ(block.heard->count(PlayerAction::BlockGrabbed), 1u);
    ASSERT_EQ(block.body->getCarrier(), me.body);
    const sf::Vector2f offset = me.body->getAttached().at(block.body);
    // The same 52 between centres as in a drag, with a gap of 3.2.
    EXPECT_FLOAT_EQ(offset.x, 52.f + 3.2f);
    // The two heights cancel out for a block as tall as the player, which leaves it carried 14
    // pixels higher.
    EXPECT_FLOAT_EQ(offset.y, 64.f - 64.f - 14.f);
    EXPECT_FLOAT_EQ(me.body->getFriction(), Player::CarryingFriction);
    EXPECT_FLOAT_EQ(player.getJumpSpeed(), Player::CarryingJumpSpeed);

    // Turning round takes the block to the other side.
    press(KeyA);
    act();
    release(KeyA);
    // Only the sign changes, so the gap is the same on both sides.
    EXPECT_FLOAT_EQ(me.body->getAttached().at(block.body).x, -(52.f + 3.2f));

    // A step with the key up separates the two presses; holding the key on would not be a second
    // press.
    release(KeyS);
    act();
    press(KeyS);
    act();
    EXPECT_FALSE(player.isCarrying());
    EXPECT_EQ(block.body->getCarrier(), nullptr);
    EXPECT_EQ(block.node->getCategory(), Category::Block | Category::ReleasedByPlayerOne);
    EXPECT_EQ(block.heard->count(PlayerAction::BlockDropped), 1u);
    EXPECT_FLOAT_EQ(me.body->getFriction(), Player::WalkingFriction);
    EXPECT_FLOAT_EQ(player.getJumpSpeed(), Player::JumpSpeed);
}

TEST_F(PlayerControlsTest, SuperStrengthThrowsADroppedBlockTheWayThePlayerFaces)
{
    for (const bool left : {false, true})
    {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        // Set before the construction, because a new Player takes its starting direction from
        // here.
        GameProgress::lastFacing = left;
        Player thrower(queue, Category::PlayerOne, sf::Vector2u(40, 64));
        thrower.setInput(input);
        thrower.setSpawnFunction([this](sf::Vector2f position, Player& p) { spawn(position, p); });
        thrower.setSpawnPosition({900.f, 936.f});
        thrower.revive();
        thrower.update(Dt);
        drain();
        // The block is placed on the side the player faces: it ends at x 900 on the left and
        // starts at 944 on the right.
        const Thing block = addBlock({left ? 836.f : 944.f, 936.f});
        Notification strength = Notification::player(PlayerAction::PickUp, Category::PlayerOne);
        strength.payload.player.value = PickUpCode::SuperStrength;
        // Given before the lift, so the power is already active when the block is dropped.
        thrower.onNotify(me.node, strength);

        press(KeyS);
        thrower.update(Dt);
        drain();
        ASSERT_TRUE(thrower.isCarrying());
        release(KeyS);
        thrower.update(Dt);
        drain();
        press(KeyS);
        thrower.update(Dt);
        drain();
        release(KeyS);
        // Relative to the player's body, so the check holds whatever speed the player itself has,
        // for instance from falling.
        const sf::Vector2f thrown = block.body->getVelocity() - me.body->getVelocity();
        EXPECT_FLOAT_EQ(thrown.x, left ? -2500.f : 2500.f);
        EXPECT_FLOAT_EQ(thrown.y, -20.f);
        me.node->setCategory(0); // out of the way of the next round
        block.node->setCategory(0);
    }
}

TEST_F(PlayerControlsTest, BlockDroppedByTheWorldEndsTheCarryWithoutAReport)
{
    standOnFloor();
    const Thing block = addBlock({460.f, 936.f});
    press(KeyS);
    act();
    ASSERT_TRUE(player.isCarrying());
    // Forgets the reports of the lift, so a drop echoed by the player would stand out.
    block.heard->entries.clear();
    Notification fell = Notification::player(PlayerAction::BlockDropped, Category::PlayerOne);
    player.onNotify(block.node, fell);
    // The player's own state changes at once, while the block's category and carrier are only
    // checked after the drain.
    EXPECT_FALSE(player.isCarrying());
    drain();
    EXPECT_EQ(block.heard->count(PlayerAction::BlockDropped), 0u);
    EXPECT_EQ(block.node->getCategory(), Category::Block | Category::ReleasedByPlayerOne);
    EXPECT_EQ(block.body->getCarrier(), nullptr);
}

TEST_F(PlayerControlsTest, UnlockingTwoBlocksInOneRoomCountsOnce)
{
    standOnFloor();
    Inventory::add(3);
    Inventory::add(4);
    addBlock({460.f, 936.f}, 3);
    press(KeySpace);
    act();
    release(KeySpace);
    act();
    press(KeyA);
    // Walks away from the first block and turns left, and the steps after it let the player come
    // to rest before its centre is read.
    tick(40);
    release(KeyA);
    tick(30);
    drain();
    // 52 pixels to the left of the centre is the reach on this side, the mirror of x 472 for a
    // centre at 420.
    const sf::Vector2f grab = player.getCentre() - sf::Vector2f(52.f, 0.f);
    // Puts the reach point inside the block, 60 pixels from its left edge and so 4 from its right
    // one.
    addBlock(grab - sf::Vector2f(60.f, 30.f), 4);
    press(KeySpace);
    act();
    EXPECT_EQ(GameProgress::itemsUsedToUnblock, 1u);
}
} // namespace
