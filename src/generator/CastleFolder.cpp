#include "CastleFolder.hpp"

#include "CastleLoader.hpp"
#include "DiskWrites.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::string withoutSlash(std::string folder)
{
    // The path maps/current/ must become maps/current, or the suffix .new would name a folder
    // inside the castle; a lone slash is kept.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// Anything there, a dangling link included.
bool present(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

bool isRealFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

std::string readText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool readable(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && std::ifstream(path, std::ios::binary).good();
}

bool writeMarker(const std::string& folder, const char* text)
{
    std::string problem;
    if (DiskWrites::writeFile(folder + "/" + CastleFolder::MarkerFile, text, problem))
        return true;
    std::cerr << "ERROR: " << problem << std::endl;
    return false;
}

// Everything but the marker first: a folder that will not go all the way
// stays known as the game's, to be taken away another time. A link is
// removed, never followed.
bool removeGameFolder(const std::string& folder, std::string& problem)
{
    if (!isRealFolder(folder))
        return DiskWrites::removeAll(folder, problem);
    std::vector<std::string> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename() != CastleFolder::MarkerFile)
            entries.push_back(it->path().string());
    if (error)
    {
        problem = "cannot list " + folder + ": " + error.message();
        return false;
    }
    bool removed = true;
    for (const std::string& entry : entries)
    {
        std::string failed;
        if (!DiskWrites::removeAll(entry, failed) && removed)
        {
            problem = failed;
            removed = false;
        }
    }
    return removed && DiskWrites::removeAll(folder, problem);
}

bool completeCastle(const std::string& folder)
{
    return CastleFolder::madeByGame(folder)
           && readText(folder + "/" + CastleFolder::MarkerFile) == CastleFolder::MarkerWhole
           && CastleFolder::holdsCastle(folder);
}
} // namespace

CastleFolder::CastleFolder(std::string folder, Writer writer)
    : m_folder(withoutSlash(std::move(folder)))
    , m_staging(m_folder + ".new")
    , m_writer(writer ? std::move(writer) : Writer(&CastleFolder::writeFile))
{
}

CastleFolder::~CastleFolder()
{
    abandon();
}

bool CastleFolder::usable(const std::string& folder, std::string& problem)
{
    const fs::path path(withoutSlash(folder));
    const std::string name = path.filename().string();
    std::error_code error;
    const bool here = fs::exists(path, error) && fs::equivalent(path, fs::current_path(error), error);
    if (path.empty() || name.empty() || name == "." || name == ".." || path == path.root_path() || here)
    {
        problem = "the castle cannot go into \"" + folder
                  + "\": it must be a folder of its own that can be moved aside, not \".\", \"..\", the root or "
                    "the working folder";
        return false;
    }
    return true;
}

bool CastleFolder::writeFile(const std::string& path, const std::string& text)
{
    std::string problem;
    if (DiskWrites::writeFile(path, text, problem))
        return true;
    std::cerr << "ERROR: " << problem << std::endl;
    return false;
}

bool CastleFolder::madeByGame(const std::string& folder)
{
    std::error_code error;
    return isRealFolder(folder) && fs::is_regular_file(fs::symlink_status(folder + "/" + MarkerFile, error));
}

bool CastleFolder::holdsCastle(const std::string& folder)
{
    return isRealFolder(folder) && readable(folder + "/" + CastleLoader::SettingsFile)
           && readable(folder + "/" + CastleLoader::MapFile);
}

std::string CastleFolder::retiredName(int index) const
{
    return m_folder + ".old" + (index == 1 ? std::string() : "-" + std::to_string(index));
}

bool CastleFolder::recover()
{
    if (present(m_folder))
        return false;
    std::string chosen;
    if (completeCastle(m_staging))
        chosen = m_staging;
    else
    {
        // The newest of the old castles: older ones are those that could
        // not be removed.
        fs::file_time_type newest;
        for (int index = 1; index <= MaxRetiredNames; ++index)
        {
            const std::string old = retiredName(index);
            if (!holdsCastle(old))
                continue;
            std::error_code error;
            const fs::file_time_type written = fs::last_write_time(old + "/" + CastleLoader::MapFile, error);
            if (!error && (chosen.empty() || written > newest))
            {
                chosen = old;
                newest = written;
            }
        }
        if (chosen.empty() && holdsCastle(m_staging))
            chosen = m_staging;
    }
    if (chosen.empty())
        return false;
    std::string problem;
    if (!DiskWrites::rename(chosen, m_folder, problem))
    {
        std::cerr << "ERROR: The castle folder " << m_folder << " is missing and " << problem << std::endl;
        return false;
    }
    DiskWrites::syncFolder(DiskWrites::folderOf(m_folder), problem);
    std::cout << "The castle folder " << m_folder << " was missing: put back the castle from " << chosen << std::endl;
    // The new castle was in: what the swap had still to do is done.
    if (chosen == m_staging)
        for (int index = 1; index <= MaxRetiredNames; ++index)
            if (madeByGame(retiredName(index)) && !removeGameFolder(retiredName(index), problem))
                std::cerr << "Warning: An old castle is left behind: " << problem << std::endl;
    return true;
}

