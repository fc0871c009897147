#include "BodyBehaviour.hpp"
#include "Category.hpp"
#include "CollisionWorld.hpp"
#include "GameHooks.hpp"
#include "GameProgress.hpp"
#include "Node.hpp"
#include "NpcBehaviour.hpp"
#include "PlayerBehaviour.hpp"
#include "WorldTestSupport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Body = CollisionWorld::Body;
using NodeAction = Notification::NodeAction;

// The run's records as the bodies see them, kept here instead of in the
// game's records; the first behaviours of the game's kinds are the game's.
class RunRecords : public GameHooks
{
public:
    bool playerStartsInvincible() const override { return invincible; }
    bool takeImmortal() override { return take(immortalBudget); }
    bool takeMutant() override { return take(mutantBudget); }
    void mutantKilled() override { ++mutantKills; }
    bool takeInvincibleEnded() override
    {
        const bool ended = invincibleEnded;
        invincibleEnded = false;
        return ended;
    }
    bool spawnProtectionCancelled() const override { return spawnProtectionCancel; }
    void clearSpawnProtectionCancel() override { spawnProtectionCancel = false; }

    // The number of further enemies that may become immortal, and below it mutant. With the
    // default of 0, no enemy becomes either.
    int immortalBudget = 0;
    int mutantBudget = 0;
    int mutantKills = 0;
    bool invincible = false;
    bool invincibleEnded = false;
    bool spawnProtectionCancel = false;

private:
    // A budget of 2 answers true, true and then false. Zero alone refuses, so a budget must not
    // start negative.
    static bool take(int& budget)
    {
        if (budget == 0)
            return false;
        --budget;
        return true;
    }
};

// A small room whose bodies keep the run's records in the fixture. The
// records come first, so they outlive the room.
struct RecordsFirst
{
    RunRecords records;
};

class RecordedRoom : protected RecordsFirst, public test::WorldTest
{
protected:
    RecordedRoom() : test::WorldTest(records) {}
};

TEST(Manifold, FromTheOverlapOfTheTwoBoxes)
{
    struct Case
    {
        const char* name;
        sf::FloatRect first, second;
        sf::Vector2f normal;
        float depth;
    };
    // The normal points from the first box to the second along the axis with the smaller overlap,
    // and a tie goes to y. In the row with the second box to the right, x overlaps from 35 to 40
    // and y from 5 to 35, so the result is x with depth 5. Boxes 10 px apart give depth 0 and not
    // -10.
    const Case cases[] = {
        {"equal overlap ties to y", {0, 0, 20, 20}, {10, 10, 20, 20}, {0, 1}, 10},
        {"wide overlap, second lower", {0, 0, 40, 40}, {0, 30, 40, 40}, {0, 1}, 10},
        {"wide overlap, second level", {0, 0, 40, 40}, {0, 0, 40, 40}, {0, 1}, 40},
        {"wide overlap, second higher", {0, 30, 40, 40}, {0, 0, 40, 40}, {0, -1}, 10},
        {"tall overlap, second right", {0, 0, 40, 40}, {35, 5, 40, 30}, {1, 0}, 5},
        {"tall overlap, second left", {35, 5, 40, 30}, {0, 0, 40, 40}, {-1, 0}, 5},
        // An earlier pair of the step moved them apart: no push either way.
        {"apart sideways", {0, 0, 10, 10}, {20, 0, 10, 10}, {1, 0}, 0},
        {"apart vertically", {0, 0, 10, 10}, {0, 30, 10, 10}, {0, 1}, 0},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 10, 10}, {1, 0}, 0},
    };
    for (const Case& c : cases)
    {
        // Both are Solid in every row because only the boxes are under test.
        Body first(Body::Solid, {c.first.width, c.first.height}, 0);
        Body second(Body::Solid, {c.second.width, c.second.height}, 0);
        first.setPosition({c.first.left, c.first.top});
        second.setPosition({c.second.left, c.second.top});
        const Manifold m = CollisionWorld::computeManifold(first, second);
        EXPECT_EQ(m.normal, c.normal) << c.name;
        EXPECT_FLOAT_EQ(m.depth, c.depth) << c.name;
        EXPECT_GE(m.depth, 0.f) << c.name;
    }
}

// Logs every call with the body's name; may switch to another spy.
class Spy : public BodyBehaviour
{
public:
    Spy(Body* b, std::string name, std::vector<std::string>& log) : BodyBehaviour(b), name(std::move(name)), log(log) {}

