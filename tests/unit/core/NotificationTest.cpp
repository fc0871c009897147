/*
 * Pins the order in which a Subject reaches its observers and the layout of the Notification
 * record. The dispatch tests let named observers write into one log, so a single comparison shows
 * who heard which action and when; an observer can also queue another or send again from inside
 * its handler. The record tests check that a new notification is zeroed, that the request and node
 * views share the same storage, and that text is cut to fit its field.
 */
#include "Notification.hpp"
#include "Subject.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Writes "name:value" into a shared log for every notification and may run
// an action on the first one it hears.
class LoggingObserver : public Observer
{
public:
    LoggingObserver(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    void onNotify(const Subject*, const Notification& notification) override
    {
        // The action is logged as its number, so 1 stands for PlayerOneIn, 4 for PlayerOneOut and
        // 6 for SpawningOff. The game payload is read without a look at the type, so these
        // observers should be sent game events only.
        m_log.push_back(m_name + ":" + std::to_string(static_cast<int>(notification.payload.game.action)));
        if (onFirst)
        {
            // The action is taken out and the member emptied before it runs, because it may notify
            // the same subject and so come back into this handler. Were it still set, it would run
            // again and recurse without end. The explicit null is needed since a moved-from
            // function has no specified state.
            auto action = std::move(onFirst);
            onFirst = nullptr;
            action();
        }
    }

    std::function<void()> onFirst;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

Notification gameEvent(Notification::GameAction action)
{
    return Notification::game(action);
}

TEST(Subject, DispatchesInRegistrationOrder)
{
    std::vector<std::string> log;
    Subject subject;
    LoggingObserver a("a", log), b("b", log), c("c", log);
    subject.addObserver(&a);
    subject.addObserver(&b);
    subject.addObserver(&c);
    subject.notify(&subject, gameEvent(Notification::GameAction::PlayerOneIn));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "c:1"}));
}

TEST(Subject, ObserverQueuedDuringDispatchHearsOnlyLaterOnes)
{
    std::vector<std::string> log;
    Subject subject;
    LoggingObserver a("a", log), b("b", log), late("late", log);
    subject.addObserver(&a);
    subject.addObserver(&b);
    // The request is made while a handles the first event. That dispatch still ends after b, and
    // late joins behind the others for the second.
    a.onFirst = [&] { subject.queueObserver(&late); };

    subject.notify(&subject, gameEvent(Notification::GameAction::PlayerOneIn));
    subject.notify(&subject, gameEvent(Notification::GameAction::SpawningOff));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:6", "b:6", "late:6"}));
}

TEST(Subject, NestedSendRunsCompletelyBeforeTheOuterLoopGoesOn)
{
    std::vector<std::string> log;
    Subject subject;
    LoggingObserver a("a", log), b("b", log), c("c", log), late("late", log);
    subject.addObserver(&a);
    subject.addObserver(&b);
    subject.addObserver(&c);
    // b answers through the same subject and queues an observer meanwhile;
    // the nested dispatch admits it, yet the outer loop still ends after c.
    b.onFirst = [&] {
        subject.queueObserver(&late);
        subject.notify(&subject, gameEvent(Notification::GameAction::PlayerOneOut));
    };

    subject.notify(&subject, gameEvent(Notification::GameAction::PlayerOneIn));
    // The nested event 4 reaches all three observers before c gets event 1, so c hears the two in
    // reverse order. The queued observer hears neither and first appears in the next send.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:4", "b:4", "c:4", "c:1"}));

    log.clear();
    subject.notify(&subject, gameEvent(Notification::GameAction::SpawningOff));
    EXPECT_EQ(log, (std::vector<std::string>{"a:6", "b:6", "c:6", "late:6"}));
}

// The sender is an argument of its own and need not be the subject that dispatches: here one
// subject announces on behalf of another.
TEST(Subject, SenderIsPassedThroughUnchanged)
{
    struct SenderCheck : Observer
    {
        const Subject* seen = nullptr;
        void onNotify(const Subject* sender, const Notification&) override { seen = sender; }
    } check;
    Subject subject, other;
    subject.addObserver(&check);
    subject.notify(&other, Notification::node(Notification::NodeAction::Added));
    EXPECT_EQ(check.seen, &other);
}

TEST(Notification, StartsZeroed)
{
    const Notification n = Notification::node(Notification::NodeAction::Died);
    EXPECT_EQ(n.type, Notification::Type::Node);
    EXPECT_EQ(n.payload.node.category, 0u);
    EXPECT_EQ(n.payload.node.otherCategory, 0u);
    EXPECT_EQ(n.payload.node.detail, 0);
    EXPECT_EQ(n.payload.node.position, sf::Vector2f());
    EXPECT_EQ(n.payload.node.text[0], '\0');
    EXPECT_EQ(n.itemType, 0);
    const Notification plain;
    EXPECT_EQ(plain.type, Notification::Type::None);
    EXPECT_EQ(plain.payload.player.value, 0);
}

TEST(Notification, RequestOverlaysTheNodeRecord)
{
    Notification n = Notification::request(0x800000u);
    n.payload.request.soundId = 22;
    EXPECT_TRUE(n.isNode(Notification::NodeAction::Request));
    // The value given to request() is read back through the node view, which works only while
    // category sits at the same place in both records. The offset check below asks the same of
    // text.
    EXPECT_EQ(n.payload.node.category, 0x800000u);
    EXPECT_EQ(offsetof(Notification::NodeEvent, text), offsetof(Notification::RequestEvent, text));
}

TEST(Notification, TextIsCutToTheFieldAndTerminated)
{
    struct Case
    {
        std::size_t length;
        std::size_t kept;
    };
    // The last byte is kept for the terminator, so 127 characters fit whole and 128 lose one.
    const Case cases[] = {{0, 0}, {12, 12}, {127, 127}, {128, 127}, {500, 127}};
    for (const Case& c : cases)
    {
        Notification n = Notification::request(0x400000u);
        // A new record is zeroed, which would hide a missing terminator. Filling the field with z
        // first means that the zero has to come from setText.
        std::memset(n.payload.request.text, 'z', sizeof n.payload.request.text);
        n.payload.request.setText(std::string(c.length, 'x'));
        EXPECT_EQ(std::strlen(n.payload.request.text), c.kept) << c.length;
        EXPECT_EQ(n.payload.request.text[127], '\0');

        Notification copy = n; // a relay copies the whole record
        EXPECT_EQ(std::string(copy.payload.node.text), std::string(c.kept, 'x'));
    }
}
} // namespace
