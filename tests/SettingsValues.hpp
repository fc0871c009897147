#ifndef QUARROWIND_SETTINGSVALUES_HPP
#define QUARROWIND_SETTINGSVALUES_HPP

// The game's window and sound settings as plain values, for a settings host
// without a window. The caller adds what the window would do.

#include "SettingsCommands.hpp"

#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/WindowStyle.hpp>

#include <cstdint>
#include <vector>

struct SettingsValues
{
    std::uint32_t style = sf::Style::Close;
    sf::VideoMode mode{1024, 576, 32};
    bool vsync = true;
    bool english = true;
    bool showFps = false;
    std::vector<sf::VideoMode> modes{{1920, 1080, 32}, {1280, 720, 32}, {1024, 576, 32}};
    float music = 100.f;

    // Points at these values; the window hooks are left empty.
    SettingsHost valueHost()
    {
        SettingsHost host;
        host.windowStyle = &style;
        host.videoMode = &mode;
        host.vsync = &vsync;
        host.english = &english;
        host.showFps = &showFps;
        host.fullscreenModes = &modes;
        host.musicVolume = [this] { return music; };
        return host;
    }
};

#endif
