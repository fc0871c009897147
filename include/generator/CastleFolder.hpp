#ifndef QUARROWIND_CASTLEFOLDER_HPP
#define QUARROWIND_CASTLEFOLDER_HPP

#include <functional>
#include <string>

// Writes a new castle beside the current one and puts it in its place only
// once every file is written, so a failed generation leaves the old castle
// whole. Only the castle folder and its two neighbours named after it
// (".new" and ".old") are ever touched; links are removed or renamed, never
// followed.
class CastleFolder
{
public:
    // Writes one file; false when it could not be written whole.
    using Writer = std::function<bool(const std::string& path, const std::string& text)>;

    // folder: the castle folder, with or without the final '/'.
    explicit CastleFolder(std::string folder, Writer writer = nullptr);
    // A castle never committed is taken away again.
    ~CastleFolder();

    CastleFolder(const CastleFolder&) = delete;
    CastleFolder& operator=(const CastleFolder&) = delete;

    // An empty folder for the new castle; false with a message when it
    // cannot be made.
    bool begin();
    // One file of the new castle; false when it failed (the caller, who
    // knows what the file is, says so).
    bool write(const std::string& name, const std::string& text);
    // Where write puts that file.
    std::string pathOf(const std::string& name) const;
    // The new castle in place of the old one; false with a message when the
    // old one could not be moved aside (it then stays where it was).
    bool commit();
    // Takes the unfinished castle away.
    void abandon();

    const std::string& folder() const { return m_folder; }
    const std::string& stagingFolder() const { return m_staging; }

    // The writer used when none is given: the whole text, checked after
    // closing.
    static bool writeFile(const std::string& path, const std::string& text);

private:
    std::string m_folder;  // without the final '/'
    std::string m_staging; // the new castle
    std::string m_retired; // the old castle while the new one moves in
    Writer m_writer;
    bool m_open = false;
};

#endif