    // The velocity is logged as it stands at the call, which shows whether gravity was added
    // before it.
    void update(float) override
    {
        std::ostringstream line;
        line << "update " << name << " v.y=" << getBody().getVelocity().y;
        log.push_back(line.str());
        // Moving the pointer out leaves it null, so the switch is made once even if this spy is
        // updated again.
        if (next)
            getBody().setPendingBehaviour(std::move(next));
    }
    // The lookup throws for an unnamed body, so every body that can touch a spied one needs its
    // own spyOn, and names must be set before the first contact.
    void onCollision(const Manifold& m, Body& other) override
    {
        std::ostringstream line;
        line << "hit " << name << " by " << names->at(&other) << " n=(" << m.normal.x << "," << m.normal.y
             << ") d=" << m.depth;
        log.push_back(line.str());
        if (nextOnHit)
            getBody().setPendingBehaviour(std::move(nextOnHit));
    }

    std::string name;
    std::vector<std::string>& log;
    // Keyed by body and not by spy, so a body keeps its entry when its behaviour is replaced.
    const std::map<const Body*, std::string>* names = nullptr;
    std::unique_ptr<BodyBehaviour> next;
    std::unique_ptr<BodyBehaviour> nextOnHit;
};

class StepOrder : public test::WorldTest
{
protected:
    // The pending spy becomes the behaviour at the end of the update called here. With zero time
    // the body does not move, and since the old behaviour gets that update, the log stays empty.
    // The returned reference is good only while the spy remains the body's behaviour.
    Spy& spyOn(Body& body, const std::string& name)
    {
        names[&body] = name;
        auto spy = std::make_unique<Spy>(&body, name, log);
        spy->names = &names;
        Spy& raw = *spy;
        body.setPendingBehaviour(std::move(spy));
        body.update(0.f);
        return raw;
    }

    std::vector<std::string> log;
    std::map<const Body*, std::string> names;
};

TEST_F(StepOrder, PairsInCreationOrderSecondBodyFirstAndGravityBeforeUpdate)
{
    // The freed first block leaves its memory to b, which is made after a:
    // address order and creation order then disagree.
    Body* scrap = world.addBody(Body::Block, {40.f, 40.f}, 0);
    Body* a = world.addBody(Body::Block, {40.f, 40.f}, 0);
    scrap->markDeleted();
    world.step(0.f);
    Body* b = world.addBody(Body::Block, {40.f, 40.f}, 0);
    Body* c = world.addBody(Body::Solid, {40.f, 40.f}, 0);
    a->setVelocity({});
    a->setPosition({0.f, 0.f});
    b->setPosition({0.f, 30.f}); // below a by 10 px of overlap
    c->setPosition({35.f, 5.f}); // right of a, 5 px
    b->setGravityScale(0.5f);
    c->setGravityScale(0.f);
    spyOn(*a, "a");
    spyOn(*b, "b");
    spyOn(*c, "c");
    if (reinterpret_cast<std::uintptr_t>(b) > reinterpret_cast<std::uintptr_t>(a))
        std::cout << "note: the allocator kept address order this time\n";

    world.step(1.f / 60.f);

    const std::vector<std::string> expected = {
        "hit b by a n=(0,1) d=10", "hit a by b n=(0,1) d=-10", "hit c by a n=(1,0) d=5",
        "hit a by c n=(1,0) d=-5", "hit c by b n=(1,0) d=5",   "hit b by c n=(1,0) d=-5",
        "update a v.y=70",         "update b v.y=35",          "update c v.y=0",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(StepOrder, PendingBehaviourTakesOverAtTheEndOfTheNextUpdate)
{
    Body* a = world.addBody(Body::Solid, {10.f, 10.f}, 0);
    Body* b = world.addBody(Body::Solid, {10.f, 10.f}, 0);
    a->setPosition({0.f, 0.f});
    b->setPosition({5.f, 0.f});
    a->setGravityScale(0.f);
    b->setGravityScale(0.f);
    Spy& first = spyOn(*a, "a1");
    spyOn(*b, "b");
    // a switches from its contact, so a1 still finishes this step.
    auto second = std::make_unique<Spy>(a, "a2", log);
    second->names = &names;
    Spy* secondRaw = second.get();
    // The reference first is of no use after the next step, because the spy behind it is replaced
    // at the end of it.
    first.nextOnHit = std::move(second);

    world.step(1.f / 60.f);
    EXPECT_EQ(&a->getBehaviour(), secondRaw);
    world.step(1.f / 60.f);

    // The spies do not push the bodies apart, so the second step finds the same contact of 5 px.
    // Body a logs as a2 from its first contact in that step.
    const std::vector<std::string> expected = {
        "hit b by a1 n=(1,0) d=5", "hit a1 by b n=(1,0) d=-5", "update a1 v.y=0", "update b v.y=0",
        "hit b by a1 n=(1,0) d=5", "hit a2 by b n=(1,0) d=-5", "update a2 v.y=0", "update b v.y=0",
    };
    // Other bodies are named by body, so a stays "a1" in b's lines.
    EXPECT_EQ(log, expected);
}

TEST_F(StepOrder, SwitchFromUpdateReplacesTheBehaviourInTheSameUpdate)
{
    Body* a = world.addBody(Body::Solid, {10.f, 10.f}, 0);
    a->setGravityScale(0.f);
    Spy& first = spyOn(*a, "a1");
    auto second = std::make_unique<Spy>(a, "a2", log);
    Spy* secondRaw = second.get();
    // Here the switch is asked for inside update itself. The old spy finishes its call and is
    // replaced before the body's update ends, so each step logs one line.
    first.next = std::move(second);

    world.step(1.f / 60.f);
    EXPECT_EQ(&a->getBehaviour(), secondRaw);
    world.step(1.f / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"update a1 v.y=0", "update a2 v.y=0"}));
}

