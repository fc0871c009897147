// Input names as the console and the settings script give them: a name
// that is a key must name its code back, and the bind path lowers it first.

#include "FuzzSupport.hpp"

#include "InputMapping.hpp"
#include "Util.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void checkName(const std::string& name)
{
    const std::int32_t code = InputMapping::getKey(name);
    if (code == -1)
        return;
    const std::string back = InputMapping::getKeyName(code);
    if (InputMapping::getKey(back) != code)
    {
        std::fprintf(stderr, "fuzz: key name %s gives code %d, whose name %s does not\n", name.c_str(), code,
                     back.c_str());
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string name(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        checkName(name);
        checkName(Util::String::toLower(name));
    });
    return 0;
}
