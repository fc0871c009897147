#include "SettingsCommands.hpp"

#include "CastleGrid.hpp"
#include "Console.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "InputMapping.hpp"
#include "Settings.hpp"
#include "SettingsParsing.hpp"

#include <SFML/Window/WindowStyle.hpp>

#include <algorithm>
#include <array>

namespace
{
using Arguments = std::vector<std::string>;

const std::array<const char*, PlayerSettings::ControlCount> controlNames = {
    "player_one_left",   "player_one_right", "player_one_jump", "player_one_drag",
    "player_one_pickup", "pause_menu",       "torch_switch",    "force_field_activate"};

const char* const boolUsage = "not enough parameters. options: true or false";
const char* const volumeUsage = "not enough parameters - acceptable range 0.0 - 100.0";
const char* const noFullscreenMode = "full screen unavailable: the display lists no full-screen mode";

std::string invalidBool(const std::string& word)
{
    return word + " invalid parameter. options: true or false";
}

constexpr std::uint32_t changedAll = Console::Changed | Console::ReplaceAll;

using Handler = std::string (*)(const SettingsHost& host, const Arguments& words, std::uint32_t& flags);

// A console command that hands its words and flags to the handler, with
// the host the handler changes.
Console::Command withHost(const SettingsHost& host, Handler handler)
{
    return [host, handler](Arguments words, std::uint32_t& flags) { return handler(host, words, flags); };
}

std::string quit(const SettingsHost& host, const Arguments&, std::uint32_t&)
{
    host.closeWindow();
    return "Quitting...";
}

std::string showFps(const SettingsHost& host, const Arguments&, std::uint32_t&)
{
    *host.showFps = !*host.showFps;
    return std::string();
}

std::string setKey(const SettingsHost&, const Arguments& words, std::uint32_t& flags)
{
    if (words.size() < 2)
        return "not enough parameters";
    flags |= Console::Changed;
    for (std::size_t control = 0; control < controlNames.size(); ++control)
    {
        if (words[1] != controlNames[control])
            continue;
        // A word that is no key name leaves the control without a key.
        const std::int32_t code = InputMapping::getKey(words[0]);
        gameData().players[0].keys[control] = code;
        return "bound " + words[1] + " to " + (code == -1 ? std::string("unknown") : words[0]);
    }
    flags &= ~static_cast<std::uint32_t>(Console::Changed);
    return "unrecognised key bind";
}

std::string setMusicVolume(const SettingsHost& host, const Arguments& words, std::uint32_t& flags)
{
    if (words.empty())
        return volumeUsage;
    float volume = host.musicVolume();
    if (SettingsParsing::parseVolume(words[0], volume))
        flags |= changedAll;
    host.setMusicVolume(volume);
    return "set music volume to " + SettingsParsing::sixDecimals(volume);
}

std::string setSfxVolume(const SettingsHost&, const Arguments& words, std::uint32_t& flags)
{
    if (words.empty())
        return volumeUsage;
    if (SettingsParsing::parseVolume(words[0], sfxVolume))
        flags |= changedAll;
    return "set sfx volume to " + SettingsParsing::sixDecimals(sfxVolume);
}

std::string setFullscreen(const SettingsHost& host, const Arguments& words, std::uint32_t& flags)
{
    if (words.empty())
        return boolUsage;
    std::uint32_t style;
    if (words[0] == "true")
        style = sf::Style::Fullscreen;
    else if (words[0] == "false")
        style = sf::Style::Close;
    else
        return invalidBool(words[0]);
    // With no mode listed SFML would pick the first of an empty list.
    if (style == sf::Style::Fullscreen && host.fullscreenModes->empty())
        return noFullscreenMode;
    if (style != *host.windowStyle)
    {
        flags |= changedAll;
        *host.windowStyle = style;
        host.recreateWindow();
    }
    return std::string();
}

std::string enableVsync(const SettingsHost& host, const Arguments& words, std::uint32_t& flags)
{
    if (words.empty())
        return boolUsage;
    if (words[0] != "true" && words[0] != "false")
        return invalidBool(words[0]);
    *host.vsync = words[0] == "true";
    host.applyVsync(*host.vsync);
    flags |= changedAll;
    return "vertical sync set to " + words[0];
}

std::string setResolution(const SettingsHost& host, const Arguments& words, std::uint32_t& flags)
{
    if (words.size() < 2)
        return "not enough parameters. options: <width> <height>";
    int width = 0;
    int height = 0;
    if (!SettingsParsing::parseInteger(words[0], width) || !SettingsParsing::parseInteger(words[1], height))
        return "Unable to establish dimensions. Are width and height values valid?";
    const sf::VideoMode mode(static_cast<unsigned>(width), static_cast<unsigned>(height), 32);
    const std::vector<sf::VideoMode>& modes = *host.fullscreenModes;
    const bool listed = width > 0 && height > 0 && std::find(modes.begin(), modes.end(), mode) != modes.end();
    if (!listed)
        return words[0] + " x " + words[1] + " not a valid video mode.";
    if (mode != *host.videoMode)
    {
        flags |= changedAll;
        *host.videoMode = mode;
        host.recreateWindow();
    }
    return "resolution set to " + words[0] + " x " + words[1];
}

// A target for the next room change; it sets no flag, so it is never a
// recorded setting.
std::string setRoom(const SettingsHost&, const Arguments& words, std::uint32_t&)
{
    if (words.size() < 2)
        return "ERROR: Not enough parameters. options: <x_room> <y_room>";
    int x = 0;
    int y = 0;
    if (!SettingsParsing::parseInteger(words[0], x) || !SettingsParsing::parseInteger(words[1], y) || x < 3 || x > 29
        || y < 3 || y > 25)
        return "ERROR: Unable to set room. Are x_room and y_room values valid ?";
    if (castleGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].typeCell != CellType::Room)
        return "ERROR: No room in " + words[0] + ":" + words[1];
    GameProgress::pendingRoom = sf::Vector2u(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return "Room set to " + words[0] + ":" + words[1];
}

std::string setEnglish(const SettingsHost& host, const Arguments& words, std::uint32_t& flags)
{
    if (words.empty())
        return boolUsage;
    if (words[0] != "true" && words[0] != "false")
        return invalidBool(words[0]);
    *host.english = words[0] == "true";
    englishLanguage = *host.english;
    flags |= changedAll;
    return std::string("laguage set to ") + (*host.english ? "english" : "espa\xF1ol");
}

std::string saveScreenshot(const SettingsHost& host, const Arguments&, std::uint32_t&)
{
    return host.saveScreenshot();
}
} // namespace

