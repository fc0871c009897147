#include "StateStack.hpp"
#include "StepAccumulator.hpp"

#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>

#include <functional>
#include <string>
#include <vector>

namespace
{
TEST(StepAccumulator, StepsPerPass)
{
    struct Case
    {
        float dt;
        int steps;
        float rest;
    };
    const float step = StepAccumulator::Step;
    // Half a second gives 29 steps and not 30: once 29 are taken, what is left is no more than one
    // Step, and the strict comparison leaves it pending.
    const Case cases[] = {
        {0.04f, 2, 0.04f - 2 * step},
        {0.01f, 0, 0.01f},
        {step, 0, step}, // strictly more than a step is needed
        {0.5f, 29, 0.5f - 29 * step},
    };
    for (const Case& c : cases)
    {
        StepAccumulator accumulator;
        accumulator.add(c.dt);
        int steps = 0;
        while (accumulator.takeStep())
            ++steps;
        EXPECT_EQ(steps, c.steps) << c.dt;
        EXPECT_NEAR(accumulator.pending(), c.rest, 1e-6f) << c.dt;
    }
}

TEST(StepAccumulator, RestCarriesOverAndResetDropsIt)
{
    StepAccumulator accumulator;
    accumulator.add(0.01f);
    EXPECT_FALSE(accumulator.takeStep());
    // Neither 0.01 is enough alone, but the kept rest makes 0.02, which exceeds one Step.
    accumulator.add(0.01f);
    EXPECT_TRUE(accumulator.takeStep());
    // Two seconds would allow many steps, so the refusal below can only come from the reset.
    accumulator.add(2.f);
    accumulator.reset();
    EXPECT_FALSE(accumulator.takeStep());
    EXPECT_EQ(accumulator.pending(), 0.f);
}

// A state that writes what happens to it into a shared log and runs a
// scripted reaction in its handlers.
struct Script
{
    std::vector<std::string> log;
    std::function<void(StateStack&, const std::string&)> onEvent;
    std::function<void(StateStack&, const std::string&)> onConstruct;
    std::function<void(StateStack&, const std::string&)> onDestroy;
    std::vector<std::string> blocking; // names that return false
};

// The stack builds states from a stack and a context alone, so they reach the log through this
// global. It must point to a live Script whenever a LoggingState is built, called or destroyed.
Script* script = nullptr;

template <int N>
class LoggingState : public State
{
public:
    LoggingState(StateStack& stack, Context context) : State(stack, context)
    {
        script->log.push_back("build " + name());
        if (script->onConstruct)
            script->onConstruct(stack, name());
    }
    ~LoggingState() override
    {
        script->log.push_back("destroy " + name());
        if (script->onDestroy)
            script->onDestroy(getStack(), name());
    }
    bool handleEvent(const sf::Event&) override
    {
        script->log.push_back("event " + name());
        if (script->onEvent)
            script->onEvent(getStack(), name());
        return !blocks();
    }
    bool update(float) override
    {
        script->log.push_back("update " + name());
        return !blocks();
    }
    void draw() override { script->log.push_back("draw " + name()); }

private:
    static std::string name() { return "S" + std::to_string(N); }
    bool blocks() const
    {
        for (const std::string& b : script->blocking)
            if (b == name())
                return true;
        return false;
    }
};

class StateStackTest : public testing::Test
{
protected:
    StateStackTest() : stack(State::Context{})
    {
        script = &s;
        stack.registerState<LoggingState<1>>(StateId::Title);
        stack.registerState<LoggingState<2>>(StateId::Menu);
        stack.registerState<LoggingState<4>>(StateId::Game);
    }
    void build(std::initializer_list<StateId> ids)
    {
        for (StateId id : ids)
            stack.pushState(id);
        stack.applyPendingChanges();
        s.log.clear();
    }

