// Game's side of the settings commands: its window and members.

#include "DataFolder.hpp"
#include "DisplayCheck.hpp"
#include "Game.hpp"

#include "SettingsCommands.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <ctime>

void Game::registerConsoleCommands()
{
    SettingsHost host;
    host.windowStyle = &m_windowStyle;
    host.videoMode = &m_videoMode;
    host.vsync = &m_vsync;
    host.english = &m_english;
    host.showFps = &m_showFps;
    host.fullscreenModes = &m_fullscreenModes;
    host.musicVolume = [this]() { return m_music.getVolume(); };
    host.setMusicVolume = [this](float volume) { m_music.setVolume(volume); };
    host.recreateWindow = [this]() { recreateWindow(); };
    host.applyVsync = [this](bool on) { m_window.setVerticalSyncEnabled(on); };
    host.closeWindow = [this]() { m_window.close(); };
    host.saveScreenshot = [this]() { return takeScreenshot(); };
    registerSettingsCommands(m_console, host);
}

void Game::recreateWindow()
{
    m_window.create(m_videoMode, windowTitle, m_windowStyle, sf::ContextSettings());
    applyWindowSettings();
    m_window.setView(m_stateStack.updateView());
}

void Game::applyWindowSettings()
{
    m_window.setVerticalSyncEnabled(m_vsync);
    // Without vertical sync (off, or not offered) only this caps drawing.
    m_window.setFramerateLimit(FrameRateLimit);
    // Held keys repeat as the system repeats them (sliders, the console's
    // BackSpace); what acts once per press skips the repeats itself.
    m_window.setKeyRepeatEnabled(true);
    m_window.setMouseCursorVisible(m_cursorVisible);
    if (m_icon.getSize().x != 0 && m_icon.getSize().y != 0)
        m_window.setIcon(m_icon.getSize().x, m_icon.getSize().y, m_icon.getPixelsPtr());
    if (m_windowStyle != sf::Style::Fullscreen)
        centreWindow();
}

void Game::centreWindow()
{
    // SFML places a new window by the screen's width in both directions, so
    // on a wide screen its lower part lies below the screen.
    const sf::VideoMode desktopMode = sf::VideoMode::getDesktopMode();
    sf::Vector2u desktop(desktopMode.width, desktopMode.height);
    if (desktop.x == 0 || desktop.y == 0) // the display does not say (no RandR)
        desktop = DisplayCheck::screenSize();
    const sf::Vector2u size = m_window.getSize();
    // A window larger than the screen keeps its title bar in reach.
    const auto offset = [](unsigned screen, unsigned window) {
        return screen > window ? static_cast<int>((screen - window) / 2) : 0;
    };
    m_window.setPosition(sf::Vector2i(offset(desktop.x, size.x), offset(desktop.y, size.y)));
}

bool Game::saveWindowPicture(const sf::RenderWindow& window, const std::string& path)
{
    sf::Texture texture;
    if (!texture.create(window.getSize().x, window.getSize().y))
        return false;
    texture.update(window);
    return texture.copyToImage().saveToFile(path);
}

std::string Game::takeScreenshot()
{
    const std::string path =
        DataFolder::path("screenshots/") + std::to_string(static_cast<long long>(std::time(nullptr))) + ".png";
    return (saveWindowPicture(m_window, path) ? "saved " : "failed to save ") + path;
}
