#ifndef QUARROWIND_CASTLEFOLDER_HPP
#define QUARROWIND_CASTLEFOLDER_HPP

#include <functional>
#include <string>
#include <vector>

// Writes a new castle beside the current one (NAME.new) and puts it in its
// place only once every file is written and on the disk: the old castle
// moves aside to NAME.old, the new one moves in, the old one is removed. A
// failed generation leaves the old castle whole, and a run cut short between
// the two moves is mended by recover().
//
// Only the castle folder and its neighbours named after it are ever touched.
// A neighbour is removed only when the game made it (it holds the marker
// file); links are removed or renamed, never followed.
class CastleFolder
{
public:
    // Writes one file; false when it could not be written whole.
    using Writer = std::function<bool(const std::string& path, const std::string& text)>;

    // In every folder the game writes: what the game may remove again, and
    // whether the castle in it was written to the end.
    static constexpr const char* MarkerFile = ".quarrowind-castle";
    static constexpr const char* MarkerWhole = "whole\n";
    static constexpr const char* MarkerUnfinished = "unfinished\n";
    // Names an old castle may move to when older ones cannot be removed:
    // NAME.old, then NAME.old-2 and on.
    static constexpr int MaxRetiredNames = 20;

    // folder: the castle folder, with or without the final '/'.
    explicit CastleFolder(std::string folder, Writer writer = nullptr);
    // A castle never committed is taken away again.
    ~CastleFolder();

    CastleFolder(const CastleFolder&) = delete;
    CastleFolder& operator=(const CastleFolder&) = delete;

    // False, with the reason, for a folder that cannot be moved aside or in:
    // ".", "..", the root or the working folder.
    static bool usable(const std::string& folder, std::string& problem);

    // When the castle folder is missing and a whole castle stands beside it
    // (the new one when it was written to the end, else the old one), puts
    // that back, with one line on standard output. True when it did.
    bool recover();

    // An empty folder for the new castle; false with a message when it
    // cannot be made or a folder the game did not make stands in its way.
    bool begin();
    // One file of the new castle; false when it failed (the caller, who
    // knows what the file is, says so).
    bool write(const std::string& name, const std::string& text);
    // Where write puts that file.
    std::string pathOf(const std::string& name) const;
    // The new castle, flushed to the disk, in place of the old one; false
    // with a message when it could not be put there (the old castle then
    // stays where it was).
    bool commit();
    // Takes the unfinished castle away.
    void abandon();

    const std::string& folder() const { return m_folder; }
    const std::string& stagingFolder() const { return m_staging; }

    // The writer used when none is given: the whole text, through DiskWrites.
    static bool writeFile(const std::string& path, const std::string& text);

    // A real folder (not a link) that holds the marker.
    static bool madeByGame(const std::string& folder);
    // Its SettingsMap.ini and GameMap.ini are there and can be read.
    static bool holdsCastle(const std::string& folder);

private:
    std::string retiredName(int index) const;
    // Where the old castle goes; empty (with a message) when no name can be
    // had.
    std::string freeRetiredName() const;

    std::string m_folder;  // without the final '/'
    std::string m_staging; // the new castle
    Writer m_writer;
    std::vector<std::string> m_written; // files of the new castle
    bool m_open = false;
};

// Removes every entry of the folder, sub-folders with all they hold; the
// folder itself stays, and is made when it is missing. False, with a line on
// standard error, when something could not be removed.
bool clearCastleFolder(const std::string& folder);

#endif
