#ifndef QUARROWIND_STEPACCUMULATOR_HPP
#define QUARROWIND_STEPACCUMULATOR_HPP

// Frame time collected for the fixed 1/60 s logic steps of the main loop.
class StepAccumulator
{
public:
    static constexpr float Step = 1.f / 60.f;

    // The time of one frame, in seconds.
    void add(float dt) { m_accumulated += dt; }

    // Takes one step off when strictly more than a step is waiting.
    bool takeStep()
    {
        if (m_accumulated <= Step)
            return false;
        m_accumulated -= Step;
        return true;
    }

    // After a pause no catch-up steps follow for the time spent.
    void reset() { m_accumulated = 0.f; }

    // Time gathered that is not yet a step.
    float pending() const { return m_accumulated; }

private:
    float m_accumulated = 0.f;
};

#endif
