#include "CastleFiles.hpp"

#include "CastleLoader.hpp"
#include "GenerationRules.hpp"

#include <iostream>
#include <utility>

using namespace GenerationRules;

CastleFiles::CastleFiles(std::mt19937& engine, std::string folder, CastleFolder::Writer writer)
    : m_draw(engine)
    , m_folder(std::move(folder))
    , m_writer(std::move(writer))
{
}

void CastleFiles::addRoomFile(unsigned x, unsigned y, const CastleCell& cell, const std::vector<RoomNode>& nodes)
{
    CastleWriter::Room room;
    room.x = x;
    room.y = y;
    room.cell = &cell;
    room.nodes = &nodes;
    room.audioTheme = m_draw(1, AudioThemes);
    room.npcCode = m_draw(1, EnemyKinds);
    chooseTextures();
    room.textures = &m_textureChoice;
    m_roomFiles.emplace_back(CastleWriter::roomFileName(x, y), CastleWriter::roomFileText(room));
}

void CastleFiles::chooseTextures()
{
    m_textureChoice = CastleWriter::Textures();
    std::size_t f = 0;
    for (const BrickFamily& family : BrickFamilies)
    {
        CastleWriter::TextureChoice& choice = m_textureChoice[f++];
        choice.count = family.count;
        choice.prefix = family.prefix;
        int a = 0, b = 0, c = 0;
        do
        {
            a = m_draw(1, choice.count);
            b = m_draw(1, choice.count);
            c = m_draw(1, choice.count);
        } while (a == b || b == c || a == c);
        const int numbers[3] = {a, b, c};
        for (std::size_t i = 0; i < 3; ++i)
            choice.names[i] = choice.prefix + std::to_string(numbers[i]) + ".png";
    }
    const std::string cave = std::to_string(m_draw(1, CaveTextures)) + ".png";
    const char* const caves[] = {"room_brick_cave_top_", "room_brick_cave_down_", "room_brick_cave_left_",
                                 "room_brick_cave_right_"};
    for (std::size_t i = 0; i < 4; ++i)
        m_textureChoice[f + i].names[0] = caves[i] + cave;
}

bool CastleFiles::writeCastleFiles(const std::vector<HeaderDataRecord>& objectives, const CastleGrid& grid,
                                   std::uint32_t generatorSeed, const std::string& difficultyText,
                                   sf::Vector2u startRoom)
{
    CastleFolder folder(m_folder, m_writer);
    if (!folder.begin())
        return false;
    for (const auto& file : m_roomFiles)
        if (!folder.write(file.first, file.second))
        {
            std::cerr << "ERROR: Failed to create " << folder.pathOf(file.first) << " room file." << std::endl;
            return false;
        }
    const std::string gameMap = CastleWriter::gameMapText(objectives, grid, generatorSeed);
    const std::string settings = CastleWriter::settingsText(difficultyText, startRoom);
    for (const auto& [name, text] :
         {std::pair(CastleLoader::MapFile, &gameMap), std::pair(CastleLoader::SettingsFile, &settings)})
        if (!folder.write(name, *text))
        {
            std::cerr << "Failed to create " << name << " file." << std::endl;
            return false;
        }
    return folder.commit();
}
