#include "PlayerTestSupport.hpp"

namespace
{
using namespace test;
using NodeAction = Notification::NodeAction;
using PlayerAction = Notification::PlayerAction;
using Body = CollisionWorld::Body;

constexpr std::int32_t KeyS = sf::Keyboard::S;

class PlayerPowersTest : public PlayerRoomTest
{
protected:
    // In the room, standing still in the air (nothing here needs a floor).
    void SetUp() override
    {
        PlayerRoomTest::SetUp();
        enter({400.f, 500.f});
        heard.entries.clear();
    }

    // Both flags are set outright, so whether a kill-all spares the enemy depends only on the
    // argument.
    Thing addEnemy(sf::Vector2f topLeft, bool immortal = false)
    {
        const Thing enemy = add(Body::Npc, topLeft, {43.f, 64.f}, Category::Npc);
        enemy.body->setImmortal(immortal);
        enemy.body->setMutant(false);
        return enemy;
    }

    Thing addItem(sf::Vector2f topLeft, std::int32_t itemType)
    {
        // Items go into their own scene layer, which keeps them out of the child counts taken on
        // the dynamic layer.
        return add(Body::Item, topLeft, {40.f, 40.f}, Category::Item, itemType, Scene::Item);
    }
};

// ------------------------------------------------------ the effect table

struct EffectCase
{
    const char* what;
    std::int32_t code;
    std::int32_t itemType;
    // The complete set of power bits expected, compared exactly, so a pick-up that sets an
    // additional bit fails.
    std::uint32_t flags;
    float jumpSpeed;
    std::int32_t healthGain;
    std::vector<std::int32_t> sounds;
    // Whether the pick-up adds a glow node named PowerUpfx to the character.
    bool glow;
};

std::ostream& operator<<(std::ostream& out, const EffectCase& c)
{
    return out << c.what;
}

class PlayerEffectTest : public PlayerPowersTest, public ::testing::WithParamInterface<EffectCase>
{
};

TEST_P(PlayerEffectTest, PickUpChangesPowersHealthAndSound)
{
    const EffectCase& c = GetParam();
    // Starting at 50 makes gains visible; the larger one ends at 130, so a gain is not cut off at
    // 100 here.
    GameProgress::health = 50;
    pickUp(c.code, c.itemType);
    drain();
    EXPECT_EQ(player.getPowerFlags(), c.flags);
    EXPECT_FLOAT_EQ(player.getJumpSpeed(), c.jumpSpeed);
    EXPECT_EQ(GameProgress::health, 50 + c.healthGain);
    EXPECT_EQ(soundsHeard(heard), c.sounds);
    EXPECT_EQ(childrenNamed("PowerUpfx"), c.glow ? 1u : 0u);
    // No code in this table may kill the player or ask for another room; those that do have their
    // own tests.
    EXPECT_EQ(heard.count(NodeAction::Died), 0u);
    EXPECT_TRUE(requests(heard, Category::RoomExit).empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, PlayerEffectTest,
                         ::testing::Values(EffectCase{"extra life is the HUD's", 1, 40, 0, 1180.f, 0, {}, false},
                                           EffectCase{"super jump", 2, 46, 0x4, 1534.f, 0, {}, true},
                                           EffectCase{"reduced jump", 3, 47, 0x8, 826.f, 0, {}, true},
                                           EffectCase{"reduced speed", 4, 48, 0x10, 1180.f, 0, {}, true},
                                           EffectCase{"super strength", 5, 51, 0x20, 1180.f, 0, {}, true},
                                           EffectCase{"health", 6, 42, 0, 1180.f, 40, {26}, true},
                                           EffectCase{"health 2", 7, 43, 0, 1180.f, 80, {26}, true},
                                           EffectCase{"invincible", 8, 49, 0x100, 1180.f, 0, {}, true},
                                           EffectCase{"ghost power", 13, 45, 0, 1180.f, 0, {31}, false},
                                           EffectCase{"escape is the HUD's", 16, 31, 0, 1180.f, 0, {}, false},
                                           EffectCase{"a torch plays nothing", 9, 11, 0, 1180.f, 0, {}, false},
                                           EffectCase{"the exit key", 9, 10, 0, 1180.f, 0, {28}, false},
                                           EffectCase{"a weapon", 9, 8, 0, 1180.f, 0, {28}, false},
                                           EffectCase{"a shard is no main item", 9, 20, 0, 1180.f, 0, {32}, false},
                                           EffectCase{"a placeholder item", 9, 25, 0, 1180.f, 0, {}, false}));

// What a pick-up queues, in the order the next step runs it: each command
// by the categories it is for and what it makes the player's node say or
// show.
TEST_F(PlayerPowersTest, PickUpQueuesItsCommandsInOrder)
{
    struct Case
    {
        const char* what;
        std::int32_t code;
        std::int32_t itemType;
        std::vector<std::string> commands;
    };
    const std::string self = std::to_string(Category::PlayerOne);
    const Case cases[] = {
        {"super jump", PickUpCode::SuperJump, 46, {self + " +glow"}},
        {"health: the glow, then the sound", PickUpCode::Health, 42, {self + " +glow", self + " sound 26"}},
        {"invincible: the protection, then the glow", PickUpCode::Invincible, 49, {self, self + " +glow"}},
        {"the exit key", PickUpCode::Item, 10, {self + " sound 28"}},
        {"the fifth shard: the text, then the sound", PickUpCode::Item, 23, {self + " text", self + " sound 33"}},
        {"teleporter", PickUpCode::Teleporter, 39, {self + " exit"}},
        {"kill enemies", PickUpCode::KillEnemies, 44, {std::to_string(Category::Npc)}},
        {"ghost power", PickUpCode::GhostPower, 45, {self + " sound 31"}},
        {"mega immunity: the protection, the item, the sound",
         PickUpCode::MegaImmunity,
         38,
         {self, std::to_string(Category::Item), self + " sound 30"}},
        {"lever", PickUpCode::Lever, 37, {std::to_string(Category::Block)}},
        {"escape is the HUD's", PickUpCode::Escape, 31, {}},
    };
    for (const Case& c : cases)
    {
        GameProgress::itemTakenInRoom = false;
        Inventory::items() = {{19, 1}, {20, 1}, {21, 1}, {22, 1}};
        heard.entries.clear();
        pickUp(c.code, c.itemType);
        std::vector<std::string> commands;
        while (!queue.isEmpty())
        {
            const Command command = queue.pop();
            const std::size_t glows = childrenNamed("PowerUpfx");
            const std::size_t before = heard.entries.size();
            for (std::size_t layer = 0; layer < scene.getLayerCount(); ++layer)
                scene.getLayer(layer).onCommand(command, Dt);
            std::string seen = std::to_string(command.category);
            if (childrenNamed("PowerUpfx") > glows)
                seen += " +glow";
            for (std::size_t i = before; i < heard.entries.size(); ++i)
            {
                const Notification& n = heard.entries[i].notification;
                if (!n.isNode(NodeAction::Request))
                    continue;
                if (n.payload.request.category == Category::Sound)
                    seen += " sound " + std::to_string(n.payload.request.soundId);
                else if (n.payload.request.category == Category::CentreText)
                    seen += " text";
                else if (n.payload.request.category == Category::RoomExit)
                    seen += " exit";
            }
            commands.push_back(seen);
        }
        EXPECT_EQ(commands, c.commands) << c.what;
    }
}

TEST_F(PlayerPowersTest, InvincibleGivesTwentySecondsOfProtectionToTheBody)
{
    // Time already spent under protection, so the zero below proves that the pick-up starts the
    // count afresh.
    me.body->setProtectionTime(3.f);
    pickUp(PickUpCode::Invincible, 49);
    drain();
    EXPECT_TRUE(me.body->hasSpawnProtection());
    EXPECT_TRUE(me.body->hasLongProtection());
    EXPECT_EQ(me.body->getProtectionTime(), 0.f);
}

TEST_F(PlayerPowersTest, GhostPowerLastsItsRoomsAndTurnsTheCharacterCyan)
{
    GameProgress::roomsVisited = 7;
    GameProgress::ghostPowerRooms = 3;
    pickUp(PickUpCode::GhostPower, 45);
    EXPECT_TRUE(GameProgress::ghostPower);
    // The limit is a room total and not a duration: 7 rooms visited plus 3 gives 10.
    EXPECT_EQ(GameProgress::ghostUntilRooms, 10u);
    // The colour is worked out during a step, so it cannot be checked right after the pick-up.
    act();
    EXPECT_EQ(player.getColour(), sf::Color(0, 255, 255, 255));
}

TEST_F(PlayerPowersTest, InventoryItemsAreAddedAndMarkTheRoomsItemTaken)
{
    pickUp(PickUpCode::Item, 3);
    pickUp(PickUpCode::Item, 11);
    EXPECT_EQ(Inventory::count(3), 1);
    // One pick-up of item 11 adds four pieces, while item 3 adds one.
    EXPECT_EQ(Inventory::count(11), 4);
    EXPECT_TRUE(GameProgress::itemTakenInRoom);
    // Only marks the experience for recalculation; the level itself changes in a later step.
    EXPECT_TRUE(GameProgress::experienceDirty);
}

// ------------------------------------------------------------ power time

TEST_F(PlayerPowersTest, PowersShareOneTwentySecondClock)
{
    pickUp(PickUpCode::SuperJump, 46);
    act();
    // One long step stands for 15 seconds of play.
    player.update(15.f);
    drain();
    pickUp(PickUpCode::ReducedSpeed, 48); // does not restart the clock
    drain();
    EXPECT_EQ(childrenNamed("PowerUpfx"), 2u);
    // With the step at the start the shared clock is now just over 19.9 seconds, so both powers
    // still hold.
    player.update(4.9f);
    drain();
    EXPECT_EQ(player.getPowerFlags(), Player::SuperJumpPower | Player::ReducedSpeedPower);

    // Takes the clock past 20 seconds and ends both powers together. Had the second pick-up
    // restarted it, that power would be only 5.1 seconds old here.
    player.update(0.2f);
    drain();
    EXPECT_EQ(player.getPowerFlags(), 0u);
    EXPECT_EQ(player.getPowerTime(), 0.f);
    EXPECT_FLOAT_EQ(player.getJumpSpeed(), Player::JumpSpeed);
    EXPECT_EQ(childrenNamed("PowerUpfx"), 1u); // one glow removed for two added
}

TEST_F(PlayerPowersTest, DeathKeepsThePowerClockForTheNextPower)
{
    pickUp(PickUpCode::SuperStrength, 51);
    act();
    player.update(15.f);
    drain();
    // Clears the powers themselves but not the 15 seconds already on their clock.
    me.body->kill();
    EXPECT_TRUE(player.isAwaitingRespawn());
    EXPECT_EQ(player.getPowerFlags(), 0u);
    // The wait for the respawn is measured on this clock and not by the steps, so one tick is
    // enough to notice that the time is over.
    clock.advanceMilliseconds(2100);
    tick();
    ASSERT_EQ(spawns, 2);

    pickUp(PickUpCode::SuperJump, 46);
    player.update(4.9f);
    // 15 seconds carried over plus 4.9 is still under 20; the next 0.2 goes over. With a clock
    // reset by death the new power would outlast both steps.
    EXPECT_NE(player.getPowerFlags(), 0u);
    player.update(0.2f);
    EXPECT_EQ(player.getPowerFlags(), 0u);
}

// ------------------------------------------------------- death and respawn

TEST_F(PlayerPowersTest, RespawnTwoSecondsAfterDeathAtTheEntryWithFullHealth)
{
    // Differs from the usual 100, so the check after the respawn shows that health is filled to
    // the current maximum and not to a fixed number.
    GameProgress::maxHealth = 150;
    GameProgress::health = 0;
    pickUp(PickUpCode::SuperJump, 46);
    me.body->kill();
    EXPECT_TRUE(player.isAwaitingRespawn());
    // The jump power is lost at the moment of death, not at the respawn.
    EXPECT_FLOAT_EQ(player.getJumpSpeed(), Player::JumpSpeed);
    tick(); // the scene removes the dead node
    EXPECT_EQ(scene.getLayer(Scene::Dynamic).getChildren().size(), 0u);

    // 1990 ms is just short of the two seconds and the next 20 ms make it 2010, so the two ticks
    // sit on either side of the limit.
    clock.advanceMilliseconds(1990);
    tick();
    EXPECT_EQ(spawns, 1);
    clock.advanceMilliseconds(20);
    tick();
    ASSERT_EQ(spawns, 2);
    EXPECT_FALSE(player.isAwaitingRespawn());
    EXPECT_EQ(spawnedAt, sf::Vector2f(400.f, 500.f));
    EXPECT_EQ(GameProgress::health, 150);
    EXPECT_TRUE(player.isBlinking());
    EXPECT_TRUE(me.body->hasSpawnProtection());
}

TEST_F(PlayerPowersTest, BlinkingEndsWithTheSpawnProtection)
{
    std::set<int> alphas;
    for (int i = 0; i < 20; ++i)
    {
        act();
        const sf::Color colour = player.getColour();
        // Only the opacity varies; the three colour channels have to stay white.
        EXPECT_EQ(sf::Color(colour.r, colour.g, colour.b), sf::Color::White);
        // Blinking never makes the character fully transparent.
        EXPECT_GE(colour.a, 1);
        alphas.insert(colour.a);
    }
    // Twenty steps have to show more than ten different values, so this is a gradual change and
    // not a switch between two states.
    EXPECT_GT(alphas.size(), 10u);

    Notification ended = Notification::node(NodeAction::ProtectionEnded);
    // The notification is the same for both players, and the category alone tells whose protection
    // ended.
    ended.payload.node.category = Category::PlayerTwo; // not this player
    player.onNotify(me.node, ended);
    EXPECT_TRUE(player.isBlinking());
    ended.payload.node.category = Category::PlayerOne;
    player.onNotify(me.node, ended);
    EXPECT_FALSE(player.isBlinking());
    act();
    EXPECT_EQ(player.getColour(), sf::Color::White);
}

TEST_F(PlayerPowersTest, DeathReleasesTheCarriedBlockAndTheHat)
{
    addFloor();
    // The entry was in mid-air, so the player needs time to land before its centre can be used to
    // place things.
    tick(60);
    drain();
    // The reach point, 52 pixels ahead of the centre. Block and hat are both placed around it, so
    // one key press takes the two together.
    const sf::Vector2f reach = player.getCentre() + sf::Vector2f(52.f, 0.f);
    const Thing block = addBlock(reach - sf::Vector2f(10.f, 30.f));
    const Thing hat = add(Body::FreeForm, reach - sf::Vector2f(10.f, 10.f), {30.f, 20.f}, Category::HatDropped);
    press(KeyS);
    act();
    release(KeyS);
    ASSERT_TRUE(player.isCarrying());
    ASSERT_TRUE(player.isHoldingHat());
    EXPECT_EQ(hat.node->getCategory(), Category::HatHeld);
    EXPECT_EQ(hat.body->getCarrier(), me.body);
    // The hat is attached straight above the player's centre, so unlike a block it has no side to
    // change when the player turns.
    EXPECT_EQ(me.body->getAttached().at(hat.body), sf::Vector2f(0.f, -31.f));
    EXPECT_EQ(heard.count(PlayerAction::HatTaken), 1u);

    me.body->setSpawnProtection(false);
    me.body->kill();
    // Releasing the two happens through commands, so their nodes and bodies are only right after
    // this.
    drain();
    EXPECT_FALSE(player.isCarrying());
    EXPECT_FALSE(player.isHoldingHat());
    EXPECT_EQ(block.node->getCategory(), Category::Block | Category::ReleasedByPlayerOne);
    // Here the player itself lets go, so it has to report the drop; when the world reports a drop,
    // no second report is sent.
    EXPECT_EQ(block.heard->count(PlayerAction::BlockDropped), 1u);
    EXPECT_EQ(hat.node->getCategory(), Category::HatDropped);
    EXPECT_EQ(hat.body->getCarrier(), nullptr);
    // Heard at the hat's node, whereas taking it was heard at the player's.
    EXPECT_EQ(hat.heard->count(PlayerAction::HatLost), 1u);
}

TEST_F(PlayerPowersTest, HatKnockedOffOrDestroyedIsNoLongerHeld)
{
    const sf::Vector2f reach = player.getCentre() + sf::Vector2f(52.f, 0.f);
    const Thing hat = add(Body::FreeForm, reach - sf::Vector2f(10.f, 10.f), {30.f, 20.f}, Category::HatDropped);
    press(KeyS);
    act();
    release(KeyS);
    ASSERT_TRUE(player.isHoldingHat());

    Notification lost = Notification::player(PlayerAction::HatLost, Category::PlayerOne);
    player.onNotify(hat.node, lost);
    drain();
    EXPECT_FALSE(player.isHoldingHat());
    // The category has to go back to dropped, or the hat could not be picked up again further
    // down.
    EXPECT_EQ(hat.node->getCategory(), Category::HatDropped);
    EXPECT_EQ(hat.heard->count(PlayerAction::HatLost), 0u); // the world reported it already

    // A step with the key up, so the following press is a new one.
    act();
    press(KeyS);
    act();
    ASSERT_TRUE(player.isHoldingHat());
    // A destroyed hat is reported as a node death and recognised by its held category, so the
    // player forgets it without a HatLost.
    Notification destroyed = Notification::node(NodeAction::Died);
    destroyed.payload.node.category = Category::HatHeld;
    player.onNotify(hat.node, destroyed);
    EXPECT_FALSE(player.isHoldingHat());
}

TEST_F(PlayerPowersTest, GameFlowRevivesAndStopsOnlyItsOwnPlayer)
{
    Player two(queue, Category::PlayerTwo, sf::Vector2u(40, 64));
    two.setSpawnFunction([this](sf::Vector2f position, Player& p) { spawn(position, p); });
    // None of these concerns the second player, which therefore neither enters nor spawns; the
    // single spawn is the first player's from SetUp. Game notifications belong to no node, hence
    // the null pointer.
    for (const auto action : {Notification::GameAction::PlayerOneIn, Notification::GameAction::PlayerOneOut,
                              Notification::GameAction::SpawningOff})
        two.onNotify(nullptr, Notification::game(action));
    EXPECT_FALSE(two.isActive());
    EXPECT_EQ(spawns, 1);

    player.onNotify(nullptr, Notification::game(Notification::GameAction::PlayerTwoOut));
    EXPECT_TRUE(player.isActive());
    player.onNotify(nullptr, Notification::game(Notification::GameAction::PlayerOneOut));
    EXPECT_FALSE(player.isActive());
    player.update(Dt);
    EXPECT_TRUE(queue.isEmpty()); // an inactive player does nothing
}

// ------------------------------------------------------- amulet, experience

TEST_F(PlayerPowersTest, FifthShardMakesTheAmulet)
{
    // Shards are the ids 19 to 23, with only 23 missing. There are two of 21, to show that the
    // amulet uses one of each kind and not the whole stack.
    Inventory::items() = {{11, 10}, {19, 1}, {20, 1}, {21, 2}, {22, 1}};
    pickUp(PickUpCode::Item, 23);
    act();
    // Left are item 11, the spare shard 21 and the new amulet, which is appended at the end as
    // item 12.
    EXPECT_EQ(Inventory::items().size(), 3u);
    EXPECT_EQ(Inventory::count(21), 1);
    EXPECT_EQ(Inventory::countShards(), 1u);
    EXPECT_EQ(Inventory::items().back().itemId, 12);
    EXPECT_EQ(Inventory::items().back().count, 1);
    const std::vector<const Notification*> texts = requests(heard, Category::CentreText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0]->payload.request.text, "You get complete the Veltrisk amulet");
    // The amulet sound, then the level-up: the amulet is a main item (1)
    // and counts as eight shards (16).
    EXPECT_EQ(soundsHeard(heard), (std::vector<std::int32_t>{33, 37}));
    EXPECT_EQ(GameProgress::level, 17u);
    EXPECT_TRUE(GameProgress::levelUp);
    EXPECT_EQ(GameProgress::torchAmount, 5); // the 10 to 19 band
}

TEST_F(PlayerPowersTest, FourShardsOnlyPlayTheShardSound)
{
    // One kind short even after the pick-up, so no amulet and no centre text may appear.
    Inventory::items() = {{19, 1}, {20, 1}, {21, 1}};
    pickUp(PickUpCode::Item, 22);
    drain();
    EXPECT_EQ(Inventory::countShards(), 4u);
    EXPECT_EQ(Inventory::count(12), 0);
    EXPECT_TRUE(requests(heard, Category::CentreText).empty());
    EXPECT_EQ(soundsHeard(heard), std::vector<std::int32_t>{32});
}

TEST_F(PlayerPowersTest, ExperienceRisesOnlyAboveTheLevelReached)
{
    Inventory::items() = {{1, 1}, {10, 1}};
    pickUp(PickUpCode::Item, 16);
    act();
    // Items 1, 10 and 16 count one each.
    EXPECT_EQ(GameProgress::level, 3u);
    EXPECT_TRUE(GameProgress::levelUp);
    EXPECT_EQ(GameProgress::maxHealth, 100);
    EXPECT_EQ(soundsHeard(heard), (std::vector<std::int32_t>{28, 37}));

    // Lower or equal values change nothing and play nothing.
    GameProgress::levelUp = false;
    heard.entries.clear();
    // Leaves two items, so a recalculation would give 2, below the level of 3 already reached.
    Inventory::takeOne(1);
    // Forces the recalculation. The flag must be cleared even when the level does not change, or
    // the work would be repeated in every step.
    GameProgress::experienceDirty = true;
    act();
    EXPECT_EQ(GameProgress::level, 3u);
    EXPECT_FALSE(GameProgress::levelUp);
    EXPECT_TRUE(soundsHeard(heard).empty());
    EXPECT_FALSE(GameProgress::experienceDirty);
}

// ----------------------------------------------- teleporter and lost life

TEST_F(PlayerPowersTest, TeleporterAsksForTheTargetRoom)
{
    GameProgress::teleportTarget = {12, 7};
    pickUp(PickUpCode::Teleporter, 39);
    drain();
    const std::vector<const Notification*> exits = requests(heard, Category::RoomExit);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]->payload.request.side, RoomExitSide::Teleport);
    EXPECT_EQ(exits[0]->payload.request.room, sf::Vector2i(12, 7));
    EXPECT_EQ(exits[0]->payload.request.at, player.getCentre());
}

