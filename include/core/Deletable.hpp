#ifndef QUARROWIND_DELETABLE_HPP
#define QUARROWIND_DELETABLE_HPP

// A flag that its owner sweeps: the object is destroyed at the owner's next
// pass, never in the middle of one.
class Deletable
{
public:
    // Asks the owner to destroy the object at its next sweep.
    void markDeleted() { m_deleted = true; }
    bool isDeleted() const { return m_deleted; }

protected:
    ~Deletable() = default;

private:
    bool m_deleted = false;
};

#endif
