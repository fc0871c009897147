#ifndef QUARROWIND_AUDIOCONTROLLER_HPP
#define QUARROWIND_AUDIOCONTROLLER_HPP

#include "Observer.hpp"
#include "SoundPlayer.hpp"

#include <SFML/System/NonCopyable.hpp>

#include <set>

struct Notification;

// What a notification asks of the sound player.
struct SoundCue
{
    enum Action
    {
        None,
        PlayAt,     // at the notification's position
        AtListener, // full volume wherever the action is
        Loop,       // at the position, following the sending node
        StopOwner,  // the sending node's loops end
    };

    Action action = None;
    SoundId id = 0;
    sf::Vector2f position;
};

// Turns what the room's nodes report into sound effects.
class AudioController : public Observer, private sf::NonCopyable
{
public:
    AudioController();

    void onNotify(const Subject* sender, const Notification& notification) override;
    // Once per step.
    void update();
    SoundPlayer& getPlayer() { return m_player; }

    // The sound a notification stands for (no audio device needed).
    static SoundCue cueFor(const Notification& notification);

private:
    // An effect asked for again in the step it started in is not started a
    // second time: copies that start together only add up to a louder,
    // clipped sound (every block of a room lands in its first step).
    bool startsThisStep(SoundId id);

    SoundPlayer m_player;
    std::set<SoundId> m_startedThisStep;
};

#endif
