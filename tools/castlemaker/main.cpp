// Writes a complete castle, the same one the menu's "Generate new map" makes
// with that seed:
//
//   castlemaker --data DATA_DIR --seed N --out DIR
//
// DIR is made when it is missing; a DIR that holds anything but castle files
// is left alone, and so is one that cannot be moved aside ("."). Prints the room count and the difficulty; exit code 0 on
// success.

#include "CastleGenerator.hpp"
#include "Number.hpp"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Returns 2 so that main can pass it straight on as the exit code for bad arguments; failures
// found after the arguments are read give 1.
int usage(const std::string& problem)
{
    std::cerr << "castlemaker: " << problem << "\n"
              << "usage: castlemaker --data DATA_DIR --seed N --out DIR" << std::endl;
    return 2;
}

bool readSeed(const std::string& text, std::uint32_t& seed)
{
    const auto reading = Util::Number::readInteger<std::uint32_t>(text, Util::Number::WholeText);
    if (reading)
        seed = reading.value;
    return static_cast<bool>(reading);
}

bool isCastleFile(const fs::path& path)
{
    const std::string name = path.filename().string();
    return name == "GameMap.ini" || name == "SettingsMap.ini" || name == CastleFolder::MarkerFile
           || (name.rfind("room_", 0) == 0 && path.extension() == ".vqm");
}

// Only a castle is ever replaced: a DIR given by mistake keeps its files.
bool holdsOnlyACastle(const fs::path& folder, std::string& problem)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status))
        return true;
    if (!fs::is_directory(status))
    {
        problem = folder.string() + " is not a folder";
        return false;
    }
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (!it->is_regular_file(error) || !isCastleFile(it->path()))
        {
            problem = folder.string() + " holds " + it->path().filename().string()
                      + ", which is not part of a castle; choose an empty folder";
            return false;
        }
    if (error)
    {
        problem = "cannot list " + folder.string() + ": " + error.message();
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    std::string data, out, seedText;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage(option + " needs a value");
        if (option == "--data")
            data = argv[++i];
        else if (option == "--out")
            out = argv[++i];
        else if (option == "--seed")
            seedText = argv[++i];
        else
            return usage("unknown option " + option);
    }
    if (data.empty() || out.empty() || seedText.empty())
        return usage("--data, --seed and --out are all needed");
    std::uint32_t seed = 0;
    if (!readSeed(seedText, seed))
        return usage("the seed must be a whole number from 0 to 4294967295");
    if (data.back() != '/')
        data += '/';
    std::error_code error;
    if (!fs::is_directory(data + "maps/prefabRooms", error))
    {
        std::cerr << "castlemaker: " << data << " holds no room templates (maps/prefabRooms/)" << std::endl;
        return 1;
    }
    std::string problem;
    if (!CastleFolder::usable(out, problem) || !holdsOnlyACastle(out, problem))
    {
        std::cerr << "castlemaker: " << problem << std::endl;
        return 1;
    }

    std::mt19937 engine;
    CastleGenerator generator(engine, data, nullptr);
    generator.seed(seed);
    generator.setCastleFolder(out);
    if (!generator.generateCastle())
    {
        std::cerr << "castlemaker: no castle was written; " << out << " is as it was" << std::endl;
        return 1;
    }
    std::cout << "Rooms: " << generator.state().roomCount << "\n"
              << "Difficulty: " << generator.state().chain.difficultyText << std::endl;
    return 0;
}
