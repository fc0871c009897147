#ifndef QUARROWIND_TESTS_TESTFILES_HPP
#define QUARROWIND_TESTS_TESTFILES_HPP

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

// A whole file as bytes; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A file or folder name under the temporary folder that carries this
// process's id, so two runs of the tests at once (two build trees, a run
// beside CI) never share one.
inline std::filesystem::path tempPath(const std::string& name, const std::string& extension = {})
{
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + extension);
}

// tempPath for the test now running, for a fixture that keeps each test's
// files apart; a parameterised test's "/" is not taken for a folder.
inline std::filesystem::path tempPathForTest(const std::string& prefix)
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return tempPath(prefix + name);
}

// A throw-away folder at tempPath(name): made empty, and removed however the
// test leaves its scope, a failed assertion included.
class TempFolder
{
public:
    explicit TempFolder(const std::string& name) : m_path(tempPath(name))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The working folder as the test found it, put back however the test leaves
// its scope; the game reads its data relative to it.
class KeptWorkingFolder
{
public:
    KeptWorkingFolder() : m_saved(std::filesystem::current_path()) {}
    ~KeptWorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_saved, ignored);
    }
    KeptWorkingFolder(const KeptWorkingFolder&) = delete;
    KeptWorkingFolder& operator=(const KeptWorkingFolder&) = delete;

private:
    std::filesystem::path m_saved;
};

#endif