TEST_F(StepOrder, DeletedBodiesGoAtTheStartOfTheNextStep)
{
    Body* a = world.addBody(Body::Solid, {10.f, 10.f}, 0);
    Body* b = world.addBody(Body::Solid, {10.f, 10.f}, 0);
    Body* c = world.addBody(Body::Solid, {10.f, 10.f}, 0);
    for (Body* body : {a, b, c})
        body->setGravityScale(0.f);
    spyOn(*a, "a");
    spyOn(*b, "b");
    spyOn(*c, "c");

    b->markDeleted();
    ASSERT_EQ(world.getBodies().size(), 3u) << "still there until the world steps";
    world.step(1.f / 60.f);
    ASSERT_EQ(world.getBodies().size(), 2u);
    EXPECT_EQ(world.getBodies()[0].get(), a);
    EXPECT_EQ(world.getBodies()[1].get(), c);
    EXPECT_EQ(log, (std::vector<std::string>{"hit c by a n=(0,1) d=10", "hit a by c n=(0,1) d=-10", "update a v.y=0",
                                             "update c v.y=0"}));
}

class BodyUpdate : public RecordedRoom
{
};

TEST_F(BodyUpdate, SmallSpeedsStopAndLargerOnesMove)
{
    struct Case
    {
        sf::Vector2f velocity;
        sf::Vector2f after;
    };
    const Case cases[] = {
        {{0.f, 0.f}, {0.f, 0.f}},     {{1.f, 0.f}, {0.f, 0.f}},
        {{0.f, -1.f}, {0.f, 0.f}},    {{1.f, 0.7f}, {0.f, 0.f}}, // squared 1.49
        {{1.f, 0.75f}, {1.f, 0.75f}},                            // squared 1.5625
        {{-30.f, 0.f}, {-30.f, 0.f}},
    };
    for (const Case& c : cases)
    {
        Body body(Body::Solid, {10.f, 10.f}, 0);
        install<test::Passive>(body);
        body.setPosition({500.f, 500.f});
        // Passive clears the velocity in its update; set it afterwards.
        install<test::Drifting>(body);
        body.setVelocity(c.velocity);
        body.update(0.5f);
        EXPECT_EQ(body.getVelocity(), c.after) << c.velocity.x << "," << c.velocity.y;
        EXPECT_EQ(body.getPosition(), sf::Vector2f(500.f, 500.f) + c.velocity * 0.5f);
    }
}

TEST_F(BodyUpdate, OutOfTheAreaGoesBackToTheTopCentre)
{
    struct Case
    {
        sf::Vector2f centre;
        bool reset;
    };
    const Case cases[] = {
        {{-100.f, 500.f}, false}, {{-100.5f, 500.f}, true}, {{1919.5f, 500.f}, false}, {{1920.f, 500.f}, true},
        {{900.f, -100.f}, false}, {{900.f, -101.f}, true},  {{900.f, 1179.5f}, false}, {{900.f, 1180.f}, true},
    };
    for (const Case& c : cases)
    {
        Thing thing = add(Body::Solid, {500.f, 500.f}, {10.f, 10.f});
        install<test::Drifting>(*thing.body);
        thing.body->setPosition(c.centre - sf::Vector2f(5.f, 5.f));
        thing.body->setVelocity({0.f, 300.f});
        thing.body->update(0.f);
        const sf::Vector2f expected = c.reset ? sf::Vector2f(1010.f, -80.f) : c.centre - sf::Vector2f(5.f, 5.f);
        EXPECT_EQ(thing.body->getPosition(), expected) << c.centre.x << "," << c.centre.y;
        EXPECT_EQ(thing.node->getPosition(), expected);
        EXPECT_EQ(thing.body->getVelocity().y, c.reset ? 0.f : 300.f);
    }
}

