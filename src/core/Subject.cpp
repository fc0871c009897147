#include "Subject.hpp"

#include "Assert.hpp"

void Subject::notify(const Subject* sender, Notification notification)
{
    // By position and with the count taken now: a nested dispatch may append
    // queued observers, which moves the storage but not the positions.
    const std::size_t count = m_observers.size();
    for (std::size_t i = 0; i < count; ++i)
        m_observers[i]->onNotify(sender, notification);

    if (!m_queued.empty())
    {
        std::vector<Observer*> queued;
        queued.swap(m_queued);
        m_observers.insert(m_observers.end(), queued.begin(), queued.end());
    }
}

void Subject::addObserver(Observer* observer)
{
    GAME_ASSERT(observer);
    m_observers.push_back(observer);
}

void Subject::queueObserver(Observer* observer)
{
    GAME_ASSERT(observer);
    m_queued.push_back(observer);
}
