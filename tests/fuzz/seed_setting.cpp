// The fixed castle seed's value text from SettingsApp.ini.

#include "FuzzSupport.hpp"

#include "SeedSetting.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] { SeedSetting::parse(text); });
    return 0;
}
