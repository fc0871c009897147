#include "CastleFolder.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace
{
std::string withoutSlash(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// remove_all takes a link away without following it.
bool removeEntry(const std::string& path)
{
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error)))
        return true;
    fs::remove_all(path, error);
    if (error)
    {
        std::cerr << "ERROR: Cannot remove " << path << ": " << error.message() << std::endl;
        return false;
    }
    return true;
}
} // namespace

CastleFolder::CastleFolder(std::string folder, Writer writer)
    : m_folder(withoutSlash(std::move(folder)))
    , m_staging(m_folder + ".new")
    , m_retired(m_folder + ".old")
    , m_writer(writer ? std::move(writer) : Writer(&CastleFolder::writeFile))
{
}

CastleFolder::~CastleFolder()
{
    abandon();
}

bool CastleFolder::writeFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    return !file.fail();
}

bool CastleFolder::begin()
{
    abandon();
    // What a run that stopped half-way left behind.
    if (!removeEntry(m_staging))
        return false;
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
    return true;
}

bool CastleFolder::write(const std::string& name, const std::string& text)
{
    if (!m_open)
        return false;
    return m_writer(pathOf(name), text);
}

std::string CastleFolder::pathOf(const std::string& name) const
{
    return m_staging + "/" + name;
}

bool CastleFolder::commit()
{
    if (!m_open)
        return false;
    std::error_code error;
    if (!removeEntry(m_retired))
        return false;
    const bool hadCastle = fs::exists(fs::symlink_status(m_folder, error));
    if (hadCastle)
    {
        fs::rename(m_folder, m_retired, error);
        if (error)
        {
            std::cerr << "ERROR: Cannot move the old castle " << m_folder << " aside: " << error.message()
                      << std::endl;
            return false;
        }
    }
    fs::rename(m_staging, m_folder, error);
    if (error)
    {
        std::cerr << "ERROR: Cannot put the new castle in place of " << m_folder << ": " << error.message()
                  << std::endl;
        std::error_code back;
        if (hadCastle)
            fs::rename(m_retired, m_folder, back);
        return false;
    }
    m_open = false;
    // The new castle stands; an old one that will not go is only untidy.
    removeEntry(m_retired);
    return true;
}

void CastleFolder::abandon()
{
    if (!m_open)
        return;
    m_open = false;
    removeEntry(m_staging);
}
