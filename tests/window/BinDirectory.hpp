#ifndef QUARROWIND_BINDIRECTORY_HPP
#define QUARROWIND_BINDIRECTORY_HPP

// Window tests that load the generated data run from bin/, as the game does,
// so "../Data/" is that data.

#include <filesystem>

// Changes into bin/ and returns the folder to go back to.
inline std::filesystem::path enterBinDirectory()
{
    const std::filesystem::path old = std::filesystem::current_path();
    const std::filesystem::path bin = std::filesystem::path(QW_SOURCE_DIR) / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::current_path(bin);
    return old;
}

// Empty when the test never entered bin/ (it was skipped).
inline void leaveBinDirectory(const std::filesystem::path& old)
{
    if (!old.empty())
        std::filesystem::current_path(old);
}

#endif