TEST_F(BodyUpdate, EnergyRegeneratesBelowItsMaximumAndBelowZeroKills)
{
    struct Case
    {
        float energy;
        float after;
        bool dies;
    };
    // One update adds 35/60, about 0.583, whenever the energy is below the maximum of 35. The
    // check comes before the addition, so 34.9 ends near 35.48. Zero is still alive and recovers,
    // while -0.5 dies without gaining anything.
    const Case cases[] = {
        {35.f, 35.f, false},
        {30.f, 30.f + 35.f / 60.f, false},
        {34.9f, 34.9f + 35.f / 60.f, false}, // may pass the maximum
        {0.f, 35.f / 60.f, false},
        {-0.5f, -0.5f, true},
    };
    for (const Case& c : cases)
    {
        Thing thing = add(Body::Block, {500.f, 500.f}, {10.f, 10.f}, Category::Block);
        install<test::Passive>(*thing.body);
        thing.body->setEnergy(c.energy);
        thing.body->update(Dt);
        EXPECT_FLOAT_EQ(thing.body->getEnergy(), c.after) << c.energy;
        EXPECT_EQ(thing.body->isDead(), c.dies) << c.energy;
        EXPECT_EQ(thing.heard->count(NodeAction::Died), c.dies ? 1u : 0u) << c.energy;
    }
}

TEST_F(BodyUpdate, SpawnProtectionEndsOnceAfterFourOrTwentySeconds)
{
    struct Case
    {
        bool longProtection;
        int stillOnAtStep;
        int offByStep;
    };
    // At sixty updates a second, four seconds are 240 updates and twenty are 1200. The few updates
    // of margin on both sides allow for rounding in the summed time.
    const Case cases[] = {{false, 234, 243}, {true, 1194, 1203}};
    for (const Case& c : cases)
    {
        Thing player = add(Body::Player, {500.f, 500.f}, {40.f, 64.f}, Category::PlayerOne);
        player.body->setGravityScale(0.f);
        ASSERT_TRUE(player.body->hasSpawnProtection());
        player.body->setLongProtection(c.longProtection);
        // Zero stands for not ended yet. The loop runs on to 1500 after the end, so that a second
        // report would be counted.
        int endedAt = 0;
        for (int i = 1; i <= 1500; ++i)
        {
            player.body->update(Dt);
            if (i == c.stillOnAtStep)
            {
                EXPECT_TRUE(player.body->hasSpawnProtection());
            }
            if (!endedAt && !player.body->hasSpawnProtection())
                endedAt = i;
        }
        EXPECT_GT(endedAt, c.stillOnAtStep);
        EXPECT_LE(endedAt, c.offByStep);
        // The longer span belongs to one protection and is switched off together with it.
        EXPECT_FALSE(player.body->hasLongProtection());
        ASSERT_EQ(player.heard->count(NodeAction::ProtectionEnded), 1u);
        const Notification* ended = player.heard->find(NodeAction::ProtectionEnded);
        EXPECT_EQ(ended->payload.node.category, Category::PlayerOne) << "the node adds its category";
        EXPECT_EQ(ended->payload.node.position, player.body->getPosition());
    }
}

TEST_F(BodyUpdate, RoomChangeFlagsAreConsumedByTheFirstBodyUpdated)
{
    records.invincible = true;
    Thing player = add(Body::Player, {500.f, 500.f}, {40.f, 64.f}, Category::PlayerOne);
    Thing other = add(Body::Block, {800.f, 500.f}, {40.f, 40.f}, Category::Block);
    EXPECT_TRUE(player.body->isProtected()) << "a new player body copies MegaImmunity";
    other.body->setProtected(true);

    records.spawnProtectionCancel = true;
    records.invincibleEnded = true;
    player.body->update(Dt);
    EXPECT_FALSE(records.spawnProtectionCancel);
    EXPECT_FALSE(records.invincibleEnded);
    EXPECT_FALSE(player.body->hasSpawnProtection());
    EXPECT_FALSE(player.body->isProtected());
    EXPECT_EQ(player.heard->count(NodeAction::ProtectionEnded), 1u);

    other.body->update(Dt);
    EXPECT_TRUE(other.body->isProtected()) << "the flag was spent already";
}

