#ifndef QUARROWIND_INPUTMAPPING_HPP
#define QUARROWIND_INPUTMAPPING_HPP

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The lower-case names of keys, mouse buttons, joystick buttons and axes used
// by console lines such as "bind tab show" and "set_key a player_one_left".
namespace InputMapping
{
using NameTable = std::map<std::string, std::int32_t>;

extern const NameTable keyMap;
extern const NameTable mouseMap;
extern const NameTable joyMap;
extern const NameTable axisMap;
// Every name of the four tables, keys first.
extern const std::vector<std::string> names;

// The key code of a name (compared exactly), -1 when it is no key name.
std::int32_t getKey(const std::string& name);
// The first name with this key code; a code without a name is a fault.
std::string getKeyName(std::int32_t code);
std::string getJoystickButtonName(std::int32_t button);
} // namespace InputMapping

#endif
