// The ini layer: whatever the text, what it keeps writes out as a file that
// reads back to the same keys and values.

#include "FuzzSupport.hpp"

#include "IniFile.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const IniFile first = IniFile::parse(text);
        const std::string written = first.toText();
        const IniFile second = IniFile::parse(written);
        if (second.toText() != written)
        {
            std::fprintf(stderr, "fuzz: an ini file does not read back as it was written\n");
            std::abort();
        }
        // A value set through the layer comes back as it was set.
        IniFile changed = second;
        if (changed.set("Room_0_1", "Random_seed", "12345") &&
            IniFile::parse(changed.toText()).get("ROOM_0_1", "random_SEED") != "12345")
        {
            std::fprintf(stderr, "fuzz: a value set is not read back\n");
            std::abort();
        }
    });
    return 0;
}
