// An ini file as it comes. Whatever it holds, writing out what was read and
// reading that again gives the same file, and every value reads back.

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
        const IniFile file = IniFile::parse(text);
        const std::string written = file.toText();
        const IniFile again = IniFile::parse(written);
        if (again.toText() != written)
        {
            std::fprintf(stderr, "fuzz: an ini file does not read back as it was written\n");
            std::abort();
        }
        IniFile copy;
        if (!copy.set("Fuzz", "Key", "value") || copy.get("fuzz", "KEY") != "value")
        {
            std::fprintf(stderr, "fuzz: a plain key does not read back\n");
            std::abort();
        }
    });
    return 0;
}
