#ifndef QUARROWIND_OPTIONSPAGES_HPP
#define QUARROWIND_OPTIONSPAGES_HPP

#include "UIButton.hpp"
#include "UICheckBox.hpp"
#include "UIComboBox.hpp"
#include "UIContainer.hpp"
#include "UIInputSelect.hpp"
#include "UISlider.hpp"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sf
{
class Font;
class Texture;
}

// The three pages of the options screen: controls, audio and video. They
// change no setting themselves; every change goes out as a console line, so
// the console records it in the settings script.
class OptionsPages : public sf::Drawable
{
public:
    static constexpr int ControlsPage = 0;
    static constexpr int AudioPage = 1;
    static constexpr int VideoPage = 2;
    static constexpr std::size_t SelectorCount = 8;

    // The settings the pages start from.
    struct Start
    {
        std::array<std::int32_t, SelectorCount> keys{};
        bool english = true;
        float musicVolume = 100.f;
        float sfxVolume = 100.f;
        bool fullscreen = false;
        bool vsync = true;
        std::vector<sf::VideoMode> fullscreenModes;
        sf::VideoMode videoMode;
    };

    struct Actions
    {
        std::function<void(const std::string&)> send; // one console line
        std::function<void(float)> previewMusic;
        std::function<void()> leave;
    };

    using TextureLookup = std::function<const sf::Texture&(const std::string&)>;

    OptionsPages(const sf::Font& font, const TextureLookup& textures, const Start& start, Actions actions);

    // To the page shown; the mouse in view coordinates.
    void handleEvent(const sf::Event& event, sf::Vector2f mouse);
    void update(float dt);
    // ControlsPage, AudioPage or VideoPage.
    int getCurrentPage() const { return m_currentPage; }

    ui::InputSelect& getSelector(std::size_t order) { return *m_selectors.at(order); }
    ui::CheckBox& getLanguageBox() { return *m_language; }
    ui::Slider& getMusicSlider() { return *m_music; }
    ui::Slider& getSfxSlider() { return *m_sfx; }
    ui::CheckBox& getFullscreenBox() { return *m_fullscreen; }
    ui::CheckBox& getVsyncBox() { return *m_vsync; }
    ui::ComboBox& getResolutionBox() { return *m_resolution; }
    // The plain texts: the controls page's labels and key notes (0 to 9),
    // the video page's resolution label (10).
    const sf::Text& getText(std::size_t index) const { return m_texts.at(index); }

    // The console lines the widgets' values become; an empty key name (a
    // control without a key) gives no line.
    static std::string keyLine(const ui::InputSelect& selector);
    static std::string volumeLine(const std::string& command, const ui::Slider& slider);
    static std::string languageLine(bool english);
    // With no full-screen mode listed the window mode and size stay as they are.
    static std::vector<std::string> videoLines(bool vsync, bool fullscreen, const ui::ComboBox& resolution);
    // One row per mode; the current mode is chosen when listed, else the last.
    static void listModes(ui::ComboBox& box, const std::vector<sf::VideoMode>& modes, const sf::VideoMode& current);

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    std::shared_ptr<ui::Button> addButton(ui::Container& page, const char* english, const char* spanish, float x,
                                          std::function<void()> callback);
    void buildControls(const Start& start);
    void buildAudio(const Start& start);
    void buildVideo(const Start& start);
    void apply();
    std::string text(const char* english, const char* spanish) const { return m_english ? english : spanish; }

    const sf::Font& m_font;
    TextureLookup m_textureLookup;
    Actions m_actions;
    bool m_english;
    int m_currentPage;
    std::array<ui::Container, 3> m_pages;
    std::array<sf::Text, 11> m_texts;
    std::array<std::shared_ptr<ui::InputSelect>, SelectorCount> m_selectors;
    std::shared_ptr<ui::CheckBox> m_language;
    std::shared_ptr<ui::Slider> m_music;
    std::shared_ptr<ui::Slider> m_sfx;
    std::shared_ptr<ui::CheckBox> m_fullscreen;
    std::shared_ptr<ui::CheckBox> m_vsync;
    std::shared_ptr<ui::ComboBox> m_resolution;
};

#endif
