#ifndef QUARROWIND_INIFILE_HPP
#define QUARROWIND_INIFILE_HPP

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// An ini (private profile) file held in memory: read it once, get and set
// as many keys as needed, write it once. Section and key names compare
// without regard to case, as the profile functions of the desktop do; the
// spelling first written is the one kept.
//
// Text form: "[Section]" lines, then "key=value" lines. Blanks around names
// and values are dropped; lines starting with ';' or '#', lines without '='
// and keys before the first section are ignored. The first of two equal keys
// (or sections) wins.
class IniFile
{
public:
    // Reads the text of an ini file; never fails, unreadable lines are skipped.
    static IniFile parse(const std::string& text);

    // The file's contents; false (and an empty file) when it cannot be read.
    bool load(const std::string& path);

    // The value, or the fallback when the section or key is missing.
    std::string get(const std::string& section, const std::string& key,
                    const std::string& fallback = std::string()) const;
    bool has(const std::string& section, const std::string& key) const;

    // Adds or replaces one value. A name or value that would change the
    // file's structure (line breaks, '=' or a leading '[' or ';' in a key,
    // ']' in a section, blanks at either end) is refused with false.
    bool set(const std::string& section, const std::string& key, const std::string& value);

    // The whole file as text, sections and keys in the order first set.
    std::string toText() const;

    // Replaces the file whole (see DiskWrites): a failed save leaves the old
    // file as it was. False when anything failed.
    bool save(const std::string& path) const;

    // No section at all: a missing, unreadable or empty file.
    bool empty() const { return m_sections.empty(); }

    // One value, read the way the profile function of one key does: the
    // whole file is read for it. Meant for the odd single setting.
    static std::string readValue(const std::string& path, const std::string& section, const std::string& key,
                                 const std::string& fallback = std::string());

private:
    struct Section
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    const Section* findSection(const std::string& name) const;
    Section* findSection(const std::string& name);

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_index; // lower-case name to section
};

#endif
