// Game's side of the settings commands: its window and members.

#include "DataFolder.hpp"
#include "Game.hpp"

#include "SettingsCommands.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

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
