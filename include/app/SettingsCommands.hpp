#ifndef QUARROWIND_SETTINGSCOMMANDS_HPP
#define QUARROWIND_SETTINGSCOMMANDS_HPP

#include <SFML/Window/VideoMode.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Console;

// What the settings commands change. Game fills it with its own members and
// window; tests fill it with plain values, so the commands run without a
// window.
struct SettingsHost
{
    std::uint32_t* windowStyle = nullptr;
    sf::VideoMode* videoMode = nullptr;
    bool* vsync = nullptr;
    bool* english = nullptr;
    bool* showFps = nullptr;
    const std::vector<sf::VideoMode>* fullscreenModes = nullptr;

    std::function<float()> musicVolume;
    std::function<void(float)> setMusicVolume;
    std::function<void()> recreateWindow; // after style or mode changed
    std::function<void(bool)> applyVsync;
    std::function<void()> closeWindow;
    std::function<std::string()> saveScreenshot; // the command's reply
};

// The eleven settings commands, registered in their fixed order.
void registerSettingsCommands(Console& console, const SettingsHost& host);

#endif