bool CastleFolder::begin()
{
    abandon();
    std::string problem;
    if (!usable(m_folder, problem))
    {
        std::cerr << "ERROR: " << problem << std::endl;
        return false;
    }
    recover();
    if (present(m_staging))
    {
        // What a run that stopped half-way left behind, or someone's own.
        if (!madeByGame(m_staging))
        {
            std::cerr << "ERROR: " << m_staging << " was not made by the game; it is left as it is and no castle "
                      << "is written until it is moved away." << std::endl;
            return false;
        }
        if (!removeGameFolder(m_staging, problem))
        {
            std::cerr << "ERROR: " << problem << std::endl;
            return false;
        }
    }
    std::error_code error;
    const fs::path parent = fs::path(m_folder).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, error);
    if (error || !fs::create_directory(m_staging, error) || error)
    {
        std::cerr << "ERROR: Cannot create the folder " << m_staging << ": "
                  << (error ? error.message() : "it is there already") << std::endl;
        return false;
    }
    m_open = true;
    m_written.clear();
    if (!writeMarker(m_staging, MarkerUnfinished))
    {
        abandon();
        return false;
    }
    m_written.push_back(m_staging + "/" + MarkerFile);
    return true;
}

bool CastleFolder::write(const std::string& name, const std::string& text)
{
    if (!m_open)
        return false;
    const std::string path = pathOf(name);
    if (!m_writer(path, text))
        return false;
    m_written.push_back(path);
    return true;
}

std::string CastleFolder::pathOf(const std::string& name) const
{
    return m_staging + "/" + name;
}

std::string CastleFolder::freeRetiredName() const
{
    for (int index = 1; index <= MaxRetiredNames; ++index)
    {
        const std::string name = retiredName(index);
        if (!present(name))
            return name;
        if (!madeByGame(name))
        {
            std::cerr << "ERROR: " << name << " was not made by the game; it is left as it is, and so is the castle "
                      << m_folder << ", until it is moved away." << std::endl;
            return std::string();
        }
        std::string problem;
        if (removeGameFolder(name, problem))
            return name;
        std::cerr << "Warning: An old castle is left behind: " << problem << std::endl;
    }
    std::cerr << "ERROR: No name is left to move the castle " << m_folder << " aside to." << std::endl;
    return std::string();
}

bool CastleFolder::commit()
{
    if (!m_open)
        return false;
    std::string problem;
    // Whole and on the disk before it may take the old castle's place: a
    // power cut after the moves must not leave empty files in there.
    if (!writeMarker(m_staging, MarkerWhole) || !DiskWrites::syncFiles(m_written, problem)
        || !DiskWrites::syncFolder(m_staging, problem))
    {
        if (!problem.empty())
            std::cerr << "ERROR: " << problem << std::endl;
        return false;
    }

    const bool hadCastle = present(m_folder);
    std::string retired;
    if (hadCastle)
    {
        retired = freeRetiredName();
        if (retired.empty())
            return false;
        // Marked, so that it can be taken away later if it will not go now.
        if (isRealFolder(m_folder) && !madeByGame(m_folder))
            writeMarker(m_folder, MarkerWhole);
        if (!DiskWrites::rename(m_folder, retired, problem))
        {
            std::cerr << "ERROR: Cannot move the old castle aside: " << problem << std::endl;
            return false;
        }
    }
    if (!DiskWrites::rename(m_staging, m_folder, problem))
    {
        std::cerr << "ERROR: Cannot put the new castle in place: " << problem << std::endl;
        std::string back;
        if (hadCastle && !DiskWrites::rename(retired, m_folder, back))
            std::cerr << "ERROR: Cannot put the old castle back: " << back << std::endl;
        return false;
    }
    m_open = false;
    if (!DiskWrites::syncFolder(DiskWrites::folderOf(m_folder), problem))
        std::cerr << "Warning: " << problem << std::endl;
    // The new castle stands; an old one that will not go is only untidy.
    if (hadCastle && !removeGameFolder(retired, problem))
        std::cerr << "Warning: An old castle is left behind: " << problem << std::endl;
    return true;
}

void CastleFolder::abandon()
{
    if (!m_open)
        return;
    m_open = false;
    std::string problem;
    if (!removeGameFolder(m_staging, problem))
        std::cerr << "ERROR: " << problem << std::endl;
}

bool clearCastleFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(folder, error))
    {
        fs::create_directories(folder, error);
        if (error)
        {
            std::cerr << "Cannot create the castle folder " << folder << ": " << error.message() << std::endl;
            return false;
        }
        return true;
    }
    // Gather first: removing while the folder is being listed could skip entries.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error)
    {
        std::cerr << "Cannot list the castle folder " << folder << ": " << error.message() << std::endl;
        return false;
    }
    bool cleared = true;
    for (const fs::path& entry : entries)
    {
        // remove_all takes a link away without following it.
        fs::remove_all(entry, error);
        if (error)
        {
            std::cerr << "Cannot remove " << entry.string() << ": " << error.message() << std::endl;
            cleared = false;
        }
    }
    return cleared;
}