TEST_F(PlayerPowersTest, LoseLifeKillsOnceAndSparesAProtectedPlayer)
{
    pickUp(PickUpCode::LoseLife, 41);
    drain();
    EXPECT_EQ(heard.count(NodeAction::Died), 1u);
    EXPECT_EQ(heard.find(NodeAction::Died)->payload.node.category, Category::PlayerOne);
    EXPECT_TRUE(player.isAwaitingRespawn());
    // A silent death: no death sound, no alarm.
    EXPECT_EQ(heard.count(PlayerAction::Died), 0u);
    EXPECT_EQ(heard.count(PlayerAction::DiedGameOver), 0u);
    EXPECT_TRUE(soundsHeard(heard).empty());
    // The world kills the same body in the same step (water, an enemy):
    // the death is not reported again.
    me.body->forceKill();
    me.body->kill();
    EXPECT_EQ(heard.count(NodeAction::Died), 1u);

    // Past the two-second wait, so the player is back and under its new spawn protection.
    clock.advanceMilliseconds(2100);
    tick(2);
    ASSERT_EQ(spawns, 2);
    heard.entries.clear();
    pickUp(PickUpCode::LoseLife, 41); // blinking in spawn protection
    drain();
    // Removes the first kind of protection, so only the second one can save the player in the next
    // pick-up.
    me.body->setSpawnProtection(false);
    me.body->setProtected(true); // mega immunity
    pickUp(PickUpCode::LoseLife, 41);
    drain();
    EXPECT_EQ(heard.count(NodeAction::Died), 0u);
    EXPECT_FALSE(player.isAwaitingRespawn());
}

