#ifndef QUARROWIND_SUBJECT_HPP
#define QUARROWIND_SUBJECT_HPP

#include "Notification.hpp"
#include "Observer.hpp"

#include <vector>

// Dispatches notifications to the observers registered with it. The lists
// only grow: a subject never owns, removes or tells its observers anything
// else, so every observer must outlive every subject that holds it.
class Subject
{
public:
    virtual ~Subject() = default;

    // Calls every observer registered now, first registered first; observers
    // may send from inside (nested dispatches run to completion). Then the
    // observers queued meanwhile join the list.
    void notify(const Subject* sender, Notification notification);

    // Not owned; it hears every later notification. During a dispatch use
    // queueObserver.
    void addObserver(Observer* observer);
    // For an observer registering another one during a dispatch: it joins
    // when that dispatch ends and hears nothing from it.
    void queueObserver(Observer* observer);

    std::size_t getObserverCount() const { return m_observers.size(); }

private:
    std::vector<Observer*> m_observers;
    std::vector<Observer*> m_queued;
};

#endif
