#ifndef QUARROWIND_WORLDTESTSUPPORT_HPP
#define QUARROWIND_WORLDTESTSUPPORT_HPP

#include "GameProgress.hpp"
#include "Notification.hpp"
#include "Observer.hpp"
#include "SteadyClock.hpp"
#include "Subject.hpp"

#include <cstdint>
#include <vector>

namespace test
{
// Keeps every notification it hears, with its sender.
class Recorder : public Observer
{
public:
    struct Entry
    {
        const Subject* sender;
        Notification notification;
    };

    void onNotify(const Subject* sender, const Notification& notification) override
    {
        entries.push_back({sender, notification});
    }

    std::vector<Notification::NodeAction> nodeActions() const
    {
        std::vector<Notification::NodeAction> actions;
        for (const Entry& entry : entries)
            if (entry.notification.type == Notification::Type::Node)
                actions.push_back(entry.notification.payload.node.action);
        return actions;
    }

    std::vector<Notification::PlayerAction> playerActions() const
    {
        std::vector<Notification::PlayerAction> actions;
        for (const Entry& entry : entries)
            if (entry.notification.type == Notification::Type::Player)
                actions.push_back(entry.notification.payload.player.action);
        return actions;
    }

    std::size_t count(Notification::NodeAction action) const
    {
        std::size_t n = 0;
        for (const Entry& entry : entries)
            n += entry.notification.isNode(action) ? 1 : 0;
        return n;
    }

    std::size_t count(Notification::PlayerAction action) const
    {
        std::size_t n = 0;
        for (const Entry& entry : entries)
            n += entry.notification.isPlayer(action) ? 1 : 0;
        return n;
    }

    const Notification* find(Notification::NodeAction action) const
    {
        for (const Entry& entry : entries)
            if (entry.notification.isNode(action))
                return &entry.notification;
        return nullptr;
    }

    const Notification* find(Notification::PlayerAction action) const
    {
        for (const Entry& entry : entries)
            if (entry.notification.isPlayer(action))
                return &entry.notification;
        return nullptr;
    }

    std::vector<Entry> entries;
};

// Replaces the steady clock with a hand-driven one for its lifetime.
class FakeClock
{
public:
    FakeClock()
    {
        SteadyClock::setSource([this] { return m_now; });
    }
    ~FakeClock()
    {
        SteadyClock::setSource(nullptr);
    }
    void advanceMilliseconds(double ms)
    {
        m_now += static_cast<std::int64_t>(ms * 1e6);
    }

private:
    std::int64_t m_now = 1000000000;
};
} // namespace test

#endif