TEST_F(PlayerPowersTest, KillEnemiesReportsEachMortalEnemyOnce)
{
    const Thing mortal = addEnemy({1000.f, 200.f});
    const Thing immortal = addEnemy({1200.f, 200.f}, true);
    const Thing dead = addEnemy({1400.f, 200.f});
    // Already dead before the kill-all; its own death report is cleared so that a second one would
    // show.
    dead.body->kill();
    dead.heard->entries.clear();

    // Two kill-alls in one step, then a block crushing the same enemy.
    pickUp(PickUpCode::KillEnemies, 44);
    pickUp(PickUpCode::KillEnemies, 44);
    drain();
    // Killing a body that is already dead must not report it again.
    mortal.body->kill();
    EXPECT_EQ(mortal.heard->count(NodeAction::Died), 1u);
    const Notification* died = mortal.heard->find(NodeAction::Died);
    ASSERT_NE(died, nullptr);
    EXPECT_EQ(died->payload.node.category, Category::Npc);
    EXPECT_EQ(died->payload.node.position, mortal.body->getCentre());
    EXPECT_EQ(immortal.heard->count(NodeAction::Died), 0u);
    EXPECT_EQ(dead.heard->count(NodeAction::Died), 0u);
    EXPECT_FALSE(immortal.body->isDead());
}

