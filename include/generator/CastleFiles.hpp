#ifndef QUARROWIND_CASTLEFILES_HPP
#define QUARROWIND_CASTLEFILES_HPP

#include "CastleFolder.hpp"
#include "CastleGrid.hpp"
#include "CastleWriter.hpp"
#include "RandomDraw.hpp"
#include "RoomNode.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// The files of a new castle: each room file's text as its room is built,
// with the room file's own draws (music, enemy kind, brick textures), then
// all of them with GameMap.ini and SettingsMap.ini into a folder beside the
// castle folder that takes its place once every file is on the disk.
class CastleFiles
{
public:
    // Name and text of each room file, in building order.
    using RoomFiles = std::vector<std::pair<std::string, std::string>>;

    // folder: the castle folder; writer: what writes each file, a plain
    // file write when null.
    CastleFiles(std::mt19937& engine, std::string folder, CastleFolder::Writer writer = nullptr);

    // The room file of the built room, kept until the castle is written.
    void addRoomFile(unsigned x, unsigned y, const CastleCell& cell, const std::vector<RoomNode>& nodes);
    // Room files of a layout given up.
    void clearRoomFiles() { m_roomFiles.clear(); }

    // Every room file, then GameMap.ini and SettingsMap.ini. False, with a
    // message on standard error, when one could not be written: the old
    // castle then stays.
    bool writeCastleFiles(const std::vector<HeaderDataRecord>& objectives, const CastleGrid& grid,
                          std::uint32_t generatorSeed, const std::string& difficultyText, sf::Vector2u startRoom);

private:
    void chooseTextures();

    RandomDraw m_draw;
    std::string m_folder;
    CastleFolder::Writer m_writer;
    CastleWriter::Textures m_textureChoice;
    RoomFiles m_roomFiles;
};

#endif
