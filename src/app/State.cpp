#include "State.hpp"

#include "DataFolder.hpp"
#include "FontResource.hpp"
#include "Game.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <chrono>

namespace
{
const std::string loadingEnemyFile = DataFolder::path("textures/characters/enemy_1.vqa");
const std::string loadingPlayerFile = DataFolder::path("textures/characters/playerOneRun.vqa");

void centreOnFrame(AnimatedSprite& sprite)
{
    const sf::Vector2u frame = sprite.getFrameSize();
    sprite.setOrigin(static_cast<float>(frame.x / 2), static_cast<float>(frame.y / 2));
}
} // namespace

State::LoadingScreenGuard::LoadingScreenGuard(State& state, bool showAnimations, bool enteringCastle) : m_state(state)
{
    m_state.startLoadingScreen(showAnimations, enteringCastle);
}

State::LoadingScreenGuard::~LoadingScreenGuard()
{
    m_state.stopLoadingScreen();
}

State::State(StateStack& stack, Context context)
    : m_stack(&stack)
    , m_context(context)
    , m_loadingText("Loading ...", m_loadingFont, 30)
    , m_loading(false)
    , m_loadingThread(&State::runLoadingScreen, this)
{
}

State::~State()
{
    // A running thread would keep the window and block sf::Thread's
    // destructor for ever; the game's updates are the owner's business here.
    endLoadingThread();
}

StateStack& State::getStack() const
{
    return *m_stack;
}

const State::Context& State::getContext() const
{
    return m_context;
}

void State::prepareLoadingScreen()
{
    if (m_loadingEnemy)
        return;
    TextureResource& textures = m_context.game->getTextures();
    const AnimatedSprite::FileContents enemy = AnimatedSprite::readFile(loadingEnemyFile);
    const AnimatedSprite::FileContents player = AnimatedSprite::readFile(loadingPlayerFile);
    // The thread draws them at once, while the room's own pictures may still
    // be decoding.
    for (const AnimatedSprite::FileContents* contents : {&enemy, &player})
        for (const std::string* picture : {&contents->texture, &contents->normalMap})
            if (!picture->empty())
                textures.getFilled(*picture);
    m_loadingEnemy.reset(new AnimatedSprite(enemy, textures));
    m_loadingPlayer.reset(new AnimatedSprite(player, textures));
    if (!m_loadingFont.loadFromFile(FontResource::MonoFontFile))
    {
        const std::vector<unsigned char>& data = FontResource::defaultFontData();
        m_loadingFont.loadFromMemory(data.data(), data.size());
    }
    m_loadingText.setFont(m_loadingFont);
}

void State::startLoadingScreen(bool showAnimations, bool enteringCastle)
{
    GAME_ASSERT(!m_loading.load());
    GAME_ASSERT(m_context.game && m_context.window);
    Game& game = *m_context.game;
    sf::RenderWindow& window = *m_context.window;

    game.pauseUpdates();
    game.setMouseCursorVisible(false);
    prepareLoadingScreen();

    const float scale = showAnimations ? 2.f : 0.f;
    const sf::Vector2f centre = window.getView().getCenter();

    AnimatedSprite& enemy = *m_loadingEnemy;
    enemy.setLoop(true);
    enemy.play();
    enemy.setScale(scale, scale);
    enemy.setPosition(centre);
    centreOnFrame(enemy);
    enemy.setFrameRate(10.f);

    AnimatedSprite& player = *m_loadingPlayer;
    player.setLoop(true);
    player.play();
    player.setScale(-scale, scale);
    player.setPosition(centre);
    centreOnFrame(player);
    player.move(-100.f, 0.f);
    player.setFrameCount(5);
    player.setFrameRate(24.f);

    const bool english = game.isEnglish();
    const char* text = enteringCastle
                           ? (english ? "Entering the castle ..." : "Entrando en el castillo ...")
                           : (english ? "Generating a new game map ..." : "Generando un nuevo mapa de juego ...");
    m_loadingText.setString(Util::String::fromWindows1252(text));
    // Also lays out the glyphs here, on the main thread.
    Util::Position::centreOrigin(m_loadingText);
    m_loadingText.setPosition(enemy.getPosition() + sf::Vector2f(0.f, 80.f));
    m_loadingText.setFillColor(showAnimations ? sf::Color::White : sf::Color::Black);

    window.setActive(false);
    m_loading.exchange(true);
    m_loadingThread.launch();
}

void State::stopLoadingScreen()
{
    if (endLoadingThread() && m_context.game)
        m_context.game->resumeUpdates();
}

bool State::endLoadingThread()
{
    {
        // Under the lock, so the thread cannot miss the wake-up between its
        // look at the flag and its wait.
        std::lock_guard<std::mutex> lock(m_loadingMutex);
        if (!m_loading.exchange(false))
            return false;
    }
    m_loadingWake.notify_all();
    m_loadingThread.wait();
    return true;
}

void State::runLoadingScreen()
{
    sf::RenderWindow& window = *m_context.window;
    // Real time: this paces the drawing as the window's frame limit would.
    using Clock = std::chrono::steady_clock;
    const Clock::duration frame = std::chrono::microseconds(1000000 / Game::FrameRateLimit);
    // The game's last frame stays up for a frame first: work done within
    // it never shows this screen, and its end never waits for a frame of it
    // in the window's frame limit.
    Clock::time_point shown = Clock::now();
    bool drawn = false;
    for (;;)
    {
        {
            // A stop during the wait leaves the frame unshown, as the game
            // draws next.
            std::unique_lock<std::mutex> lock(m_loadingMutex);
            if (m_loadingWake.wait_until(lock, shown + frame, [this] { return !m_loading.load(); }))
                break;
        }
        const float dt = m_loadingClock.restart().asSeconds();
        m_loadingEnemy->update(dt);
        m_loadingPlayer->update(dt);
        window.clear(sf::Color(0, 0, 0, 255));
        window.draw(*m_loadingEnemy);
        window.draw(*m_loadingPlayer);
        window.draw(m_loadingText);
        window.display();
        drawn = true;
        shown = Clock::now();
    }
    if (drawn)
        window.setActive(false);
}
