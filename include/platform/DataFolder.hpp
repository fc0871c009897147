#ifndef QUARROWIND_DATAFOLDER_HPP
#define QUARROWIND_DATAFOLDER_HPP

#include <string>

// Where the game's files live. The game runs from bin/, so the data folder
// is bin/'s sibling; every path the game reads or writes there is made here.
class DataFolder
{
public:
    static constexpr const char* Root = "../Data/";

    // A file or folder inside the data folder, named relative to it.
    static std::string path(const std::string& relative) { return Root + relative; }
};

#endif