TEST_F(BodyUpdate, CancelWaitsForABodyInSpawnProtection)
{
    Thing block = add(Body::Block, {800.f, 500.f}, {40.f, 40.f}, Category::Block);
    Thing player = add(Body::Player, {500.f, 500.f}, {40.f, 64.f}, Category::PlayerOne);
    records.spawnProtectionCancel = true;
    block.body->update(Dt);
    EXPECT_TRUE(records.spawnProtectionCancel);
    player.body->update(Dt);
    EXPECT_FALSE(records.spawnProtectionCancel);
    EXPECT_FALSE(player.body->hasSpawnProtection());
}

TEST(BodyConstruction, TypeConstants)
{
    GameProgress::resetToProgramStart();
    struct Case
    {
        std::uint32_t type;
        float friction, gravityScale, maxEnergy, sensorOffset, sensorWidth;
        bool spawnProtection;
    };
    const Case cases[] = {
        {Body::Block, 0.84f, 1.f, 35.f, 0.f, 40.f, false},    {Body::Solid, 0.86f, 1.f, 35.f, 0.f, 40.f, false},
        {Body::Player, 0.86f, 1.f, 35.f, 10.f, 20.f, true},   {Body::Npc, 0.86f, 0.15f, 40.f, 0.f, 40.f, false},
        {Body::Item, 0.86f, 1.f, 35.f, 0.f, 40.f, false},     {Body::Water, 0.86f, 0.f, 35.f, 0.f, 40.f, false},
        {Body::FreeForm, 0.97f, 1.f, 10.f, 0.f, 40.f, false},
    };
    for (const Case& c : cases)
    {
        Body body(c.type, {40.f, 60.f}, 7);
        body.setPosition({100.f, 200.f});
        EXPECT_FLOAT_EQ(body.getFriction(), c.friction) << c.type;
        EXPECT_FLOAT_EQ(body.getGravityScale(), c.gravityScale) << c.type;
        EXPECT_FLOAT_EQ(body.getEnergy(), 35.f) << c.type;
        EXPECT_FLOAT_EQ(body.getMaxEnergy(), c.maxEnergy) << c.type;
        EXPECT_EQ(body.hasSpawnProtection(), c.spawnProtection) << c.type;
        EXPECT_EQ(body.getValue(), 7);
        EXPECT_EQ(body.getFootSensor(), sf::FloatRect(100.f + c.sensorOffset, 260.f, c.sensorWidth, 3.f)) << c.type;
    }
}

TEST(BodyConstructionDeathTest, UnknownTypeStops)
{
    // No body type has the value 3, so no first behaviour is found and the assertion on it fires.
    EXPECT_DEATH(Body(3, {10.f, 10.f}, 0), "m_behaviour");
    EXPECT_DEATH(test::Passive(nullptr), "b");
}

TEST(BodyConstructionDeathTest, FrictionOutsideZeroToOneStops)
{
    Body body(Body::Player, {10.f, 10.f}, 0);
    // A value inside the range is stored unchanged; the death below needs one outside it.
    body.setFriction(0.6225f);
    EXPECT_FLOAT_EQ(body.getFriction(), 0.6225f);
    EXPECT_DEATH(body.setFriction(1.5f), "friction >= 0.0f && friction <= 1.0f");
}

TEST(EnemyKinds, DrawnFromTheSeededGeneratorThenTheBudgets)
{
    GameProgress::resetToProgramStart();
    RunRecords records;
    Body::seedRandom(2024);
    std::mt19937 mirror(2024);
    for (int i = 0; i < 200; ++i)
    {
        Body enemy(Body::Npc, {43.f, 64.f}, 0, records);
        const int first = std::uniform_int_distribution<int>(1, 100)(mirror);
        bool ledges = true, jumper = false;
        if (first < 20)
            ledges = false;
        else
            jumper = std::uniform_int_distribution<int>(1, 100)(mirror) < 50;
        ASSERT_EQ(enemy.turnsAtLedges(), ledges) << i;
        ASSERT_EQ(enemy.isJumper(), jumper) << i;
        ASSERT_FALSE(enemy.isImmortal());
        ASSERT_FALSE(enemy.isMutant());
    }

    records.immortalBudget = 2;
    records.mutantBudget = 1;
    std::vector<std::pair<bool, bool>> kinds;
    for (int i = 0; i < 4; ++i)
    {
        Body enemy(Body::Npc, {43.f, 64.f}, 0, records);
        kinds.emplace_back(enemy.isImmortal(), enemy.isMutant());
    }
    EXPECT_EQ(kinds, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {false, true}, {false, false}}));
    EXPECT_EQ(records.immortalBudget, 0);
    EXPECT_EQ(records.mutantBudget, 0);
    GameProgress::resetToProgramStart();
}

