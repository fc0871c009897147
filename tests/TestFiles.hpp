#ifndef QUARROWIND_TESTS_TESTFILES_HPP
#define QUARROWIND_TESTS_TESTFILES_HPP

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A whole file as bytes; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

#endif
