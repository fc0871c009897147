#include "IniFile.hpp"

#include "DiskWrites.hpp"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
const char* const Blanks = " \t\r\n";

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

std::string lowered(std::string text)
{
    // tolower is undefined for negative values, which a plain char can hold, so each goes through
    // unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool sameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool hasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// What parse would give back for the text, so a stored name or value
// reads back the same.
bool survivesReading(const std::string& text)
{
    return !hasLineBreak(text) && trimmed(text) == text;
}
} // namespace

IniFile IniFile::parse(const std::string& text)
{
    IniFile file;
    Section* section = nullptr;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        // Also takes off the carriage return that Windows line ends leave behind.
        line = trimmed(line);
        // Comment signs count at the start of a line only: "a=b ; c" has the value "b ; c".
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[')
        {
            const std::size_t close = line.find(']');
            if (close == std::string::npos)
            {
                // Keys under a broken header are dropped, not added to the section before it.
                section = nullptr;
                continue;
            }
            const std::string name = trimmed(line.substr(1, close - 1));
            // Text after the bracket is ignored, and a name seen before continues the earlier
            // section.
            section = file.findSection(name);
            if (!section)
            {
                // The size is the new section's position, so it must be taken before the push.
                file.m_index.emplace(lowered(name), file.m_sections.size());
                file.m_sections.push_back({name, {}});
                // The push may move the sections in memory, so the pointer is taken anew.
                section = &file.m_sections.back();
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!section || equals == std::string::npos)
            continue;
        // The first equals sign splits the line: "a=b=c" is key "a" with value "b=c".
        const std::string key = trimmed(line.substr(0, equals));
        if (key.empty())
            continue;
        bool known = false;
        for (const auto& entry : section->keys)
            known = known || sameName(entry.first, key);
        // The first entry of a repeated key wins; later ones are dropped.
        if (!known)
            section->keys.emplace_back(key, trimmed(line.substr(equals + 1)));
    }
    return file;
}

// Old contents go first, so a failed load leaves an empty object and not stale settings.
bool IniFile::load(const std::string& path)
{
    *this = IniFile();
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return false;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return false;
    *this = parse(text);
    return true;
}

const IniFile::Section* IniFile::findSection(const std::string& name) const
{
    const auto found = m_index.find(lowered(name));
    return found == m_index.end() ? nullptr : &m_sections[found->second];
}

IniFile::Section* IniFile::findSection(const std::string& name)
{
    // The pointer is good until a section is added.
    const auto found = m_index.find(lowered(name));
    return found == m_index.end() ? nullptr : &m_sections[found->second];
}

std::string IniFile::get(const std::string& section, const std::string& key, const std::string& fallback) const
{
    // A key stored with an empty value returns that, not the fallback; has tells the two cases
    // apart.
    if (const Section* found = findSection(section))
        for (const auto& entry : found->keys)
            if (sameName(entry.first, key))
                return entry.second;
    return fallback;
}

bool IniFile::has(const std::string& section, const std::string& key) const
{
    if (const Section* found = findSection(section))
        for (const auto& entry : found->keys)
            if (sameName(entry.first, key))
                return true;
    return false;
}

bool IniFile::set(const std::string& section, const std::string& key, const std::string& value)
{
    if (section.empty() || !survivesReading(section) || section.find(']') != std::string::npos)
        return false;
    if (key.empty() || !survivesReading(key) || key.find('=') != std::string::npos || key[0] == '[' || key[0] == ';'
        || key[0] == '#')
        return false;
    if (!survivesReading(value))
        return false;

    Section* found = findSection(section);
    if (!found)
    {
        m_index.emplace(lowered(section), m_sections.size());
        m_sections.push_back({section, {}});
        found = &m_sections.back();
    }
    for (auto& entry : found->keys)
    {
        if (sameName(entry.first, key))
        {
            entry.second = value;
            return true;
        }
    }
    found->keys.emplace_back(key, value);
    return true;
}

std::string IniFile::toText() const
{
    std::string text;
    for (const Section& section : m_sections)
    {
        text += '[';
        text += section.name;
        text += "]\n";
        for (const auto& entry : section.keys)
        {
            text += entry.first;
            text += '=';
            text += entry.second;
            text += '\n';
        }
    }
    return text;
}

bool IniFile::save(const std::string& path) const
{
    std::string problem;
    return DiskWrites::replaceFile(path, toText(), problem);
}

std::string IniFile::readValue(const std::string& path, const std::string& section, const std::string& key,
                               const std::string& fallback)
{
    IniFile file;
    // The result can be ignored: after a failed load the object is empty, and get returns the
    // fallback.
    file.load(path);
    return file.get(section, key, fallback);
}