class Killing : public RecordedRoom
{
};

TEST_F(Killing, KillRespectsProtectionForceKillDoesNot)
{
    struct Case
    {
        bool spawnProtection, isProtected;
        bool killDies;
    };
    // Either protection is enough to stop kill, and the row with neither shows that it works at
    // all.
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases)
    {
        Thing player = addPlayer({500.f, 500.f});
        player.body->setSpawnProtection(c.spawnProtection);
        player.body->setProtected(c.isProtected);
        player.body->kill();
        EXPECT_EQ(player.body->isDead(), c.killDies);
        player.body->forceKill();
        // The repeated calls reach a body that is already dead, and the count below shows that
        // they report nothing.
        player.body->forceKill();
        player.body->kill();
        EXPECT_TRUE(player.body->isDead());
        EXPECT_EQ(player.heard->count(NodeAction::Died), 1u);
    }
}

TEST_F(Killing, ReentrantKillFromTheDeathReportReportsNothingMore)
{
    Thing enemy = add(Body::Npc, {500.f, 500.f}, {43.f, 64.f}, Category::Npc);
    enemy.body->setMutant(true);
    // An observer that answers a death by killing again, as a crush and a
    // lost-energy death in one step would.
    struct Again : Observer
    {
        Body* body;
        bool done = false;
        void onNotify(const Subject*, const Notification& n) override
        {
            if (n.isNode(NodeAction::Died) && !done)
            {
                done = true;
                body->kill();
            }
        }
    } again;
    again.body = enemy.body;
    enemy.node->addObserver(&again);

    enemy.body->setEnergy(-1.f);
    enemy.body->kill();
    enemy.body->update(Dt); // energy still below zero: kills again
    EXPECT_EQ(enemy.heard->count(NodeAction::Died), 1u);
    EXPECT_EQ(records.mutantKills, 1);
}

TEST_F(Killing, DamageReportsTheKillOnceAndOnlyWhenEnergyFallsBelowZero)
{
    struct Case
    {
        const char* name;
        std::vector<float> hits;
        bool reported;
        bool diesInUpdate;
    };
    const Case cases[] = {
        {"exactly zero lives on", {35.f}, false, false}, {"below zero", {35.5f}, true, true},
        {"two hits", {20.f, 20.f}, true, true},          {"hits after the kill", {40.f, 5.f, 5.f}, true, true},
        {"small hits", {1.f, 2.f}, false, false},
    };
    for (const Case& c : cases)
    {
        Thing enemy = add(Body::Npc, {500.f, 500.f}, {43.f, 64.f}, Category::Npc);
        Thing block = add(Body::Block, {500.f, 400.f}, {60.f, 60.f}, Category::Block | Category::ReleasedByPlayerOne);
        for (float hit : c.hits)
            enemy.body->getBehaviour().applyDamage(hit, *block.body);
        EXPECT_EQ(block.heard->count(NodeAction::Killed), c.reported ? 1u : 0u) << c.name;
        if (c.reported)
        {
            const Notification* killed = block.heard->find(NodeAction::Killed);
            EXPECT_EQ(killed->payload.node.category, Category::Block) << c.name;
            EXPECT_EQ(killed->payload.node.otherCategory, Category::Npc) << c.name;
            EXPECT_EQ(killed->payload.node.detail, 1) << c.name;
        }
        EXPECT_EQ(enemy.heard->count(NodeAction::Died), 0u) << "the death comes in the update";
        enemy.body->update(Dt);
        EXPECT_EQ(enemy.body->isDead(), c.diesInUpdate) << c.name;
    }
}

TEST_F(Killing, KillCreditNamesPlayerOnesBlocksAndOtherwiseTheVictim)
{
    struct Case
    {
        std::uint32_t killer;
        std::uint32_t reportedCategory;
        std::int32_t detail;
    };
    // When player one drags or has released the block, the report drops that mark from the
    // category and sets the detail to 1. For the other blocks the category goes out unchanged and
    // the detail is the victim's category.
    const Case cases[] = {
        {Category::Block | Category::DraggedByPlayerOne, Category::Block, 1},
        {Category::Block | Category::ReleasedByPlayerOne, Category::Block, 1},
        {Category::Block | Category::ReleasedByPlayerTwo, Category::Block | Category::ReleasedByPlayerTwo,
         static_cast<std::int32_t>(Category::Npc)},
        {Category::Block, Category::Block, static_cast<std::int32_t>(Category::Npc)},
    };
    for (const Case& c : cases)
    {
        Thing enemy = add(Body::Npc, {500.f, 500.f}, {43.f, 64.f}, Category::Npc);
        Thing block = add(Body::Block, {500.f, 400.f}, {60.f, 60.f}, c.killer);
        // A hit of 50 exceeds the starting 35, so a single call produces the report.
        enemy.body->getBehaviour().applyDamage(50.f, *block.body);
        const Notification* killed = block.heard->find(NodeAction::Killed);
        ASSERT_NE(killed, nullptr);
        EXPECT_EQ(killed->payload.node.category, c.reportedCategory);
        EXPECT_EQ(killed->payload.node.detail, c.detail);
    }
}

