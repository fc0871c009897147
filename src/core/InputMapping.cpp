#include "InputMapping.hpp"

#include "Assert.hpp"

#include <algorithm>

namespace InputMapping
{
namespace
{
NameTable buildKeyMap()
{
    NameTable map;
    std::int32_t code = 0;
    for (char c = 'a'; c <= 'z'; ++c)
        map[std::string(1, c)] = code++;
    for (int i = 0; i <= 9; ++i)
        map["num" + std::to_string(i)] = code++;
    // The Escape key (36) has no name: "escape" stands for F15, so the game's
    // own Escape handling is never replaced by a binding.
    map["escape"] = 99;
    code = 37;
    for (const char* name : {"left_control", "left_shift", "left_alt", "left_system", "right_control", "right_shift",
                             "right_alt", "right_System", "menu"})
        map[name] = code++;
    for (const char* name :
         {"left_bracket", "right_bracket", "semicolon", "comma",  "period", "quote",     "forward_slash", "back_slash",
          "tilde",        "equal",         "dash",      "space",  "return", "backspace", "tab",           "pageup",
          "pagedown",     "end",           "home",      "insert", "delete", "add",       "subtract",      "multiply",
          "divide",       "left",          "right",     "up",     "down"})
        map[name] = code++;
    for (int i = 0; i <= 9; ++i)
        map["numpad" + std::to_string(i)] = code++;
    for (int i = 1; i <= 15; ++i)
        map["f" + std::to_string(i)] = code++;
    map["pause"] = 100;
    map["unknown"] = -1;
    return map;
}

NameTable buildJoyMap()
{
    NameTable map;
    for (int i = 0; i < 32; ++i)
        map["joy_button_" + std::to_string(i)] = i;
    return map;
}

std::vector<std::string> buildNames()
{
    std::vector<std::string> all;
    for (const NameTable* table : {&keyMap, &mouseMap, &joyMap, &axisMap})
        for (const auto& entry : *table)
            all.push_back(entry.first);
    return all;
}

NameTable::const_iterator firstWithCode(const NameTable& table, std::int32_t code)
{
    return std::find_if(table.begin(), table.end(),
                        [code](const NameTable::value_type& entry) { return entry.second == code; });
}
} // namespace

const NameTable keyMap = buildKeyMap();
const NameTable mouseMap = {
    {"mouse_left", 0}, {"mouse_right", 1}, {"mouse_middle", 2}, {"mouse_x1", 3}, {"mouse_x2", 4}};
const NameTable joyMap = buildJoyMap();
const NameTable axisMap = {{"joy_axis_x", 0}, {"joy_axis_y", 1}, {"joy_axis_z", 2}, {"joy_axis_r", 3},
                           {"joy_axis_u", 4}, {"joy_axis_v", 5}, {"joy_pov_x", 6},  {"joy_pov_y", 7}};
// Defined last because buildNames() reads the four tables above, and these objects are initialised
// in the order of their definition.
const std::vector<std::string> names = buildNames();

std::int32_t getKey(const std::string& name)
{
    auto found = keyMap.find(name);
    return found == keyMap.end() ? -1 : found->second;
}

// The code has to be in the table, so 36 fails the assertion. Code 99 has two names, and the one
// first in the table's order is returned.
std::string getKeyName(std::int32_t code)
{
    auto r = firstWithCode(keyMap, code);
    GAME_ASSERT(r != keyMap.end());
    return r->first;
}

std::string getJoystickButtonName(std::int32_t button)
{
    auto r = firstWithCode(joyMap, button);
    GAME_ASSERT(r != joyMap.end());
    return r->first;
}
} // namespace InputMapping
