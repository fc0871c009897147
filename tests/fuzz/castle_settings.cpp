// SettingsMap.ini: whatever the text, the reader reports it or takes it,
// and what it takes the writer writes back to the same start and difficulty.

#include "FuzzSupport.hpp"

#include "CastleLoader.hpp"
#include "CastleWriter.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        CastleLoader::MapSettings settings;
        std::string message;
        if (!CastleLoader::parseMapSettings(text, settings, message))
        {
            if (message.empty())
            {
                std::fprintf(stderr, "fuzz: settings refused without a message\n");
                std::abort();
            }
            return;
        }
        if (!settings.hasStart || !settings.hasDifficulty || settings.difficulty.size() < 2 ||
            settings.start.x < 0 || settings.start.y < 0)
            return;
        const sf::Vector2u start(static_cast<unsigned>(settings.start.x), static_cast<unsigned>(settings.start.y));
        CastleLoader::MapSettings again;
        if (!CastleLoader::parseMapSettings(CastleWriter::settingsText(settings.difficulty, start), again, message) ||
            again.start != settings.start || again.difficulty != CastleWriter::storedDifficulty(settings.difficulty) ||
            again.fileChecksum != CastleLoader::startChecksum(again.difficulty, again.start))
        {
            std::fprintf(stderr, "fuzz: written settings do not read back\n");
            std::abort();
        }
    });
    return 0;
}