void registerSettingsCommands(Console& console, const SettingsHost& host)
{
    // What a run chooses for itself: a "set_room" line kept in the script
    // would send the first room exit of every later start to this room.
    const std::uint32_t roomFlags = Console::Config | Console::NeverKept;
    const struct
    {
        const char* name;
        const char* help;
        std::uint32_t flags;
        Handler handler;
    } commands[] = {
        {"quit", "quits the game", 0, quit},
        {"show_fps", "toggle fps display", Console::OncePerPress, showFps},
        {"set_key", "params <key> <control>", Console::Config, setKey},
        {"set_music_volume", "param <float> volume in range 0.0 - 100.0", Console::Config, setMusicVolume},
        {"set_sfx_volume", "param <float> volume in range 0.0 - 100.0", Console::Config, setSfxVolume},
        {"set_fullscreen", "param <bool>", Console::Config, setFullscreen},
        {"enable_vsync", "param <bool>", Console::Config, enableVsync},
        {"set_resolution", "param <width> <height>", Console::Config, setResolution},
        {"set_room", "param <x_room> <y_room>", roomFlags, setRoom},
        {"set_english", "param <bool>", Console::Config, setEnglish},
        {"save_screenshot", "saves a time stamped screenshot", Console::OncePerPress, saveScreenshot},
    };
    for (const auto& command : commands)
        console.addItem(command.name, Console::Item{withHost(host, command.handler), command.help, command.flags});
}
