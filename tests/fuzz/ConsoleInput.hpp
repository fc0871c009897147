#ifndef QUARROWIND_CONSOLEINPUT_HPP
#define QUARROWIND_CONSOLEINPUT_HPP

// A console as the game has it, built-in and settings commands, with the
// window replaced by plain values. The two commands that write files at a
// path the line names are taken out: they read nothing, and a fuzzer must
// not write about the disk. The volumes must stay within 0 to 100 whatever
// the lines say (the music stops the program on anything else).

#include "Console.hpp"
#include "Settings.hpp"
#include "SettingsCommands.hpp"
#include "SettingsValues.hpp"

#include <SFML/Graphics/Font.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fuzz
{
struct ConsoleInput : SettingsValues
{
    sf::Font font; // never drawn, so never loaded
    std::unique_ptr<Console> console;

    ConsoleInput()
    {
        console = std::make_unique<Console>(font);
        SettingsHost host = valueHost();
        host.setMusicVolume = [this](float volume) {
            checkVolume("music", volume);
            music = volume;
        };
        host.recreateWindow = [] {};
        host.applyVsync = [](bool) {};
        host.closeWindow = [] {};
        host.saveScreenshot = [] { return std::string("saved"); };
        registerSettingsCommands(*console, host);
        console->removeItem("export_config");
        console->removeItem("create_cmd_list");
        resetSettings();
    }

    ~ConsoleInput() { checkVolume("sound-effect", sfxVolume); }

    static void checkVolume(const char* which, float volume)
    {
        if (!(volume >= 0.f && volume <= 100.f))
        {
            std::fprintf(stderr, "fuzz: %s volume %f\n", which, static_cast<double>(volume));
            std::abort();
        }
    }
};
} // namespace fuzz

#endif
