#ifndef QUARROWIND_OBSERVER_HPP
#define QUARROWIND_OBSERVER_HPP

class Subject;
struct Notification;

// Receives what the subjects it was registered with report. It holds no link
// to them; the sender tells it who the report is about.
class Observer
{
public:
    virtual ~Observer() = default;
    // The sender is the subject the report is about, which may be another than
    // the one dispatching it (a node relays what its body reports).
    virtual void onNotify(const Subject* sender, const Notification& notification) = 0;
};

#endif
