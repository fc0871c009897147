#include "HeldKeys.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
sf::Event keyEvent(sf::Event::EventType type, sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = type;
    event.key = {key, false, false, false, false};
    return event;
}

sf::Event press(sf::Keyboard::Key key)
{
    return keyEvent(sf::Event::KeyPressed, key);
}

sf::Event release(sf::Keyboard::Key key)
{
    return keyEvent(sf::Event::KeyReleased, key);
}

sf::Event focusLost()
{
    sf::Event event;
    event.type = sf::Event::LostFocus;
    return event;
}

TEST(HeldKeys, RepeatsAreThePressesOfAKeyStillHeld)
{
    using K = sf::Keyboard;
    struct Case
    {
        const char* what;
        std::vector<sf::Event> events;
        std::vector<bool> repeats;
    };
    const Case cases[] = {
        {"held", {press(K::P), press(K::P), press(K::P)}, {false, true, true}},
        {"pressed again", {press(K::P), release(K::P), press(K::P)}, {false, false, false}},
        {"two keys", {press(K::P), press(K::L), press(K::P), press(K::L)}, {false, false, true, true}},
        {"the other let go",
         {press(K::P), press(K::L), release(K::L), press(K::P), press(K::L)},
         {false, false, false, true, false}},
        // The release of a key let go in another window never comes.
        {"focus lost", {press(K::P), focusLost(), press(K::P)}, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        HeldKeys keys;
        std::vector<bool> repeats;
        for (const sf::Event& event : c.events)
            repeats.push_back(keys.follow(event));
        EXPECT_EQ(repeats, c.repeats) << c.what;
    }
}
// The system's release between two repeats can reach the game before the
// repeat it belongs to; the keyboard still holds the key, so the hold goes on.
TEST(HeldKeys, AReleaseOfAKeyStillDownKeepsItHeld)
{
    using K = sf::Keyboard;
    HeldKeys keys;
    EXPECT_FALSE(keys.follow(press(K::P)));
    EXPECT_FALSE(keys.follow(release(K::P), true));
    EXPECT_TRUE(keys.follow(press(K::P))) << "the repeat after it";
    EXPECT_FALSE(keys.follow(release(K::P), false));
    EXPECT_FALSE(keys.follow(press(K::P))) << "a new press once really let go";
}
} // namespace
