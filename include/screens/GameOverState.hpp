#ifndef QUARROWIND_GAMEOVERSTATE_HPP
#define QUARROWIND_GAMEOVERSTATE_HPP

#include "AnimatedSprite.hpp"
#include "DataFolder.hpp"
#include "GameOverStatistics.hpp"
#include "MessageBoxChoice.hpp"
#include "State.hpp"
#include "UIContainer.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

class TextureResource;

// The end of a run, pushed over the room in which it ended: the ending's
// tune at once, Continue accepted after 7 seconds, the statistics with their
// verification number and the two buttons drawn from 10 seconds on. Events
// stop here; the room below keeps updating.
class GameOverState : public State
{
public:
    static inline const std::string FontFile = DataFolder::path("fonts/VeraMono.ttf");
    static inline const std::string ButtonTexture = DataFolder::path("textures/ui/button_ok.png");
    static inline const std::string ScreenshotFolder = DataFolder::path("screenshots/");
    static constexpr float ContinueSeconds = 7.f;
    static constexpr float StatisticsSeconds = 10.f;

    // How the screen tells the player something; the game's message box
    // unless a test answers in its place.
    using Ask = std::function<MessageBoxAnswer(const std::string& title, const std::string& text,
                                               MessageBoxButtons buttons, bool english)>;

    GameOverState(StateStack& stack, Context context);

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

    // Set before the screen asks anything; empty restores the message box.
    void setAsk(Ask ask) { m_ask = std::move(ask); }

    // Where the statistics picture of this screen is saved.
    std::string getScreenshotPath() const;

    // The run's verification number, in the statistics and the picture's name.
    const std::string& getVerificationId() const { return m_verificationId; }
    const sf::Text& getTitle() const { return m_titles.front(); }
    const std::array<sf::Text, GameOverStatistics::RowCount>& getRowValues() const { return m_rowValues; }
    const sf::Text& getDateText() const { return m_dateText; }
    // True from 10 seconds on: the statistics and the buttons are drawn.
    bool isShowingStatistics() const { return m_showStats; }
    // True from 7 seconds on: Continue is accepted.
    bool canContinue() const { return m_canContinue; }
    // The statistics picture was written to getScreenshotPath.
    bool isScreenshotSaved() const { return m_screenshotSaved; }
    // The ending's figure fades out while the screen stands.
    std::uint8_t getFigureAlpha() const { return m_figureAlpha; }
    const AnimatedSprite& getFigure() const { return m_figure; }

private:
    struct TimedEvent
    {
        float delay;
        std::function<void()> action;
        bool done;
    };

    void buildTexts(const GameOverStatistics& run, bool english, float rowsTop);
    void buildTitle(const std::string& title, bool escaped);
    void buildFigure(bool escaped);
    void buildFooter(const GameOverStatistics::Rows& rows, bool english);
    void buildButtons(bool english);
    sf::Text makeText(const std::string& text, unsigned size) const;

    void enableContinue();
    void showStatistics();
    void continueToMenu();
    void tellScoreNotSaved() const;
    void saveStatsScreenshot();
    // Copies the frame just drawn, so the picture holds the statistics and
    // not whatever the window showed when the button was pressed.
    void captureStatistics();

    AnimatedSprite m_figure;
    AnimatedSprite m_background;
    std::vector<sf::Text> m_titles;
    std::array<sf::Text, GameOverStatistics::RowCount> m_rowLabels;
    std::array<sf::Text, GameOverStatistics::RowCount> m_rowValues;
    sf::Text m_screenshotText;
    sf::Text m_dateText;
    sf::Text m_idText;
    sf::Text m_idLabel;
    std::string m_verificationId;
    const sf::Font* m_font;
    TextureResource* m_textures;
    std::shared_ptr<ui::Container> m_container;
    std::uint8_t m_figureAlpha;
    float m_fadeTime;
    std::list<TimedEvent> m_events;
    bool m_showStats;
    bool m_canContinue;
    bool m_screenshotSaved;

    sf::RectangleShape m_backdrop;
    bool m_escaped;
    bool m_screenshotRequested;
    // The player was told that the score could not be saved.
    bool m_toldScoreNotSaved = false;
    Ask m_ask;
};

#endif
