#ifndef QUARROWIND_REARDETAILS_HPP
#define QUARROWIND_REARDETAILS_HPP

#include <cstdint>
#include <string>
#include <vector>

// The two lists that a template's detail codes index: the frames of the
// ground and roof rear-detail sprite sheets, in file order.
class RearDetails
{
public:
    struct Entry
    {
        std::string spriteSheet; // the sheet's image name
        std::string frameName;
        std::int32_t yOffset = 0; // ground details stand on the bottom of their cell
    };

    static constexpr const char* GroundFile = "rear_detail_ground.json";
    static constexpr const char* RoofFile = "rear_detail_roof.json";

    // Both lists from the folder (ground first, then roof). The files are
    // part of the game's data: a missing or empty one stops the program.
    // The path of the first list that parse refuses, empty when both are
    // good.
    std::string load(const std::string& folder);

    // Appends the frames of one sheet's text: to the ground list for the
    // ground file's name, to the roof list for any other. A JSON error, a
    // missing "frames" array or a frame without a "filename" (a detail
    // without a picture) is reported on standard error and leaves the list
    // as it was; false then.
    bool parse(const std::string& name, const std::string& json);

    const std::vector<Entry>& ground() const { return m_ground; }
    const std::vector<Entry>& roof() const { return m_roof; }

private:
    std::vector<Entry> m_ground;
    std::vector<Entry> m_roof;
};

#endif