// ------------------------------------------------------ mega immunity, lever

TEST_F(PlayerPowersTest, MegaImmunityProtectsForItsRoomsOnceARoom)
{
    GameProgress::roomsVisited = 4;
    GameProgress::megaImmunityRooms = 2;
    // Stands for the item lying in the room, which has to disappear along with the effect; the
    // torch shows that other items stay.
    const Thing mega = addItem({800.f, 200.f}, ItemType::MegaImmunity);
    const Thing other = addItem({900.f, 200.f}, ItemType::Torch);

    pickUp(PickUpCode::MegaImmunity, 38);
    pickUp(PickUpCode::MegaImmunity, 38); // the twin in the same step
    drain();
    EXPECT_TRUE(GameProgress::invincible);
    // 4 rooms visited plus 2. The second pick-up in the same step neither extends this nor plays
    // the sound again.
    EXPECT_EQ(GameProgress::invincibleUntilRooms, 6u);
    EXPECT_TRUE(GameProgress::itemTakenInRoom);
    EXPECT_TRUE(me.body->isProtected());
    EXPECT_EQ(soundsHeard(heard), std::vector<std::int32_t>{30});
    ASSERT_EQ(mega.heard->count(NodeAction::Died), 1u);
    EXPECT_EQ(mega.heard->find(NodeAction::Died)->payload.node.subType, 651);
    EXPECT_EQ(mega.heard->find(NodeAction::Died)->payload.node.category, Category::Item);
    EXPECT_EQ(other.heard->count(NodeAction::Died), 0u);

    act();
    EXPECT_EQ(childrenNamed("MegaPowerUpfx"), 1u);
    GameProgress::invincible = false;
    // The glow is removed once the flag is off, but that takes more than the flag itself: the
    // player has to step and the scene has to drop the node.
    act(2);
    EXPECT_EQ(childrenNamed("MegaPowerUpfx"), 0u);
}

