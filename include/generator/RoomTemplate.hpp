#ifndef QUARROWIND_ROOMTEMPLATE_HPP
#define QUARROWIND_ROOMTEMPLATE_HPP

#include "RearDetails.hpp"
#include "RoomNode.hpp"

#include <SFML/System/Vector2.hpp>

#include <map>
#include <string>
#include <vector>

// A hand-made room inside: a CSV grid of 46 x 25 tile codes that fills the
// room between its walls, column c and row r (from 1) covering the pixels
// (40 c, 40 r) to (40 c + 40, 40 r + 40).
//
// Codes: 0 empty; 1 to 28 solid tiles of that solid kind (5 and 6 are the
// object and lock markers; 7 keeps an area clear of placements and is taken
// out before the room is written); 29 to 124 liquids; 125 to 200 ground rear
// details and 201 on roof rear details, indexing the detail lists.
class RoomTemplate
{
public:
    static constexpr int Columns = 46;
    static constexpr int Rows = 25;
    static constexpr int TileSize = 40;

    enum Code : int
    {
        Empty = 0,
        ObjectMarker = 5,
        LockMarker = 6,
        KeepClear = 7,
        LastSolid = 28,
        FirstLiquid = 29,
        LastLiquid = 124,
        FirstGroundDetail = 125,
        LastGroundDetail = 200,
        FirstRoofDetail = 201,
    };

    // Which family a room's template comes from.
    enum class Family
    {
        Generic,
        Exit,
        Temple,
    };

    struct Result
    {
        bool ok = false;
        std::string error; // names the file and the place of the fault
        std::vector<RoomNode> nodes;
        sf::Vector2i itemMarker;
        sf::Vector2i lockMarker;
    };

    // Turns the text into nodes and markers. Bad text, a number out of range,
    // a detail code beyond its list or a grid of another size gives ok false,
    // no nodes and a message naming the file; nothing throws.
    static Result parse(const std::string& text, const std::string& fileName, const RearDetails& details);
    // The same for a file; an unreadable or empty file is an error too.
    static Result read(const std::string& path, const RearDetails& details);

    // "1010" for exits at the top and down: top, right, down, left.
    static std::string pattern(bool top, bool right, bool down, bool left);
    // The folder below the templates folder ("Generic_rooms/") and the file
    // prefix ("generic_room_") of a family.
    static std::string folderName(Family family);
    static std::string filePrefix(Family family);
    // "Generic_rooms/1010/generic_room_1010_3.CSV", below the templates folder.
    static std::string relativePath(Family family, const std::string& pattern, int number);
    // How many templates the pattern has: numbers 1, 2, ... while the file is
    // there, so a drawn number always names a template. Other files do not count.
    static int countTemplates(const std::string& templatesFolder, Family family, const std::string& pattern);
    // The templates of the pattern's folder that a gap in the numbering
    // hides: the file names numbered above count, lowest first.
    static std::vector<std::string> templatesBeyondGap(const std::string& templatesFolder, Family family,
                                                       const std::string& pattern, int count);

    // The templates of one generation: each folder is counted and each file
    // read and parsed once. A folder whose numbering has a gap is reported
    // on standard error the first time it is counted.
    class Library
    {
    public:
        Library(std::string templatesFolder, const RearDetails& details);

        int count(Family family, const std::string& pattern);
        // The template numbered n of the pattern, as read; its error names the file.
        const Result& get(Family family, const std::string& pattern, int number);

    private:
        std::string m_folder;
        const RearDetails& m_details;
        std::map<std::string, int> m_counts;
        std::map<std::string, Result> m_templates;
    };
};

#endif
