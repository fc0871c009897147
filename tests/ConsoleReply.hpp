#ifndef QUARROWIND_TESTS_CONSOLEREPLY_HPP
#define QUARROWIND_TESTS_CONSOLEREPLY_HPP

#include "Console.hpp"

#include <string>

// Runs a line and gives the reply it printed, or "" when it printed nothing.
// A marker line goes first, so an earlier reply is never taken for this one.
inline std::string consoleReply(Console& console, const std::string& line)
{
    console.print("<before>");
    console.execute(line);
    const std::string& last = console.getOutput().back();
    return last == "<before>" ? std::string() : last;
}

#endif