TEST_F(PlayerPowersTest, LeverRemovesEveryTypedBlockOnceEvenWhenTakenTwiceInAStep)
{
    // Any code other than 0 makes a typed block, whether it names an item, like 3, or the lever,
    // like 24; the plain block has to stay.
    const Thing lock = addBlock({1000.f, 900.f}, 24);
    const Thing typed = addBlock({1100.f, 900.f}, 3);
    const Thing plain = addBlock({1200.f, 900.f}, 0);

    pickUp(PickUpCode::Lever, 37);
    pickUp(PickUpCode::Lever, 37);
    drain();
    EXPECT_TRUE(GameProgress::leverOperated);
    EXPECT_TRUE(GameProgress::exitUnblockedInRoom);
    EXPECT_TRUE(GameProgress::itemTakenInRoom);
    for (const Thing* block : {&lock, &typed})
    {
        // Both lever pick-ups are queued before the drain, so the second one meets blocks that are
        // already dead and must skip them.
        EXPECT_EQ(block->heard->count(NodeAction::Died), 1u);
        const Notification* died = block->heard->find(NodeAction::Died);
        ASSERT_NE(died, nullptr);
        EXPECT_EQ(died->payload.node.category, Category::Block);
        // The node's own position is sent here, whereas a killed enemy is reported at the centre
        // of its body.
        EXPECT_EQ(died->payload.node.position, block->node->getWorldPosition());
        const std::vector<const Notification*> texts = requests(*block->heard, Category::CentreText);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_STREQ(texts[0]->payload.request.text, "Exit block removed");
        EXPECT_EQ(soundsHeard(*block->heard), std::vector<std::int32_t>{22});
    }
    EXPECT_TRUE(plain.heard->entries.empty());
    scene.update();
    EXPECT_EQ(scene.getLayer(Scene::Dynamic).getChildren().size(), 2u); // the player and the plain block
}