TEST_F(Killing, ImmortalTakesNoDamage)
{
    Thing enemy = add(Body::Npc, {500.f, 500.f}, {43.f, 64.f}, Category::Npc);
    Thing block = add(Body::Block, {500.f, 400.f}, {60.f, 60.f}, Category::Block);
    enemy.body->setImmortal(true);
    // The energy is left untouched, not just kept above zero, and so no kill is credited either.
    enemy.body->getBehaviour().applyDamage(500.f, *block.body);
    EXPECT_FLOAT_EQ(enemy.body->getEnergy(), 35.f);
    EXPECT_EQ(block.heard->count(NodeAction::Killed), 0u);
}

class Carrying : public test::WorldTest
{
};

TEST_F(Carrying, AttachKeepsTheFirstOffsetAndMovesWithTheCarrier)
{
    Thing player = addPlayer({500.f, 500.f});
    Thing block = add(Body::Block, {0.f, 0.f}, {40.f, 40.f}, Category::Block);
    // Passive behaviours keep movement of their own out of the test, so the positions below follow
    // from carrying alone.
    install<test::Passive>(*player.body);
    install<test::Passive>(*block.body);

    player.body->attachBody(*block.body, {30.f, -10.f});
    // Attaching a body that is already carried by the same carrier changes nothing, so the offset
    // stays at (30, -10).
    player.body->attachBody(*block.body, {99.f, 99.f});
    ASSERT_EQ(player.body->getAttached().size(), 1u);
    EXPECT_EQ(player.body->getAttached().at(block.body), sf::Vector2f(30.f, -10.f));
    EXPECT_EQ(block.body->getCarrier(), player.body);
    EXPECT_TRUE(player.body->hasAttachedBlock());

    player.body->update(Dt);
    // The offset runs from centre to centre. The carrier's update places the block and its node,
    // so the block needs no update of its own.
    EXPECT_EQ(block.body->getCentre(), player.body->getCentre() + sf::Vector2f(30.f, -10.f));
    EXPECT_EQ(block.node->getPosition(), block.body->getPosition());

    // Mirrors x and keeps y, turning (30, -10) into (-30, -10). The block itself moves at the
    // carrier's next update.
    player.body->flipAttachedOffsets();
    player.body->update(Dt);
    EXPECT_EQ(block.body->getCentre(), player.body->getCentre() + sf::Vector2f(-30.f, -10.f));
}

TEST_F(Carrying, RootVelocityAndMoveOfACarriedBody)
{
    Body& carrier = *add(Body::Player, {500.f, 500.f}, {40.f, 64.f}).body;
    Body& middle = *add(Body::Block, {0.f, 0.f}, {40.f, 40.f}).body;
    Body& top = *add(Body::FreeForm, {0.f, 0.f}, {20.f, 20.f}).body;
    carrier.attachBody(middle, {0.f, -50.f});
    middle.attachBody(top, {0.f, -30.f});
    carrier.setVelocity({3.f, 4.f});
    // The middle body gets a velocity of its own to show that the search goes on to the end of the
    // chain and ignores it.
    middle.setVelocity({100.f, 0.f});
    EXPECT_EQ(top.getRootVelocity(), sf::Vector2f(3.f, 4.f));
    // 3 squared plus 4 squared is 25. A body without a carrier is its own root, so the carrier
    // gives the same value.
    EXPECT_FLOAT_EQ(top.getRootSpeedSquared(), 25.f);
    EXPECT_FLOAT_EQ(carrier.getRootSpeedSquared(), 25.f);

    const sf::Vector2f carrierBefore = carrier.getPosition();
    // Moving a carried body moves the root of its chain instead, since the carrier's next update
    // would put the body back at its offset.
    middle.getBehaviour().move({-5.f, 2.f});
    EXPECT_EQ(carrier.getPosition(), carrierBefore + sf::Vector2f(-5.f, 2.f));
    EXPECT_EQ(carrier.getVelocity(), sf::Vector2f()) << "a carrier that is pushed stops";
}

