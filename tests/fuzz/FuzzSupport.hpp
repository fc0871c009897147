#ifndef QUARROWIND_FUZZSUPPORT_HPP
#define QUARROWIND_FUZZSUPPORT_HPP

// What every fuzz target shares: the game's assertion stops become an
// exception the target checks against the stops it expects, the game's own
// messages are silenced, and inputs that a reader takes as a file are
// written to a private folder.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace fuzz
{
// Thrown in place of an assertion stop once setUp has run.
struct AssertionStop
{
    const char* expression;
    const char* file;
    int line;
};

// Once per process: the assertion handler, silent std::cout and std::cerr
// (QW_FUZZ_VERBOSE=1 keeps them), the private folder.
void setUp();

// Writes the bytes to the private folder under this name; gives the path.
std::string writeFile(const std::string& name, const std::uint8_t* data, std::size_t size);
std::string writeFile(const std::string& name, const std::string& text);
// The private folder, ending in '/'.
const std::string& folder();

// A stop that is not one of the expected expressions ends the run as a
// fault, with the stop's line on standard error.
[[noreturn]] void unexpected(const AssertionStop& stop);

// Runs the reader; an assertion stop among the expected ones is an outcome
// the game means, any other is a fault.
template <typename Run>
void expectStops(std::initializer_list<const char*> expected, Run&& run)
{
    try
    {
        run();
    }
    catch (const AssertionStop& stop)
    {
        for (const char* e : expected)
            if (std::string(e) == stop.expression)
                return;
        unexpected(stop);
    }
}

} // namespace fuzz

// The stops of the data-file readers for a file that is there but empty or
// blank: inputs the game means to stop on.
#define QW_FUZZ_FILE_STOPS "Util::File::validLength(file)", "!jsonString.empty()"

#endif