TEST_F(PlayerPowersTest, ForceFieldRunsItsTimeAndRestartsOnANewBattery)
{
    GameProgress::forceFieldSeconds = 5.f;
    GameProgress::forceFieldRequest = true;
    // The request flag starts the player's timer, while the body carries a force-field state of
    // its own.
    me.body->setForceField(true); // as the force-field key does
    act();
    EXPECT_FALSE(GameProgress::forceFieldRequest);
    EXPECT_TRUE(player.isForceFieldOn());
    EXPECT_EQ(childrenNamed("ForceFieldfx"), 1u);

    player.update(4.f);
    // Arrives at about 4 of the 5 seconds, while the field is still on.
    GameProgress::forceFieldRequest = true; // a second battery
    act();
    EXPECT_EQ(childrenNamed("ForceFieldfx"), 1u);
    // Without the restart the field would have reached about 8.9 seconds and ended long ago;
    // counted from the second battery it is still just under 5.
    player.update(4.9f);
    drain();
    EXPECT_TRUE(player.isForceFieldOn());
    EXPECT_TRUE(me.body->hasForceField());
    player.update(0.2f);
    drain();
    EXPECT_FALSE(player.isForceFieldOn());
    EXPECT_EQ(childrenNamed("ForceFieldfx"), 0u);
    // When the time is over the player also switches off the body's field, which was switched on
    // separately.
    EXPECT_FALSE(me.body->hasForceField());
}
} // namespace