TEST_F(Carrying, DetachHandsOverTheVelocityAndTheNodePosition)
{
    Thing player = addPlayer({500.f, 500.f});
    Thing block = add(Body::Block, {450.f, 480.f}, {40.f, 40.f}, Category::Block);
    Thing other = addPlayer({900.f, 500.f}, Category::PlayerTwo);
    player.body->attachBody(*block.body, {-40.f, 0.f});
    player.body->setVelocity({120.f, -30.f});
    // The node is moved away from its body so that the two positions differ. After the release the
    // body must be found at the node's place.
    block.node->setPosition(440.f, 470.f);

    // The new carrier first makes the old one let go. The block leaves with the old carrier's
    // velocity of (120, -30), and just one body lists it afterwards.
    other.body->attachBody(*block.body, {10.f, 0.f}); // taken over by another carrier
    EXPECT_TRUE(player.body->getAttached().empty());
    EXPECT_EQ(block.body->getCarrier(), other.body);
    EXPECT_EQ(block.body->getVelocity(), sf::Vector2f(120.f, -30.f));
    EXPECT_EQ(block.body->getPosition(), sf::Vector2f(440.f, 470.f));

    // A detach from a body that is not the carrier must not break the link to the real one.
    player.body->detachBody(*block.body); // not its carrier any more: nothing
    EXPECT_EQ(block.body->getCarrier(), other.body);
    other.body->detachBody(*block.body);
    EXPECT_EQ(block.body->getCarrier(), nullptr);
    EXPECT_FALSE(other.body->hasAttachedBlock());
}

TEST_F(Carrying, DestroyedBodiesLeaveNoLinksBehind)
{
    Body* carrier = world.addBody(Body::Player, {40.f, 64.f}, 0);
    Body* child = world.addBody(Body::Block, {40.f, 40.f}, 0);
    Body* grandChild = world.addBody(Body::FreeForm, {20.f, 20.f}, 0);
    carrier->attachBody(*child, {0.f, -50.f});
    child->attachBody(*grandChild, {0.f, -30.f});

    // The deleted body is the middle of the chain, so links have to be cut both ways: out of its
    // carrier's list and out of its child's carrier pointer. Either one left over would point to
    // freed memory.
    child->markDeleted();
    world.step(Dt);
    EXPECT_TRUE(carrier->getAttached().empty());
    EXPECT_EQ(grandChild->getCarrier(), nullptr);
}

// Two runs of the same room from the same seeds end in the same place.
class Determinism : public test::WorldTest
{
protected:
    std::vector<float> run()
    {
        RunRecords records;
        CollisionWorld room(records);
        room.setGravity({0.f, 70.f});
        GameProgress::resetToProgramStart();
        PlayerBehaviour::resetShared();
        Body::seedRandom(5);
        NpcBehaviour::seedRandom(9);
        records.mutantBudget = 1;
        std::vector<std::unique_ptr<Node>> nodes;
        auto add = [&](std::uint32_t type, sf::Vector2f at, sf::Vector2f size, std::uint32_t category) {
            auto node = std::make_unique<Node>();
            node->setPosition(at);
            node->setCategory(category);
            Body* body = room.addBody(type, size, 0);
            node->setCollisionBody(body);
            nodes.push_back(std::move(node));
            return body;
        };
        add(Body::Solid, {0.f, 1000.f}, {1920.f, 60.f}, 0);
        add(Body::Solid, {0.f, 600.f}, {700.f, 40.f}, 0);
        add(Body::Solid, {1200.f, 600.f}, {700.f, 40.f}, 0);
        for (int i = 0; i < 6; ++i)
            add(Body::Npc, {300.f + 230.f * i, 100.f + 40.f * i}, {43.f, 64.f}, Category::Npc);
        for (int i = 0; i < 5; ++i)
            add(Body::Block, {150.f + 330.f * i, 200.f}, {60.f, 60.f}, Category::Block);
        add(Body::Player, {960.f, 300.f}, {40.f, 64.f}, Category::PlayerOne);
        for (int i = 0; i < 900; ++i)
            room.step(1.f / 60.f);
        std::vector<float> state;
        for (const auto& body : room.getBodies())
        {
            state.push_back(body->getPosition().x);
            state.push_back(body->getPosition().y);
            state.push_back(body->getVelocity().x);
            state.push_back(body->isDead() ? 1.f : 0.f);
        }
        return state;
    }
};

TEST_F(Determinism, SameSeedsSameRoom)
{
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // The floats are compared exactly and without tolerance. The second run may get other memory
    // addresses, so an order of work that depended on them could show up here as a difference.
    EXPECT_EQ(first, second);
}
} // namespace