    // Must stay declared before the stack. Members are destroyed in reverse order, and states
    // still on the stack write to this log from their destructors.
    Script s;
    StateStack stack;
};

TEST_F(StateStackTest, RequestsWaitForTheApplyingPass)
{
    stack.pushState(StateId::Title);
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_TRUE(s.log.empty());
    stack.applyPendingChanges();
    EXPECT_EQ(s.log, (std::vector<std::string>{"build S1"}));
}

TEST_F(StateStackTest, WalksGoTopDownAndStopAtFirstFalse)
{
    build({StateId::Title, StateId::Menu, StateId::Game});
    s.blocking = {"S2"};
    stack.handleEvent(sf::Event{});
    stack.update(1.f / 60.f);
    stack.draw();
    EXPECT_EQ(s.log, (std::vector<std::string>{"event S4", "event S2", "update S4", "update S2", "draw S1", "draw S2",
                                               "draw S4"}));
}

TEST_F(StateStackTest, StateThatPopsItselfStillFinishesTheWalk)
{
    build({StateId::Title, StateId::Menu});
    s.onEvent = [](StateStack& st, const std::string& name) {
        if (name == "S2")
            st.popState();
    };
    // No applying pass is called here: handleEvent itself carries out the pop, but only after S1
    // below has had the event too.
    stack.handleEvent(sf::Event{});
    EXPECT_EQ(s.log, (std::vector<std::string>{"event S2", "event S1", "destroy S2"}));
    EXPECT_EQ(stack.size(), 1u);
}

TEST_F(StateStackTest, PopThenPushDestroysBeforeBuilding)
{
    build({StateId::Title});
    stack.popState();
    stack.pushState(StateId::Menu);
    stack.applyPendingChanges();
    EXPECT_EQ(s.log, (std::vector<std::string>{"destroy S1", "build S2"}));
}

// Clearing goes from the bottom up, S1 before S2, and the state pushed after it is built only once
// both are gone.
TEST_F(StateStackTest, ClearDestroysBottomFirstThenPushBuilds)
{
    build({StateId::Title, StateId::Menu});
    stack.clearStates();
    stack.pushState(StateId::Game);
    stack.applyPendingChanges();
    EXPECT_EQ(s.log, (std::vector<std::string>{"destroy S1", "destroy S2", "build S4"}));
    EXPECT_EQ(stack.size(), 1u);
}

TEST_F(StateStackTest, RequestsFromConstructorsAndDestructorsWaitForNextPass)
{
    // A game state's constructor may ask for the game-over screen; the request
    // must survive the pass that builds it and be applied by the next one.
    s.onConstruct = [](StateStack& st, const std::string& name) {
        if (name == "S4")
            st.pushState(StateId::Menu);
    };
    s.onDestroy = [](StateStack& st, const std::string& name) {
        if (name == "S1")
            st.pushState(StateId::Title);
    };
    build({StateId::Title});
    stack.clearStates();
    stack.pushState(StateId::Game);
    // This pass destroys S1, whose destructor asks for Title, and builds S4, whose constructor
    // asks for Menu. Both requests are left for later, so the size is 1.
    stack.applyPendingChanges();
    EXPECT_EQ(s.log, (std::vector<std::string>{"destroy S1", "build S4"}));
    EXPECT_EQ(stack.size(), 1u);

    // The log is not cleared between the passes, so the list below repeats the first pass before
    // the two new builds.
    stack.applyPendingChanges();
    // In request order: the destructor asked first.
    EXPECT_EQ(s.log, (std::vector<std::string>{"destroy S1", "build S4", "build S1", "build S2"}));
    EXPECT_EQ(stack.size(), 3u);
}

TEST(StateStackDeathTest, UnknownIdAsserts)
{
    StateStack stack{State::Context{}};
    // Options has no factory here. The push only records the id; the lookup, and with it the
    // assertion, comes in the applying pass. The pattern matches the asserted expression's text,
    // so renaming m_factories means changing it too.
    stack.pushState(StateId::Options);
    EXPECT_DEATH(stack.applyPendingChanges(), "result != m_factories.end\\(\\)");
}

TEST(Letterbox, ViewportForWindowShapes)
{
    struct Case
    {
        unsigned w, h;
        sf::FloatRect expected;
    };
    // The width is always filled and the height follows from 16:9. A 1280x1024 window needs 720
    // rows: 720 / 1024 = 0.703125, with half of the rest, 0.1484375, above. A 2560x1080 window
    // would need 1440 rows, so the height is 1.333 and the negative top cuts the picture evenly
    // above and below.
    const Case cases[] = {
        {1024, 576, {0.f, 0.f, 1.f, 1.f}},
        {1920, 1080, {0.f, 0.f, 1.f, 1.f}},
        {1280, 1024, {0.f, 0.1484375f, 1.f, 0.703125f}},
        {2560, 1080, {0.f, (1.f - 1.3333334f) * 0.5f, 1.f, 1.3333334f}},
    };
    for (const Case& c : cases)
    {
        const sf::FloatRect v = letterboxViewport(c.w, c.h);
        EXPECT_FLOAT_EQ(v.left, c.expected.left) << c.w << "x" << c.h;
        EXPECT_NEAR(v.top, c.expected.top, 1e-5f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_NEAR(v.height, c.expected.height, 1e-5f) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, StackViewIsTheLogicalView)
{
    StateStack stack{State::Context{}};
    const sf::View view = stack.updateView();
    EXPECT_EQ(view.getSize(), sf::Vector2f(1920.f, 1080.f));
    EXPECT_EQ(view.getCenter(), sf::Vector2f(960.f, 540.f));
}
} // namespace
