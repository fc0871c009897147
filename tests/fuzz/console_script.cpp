// A console script: the input is the file, run as "exec script" from the
// private folder, so it may run itself or the files next to it.

#include "ConsoleInput.hpp"
#include "FuzzSupport.hpp"

#include <filesystem>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const bool inFolder = [] {
        std::error_code error;
        std::filesystem::current_path(fuzz::folder(), error);
        return !error;
    }();
    (void)inFolder;
    fuzz::writeFile("script.con", data, size);
    fuzz::expectStops({}, [&] {
        fuzz::ConsoleInput input;
        input.console->execute("exec script");
    });
    return 0;
}
