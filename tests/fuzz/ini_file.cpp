// The ini layer's reader. Whatever the text, what it read must come back
// unchanged through the writer and the reader again: the castle's ini files
// are written with the same class.

#include "FuzzSupport.hpp"

#include "IniFile.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const IniFile file = IniFile::parse(text);
        file.get("Room_0_1", "Game_map_data");
        file.has("options", "random_seed");
        const std::string written = file.toText();
        if (IniFile::parse(written).toText() != written)
        {
            std::fprintf(stderr, "fuzz: the ini text read back differs from what was written\n");
            std::abort();
        }
    });
    return 0;
}
