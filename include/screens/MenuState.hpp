#ifndef QUARROWIND_MENUSTATE_HPP
#define QUARROWIND_MENUSTATE_HPP

#include "AnimatedSprite.hpp"
#include "CastleGenerator.hpp"
#include "DataFolder.hpp"
#include "MessageBoxChoice.hpp"
#include "State.hpp"
#include "Ticker.hpp"
#include "UIContainer.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sf
{
class Font;
}

// The hub between runs: the main page with its five buttons and the help
// page, the menu music and the high-score ticker. "Start game" loads the
// castle on disk and enters it; "Generate new map" makes a new castle and
// ends the program, since the room list is read only at start-up.
class MenuState : public State
{
public:
    static inline const std::string CastleFolder = DataFolder::path("maps/current/");
    static inline const std::string MusicFile = DataFolder::path("sound/music/main_menu.ogg");
    static inline const std::string MainBackgroundFile = DataFolder::path("textures/ui/background_main_menu.jpg");
    static inline const std::string HelpBackgroundFile = DataFolder::path("textures/ui/background_help_menu.jpg");
    static inline const std::string ButtonFile = DataFolder::path("textures/ui/button.png");
    static inline const std::string OkButtonFile = DataFolder::path("textures/ui/button_ok.png");
    static constexpr const char* VersionText = "Quarrowind v1.1a";

    enum class Page
    {
        Main,
        Help,
    };

    // How the menu asks a question; the game's message box unless a test
    // answers in its place.
    using Ask = std::function<MessageBoxAnswer(const std::string& title, const std::string& text,
                                               MessageBoxButtons buttons, bool english)>;

    MenuState(StateStack& stack, Context context);

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

    // The button handlers.
    // "Start game": loads the castle behind the loading screen and replaces
    // the menu by its start room; without a castle, or when it does not
    // load, the menu stays and says so.
    void startGame();
    // "Generate new map": asks, makes a castle in place of the current one and
    // ends the program; a failed generation keeps the old castle and the menu.
    void generateNewMap();
    void showPage(Page page) { m_page = page; }
    // Runs the console's "quit", which closes the window and so ends the loop.
    void quit();

    // Set before the menu asks anything; empty restores the message box.
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    Page getPage() const { return m_page; }
    const Ticker& getTicker() const { return m_ticker; }
    // The generator "Generate new map" runs, with what it made last.
    const CastleGenerator& getGenerator() const { return m_generator; }

    // The ticker's texts for a high-score list, the heading first.
    static std::vector<std::string> tickerTexts(const std::vector<std::int32_t>& scores, bool english);

private:
    void buildMainPage();
    void buildHelpPage();
    void fillTicker();
    MessageBoxAnswer ask(const std::string& title, const std::string& text, MessageBoxButtons buttons) const;
    // Drains the window's messages while the generator works.
    void drainWindow();

    const sf::Font& m_font;
    bool m_english;
    Page m_page;
    ui::Container m_mainPage;
    ui::Container m_helpPage;
    AnimatedSprite m_mainBackground;
    AnimatedSprite m_helpBackground;
    Ticker m_ticker;
    CastleGenerator m_generator;
    // A close request seen while the generator worked.
    bool m_closeRequested = false;
    Ask m_ask;
};

#endif
