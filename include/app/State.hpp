#ifndef QUARROWIND_STATE_HPP
#define QUARROWIND_STATE_HPP

#include "AnimatedSprite.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/System/Thread.hpp>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace sf
{
class Event;
class RenderWindow;
}

class Game;
class StateStack;
struct GameData;

// One screen of the program. A false result from handleEvent or update keeps
// the event or the update from the states below.
class State
{
public:
    using Ptr = std::unique_ptr<State>;

    // What every state reaches the program through; each state keeps the copy
    // it was built with.
    struct Context
    {
        sf::RenderWindow* window = nullptr;
        Game* game = nullptr;
        sf::View view;
        GameData* data = nullptr;
    };

    // Starts the loading screen on construction and stops it on
    // destruction, so work that throws cannot leave the thread running.
    class LoadingScreenGuard
    {
    public:
        LoadingScreenGuard(State& state, bool showAnimations, bool enteringCastle);
        ~LoadingScreenGuard();
        LoadingScreenGuard(const LoadingScreenGuard&) = delete;
        LoadingScreenGuard& operator=(const LoadingScreenGuard&) = delete;

    private:
        State& m_state;
    };

    State(StateStack& stack, Context context);
    virtual ~State();

    // Offered top of the stack first; false keeps the event from the states below.
    virtual bool handleEvent(const sf::Event& event) = 0;
    // One fixed step, top first; false keeps the step from the states below.
    virtual bool update(float dt) = 0;
    // Every frame, bottom of the stack first, into the context's window.
    virtual void draw() = 0;

    // While long work runs on the main thread, a second thread keeps the
    // window drawn. Every start must be followed by a stop before the main
    // loop draws again.
    void startLoadingScreen(bool showAnimations, bool enteringCastle);
    void stopLoadingScreen();
    // True from startLoadingScreen until stopLoadingScreen has ended the thread.
    bool isLoadingScreenRunning() const { return m_loading.load(); }

protected:
    StateStack& getStack() const;
    const Context& getContext() const;

private:
    void runLoadingScreen();
    void prepareLoadingScreen();
    // Clears the running flag, wakes the thread and waits for its end;
    // false when it was not running.
    bool endLoadingThread();

    StateStack* m_stack;
    Context m_context;

    // Made on the first start: a texture needs a graphics context, and most
    // screens never show the loading screen.
    std::unique_ptr<AnimatedSprite> m_loadingEnemy;
    std::unique_ptr<AnimatedSprite> m_loadingPlayer;
    // The thread's own font: the main thread may load glyphs into the cached
    // fonts while the thread draws.
    sf::Font m_loadingFont;
    sf::Text m_loadingText;
    std::atomic<bool> m_loading;
    // The thread waits for its next frame here rather than in the window's
    // frame limit, so a stop ends the wait at once.
    std::mutex m_loadingMutex;
    std::condition_variable m_loadingWake;
    sf::Thread m_loadingThread;
    // The loading screen's own time, on the real clock: it runs on its own
    // thread while the main thread builds, and the clock sources tests put
    // in (single-threaded, advanced by hand) would stand still under it.
    sf::Clock m_loadingClock;
};

#endif
