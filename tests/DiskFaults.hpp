#ifndef QUARROWIND_TESTS_DISKFAULTS_HPP
#define QUARROWIND_TESTS_DISKFAULTS_HPP

// Disk failures on demand: the game's writes go through DiskWrites, whose
// calls a test replaces for as long as a DiskFault lives.

#include "DiskWrites.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

class DiskFault
{
public:
    explicit DiskFault(DiskWrites::Calls calls) { DiskWrites::setCalls(std::move(calls)); }
    ~DiskFault() { DiskWrites::restoreCalls(); }
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;

    // A disk that fills after `room` more bytes.
    static DiskWrites::Calls fullAfter(std::size_t room)
    {
        DiskWrites::Calls calls;
        auto left = std::make_shared<std::size_t>(room);
        calls.write = [left](int fd, const void* data, std::size_t size) -> ssize_t {
            if (*left == 0)
            {
                errno = ENOSPC;
                return -1;
            }
            const std::size_t taken = std::min(size, *left);
            *left -= taken;
            return ::write(fd, data, taken);
        };
        return calls;
    }

    // Writes into the files for which `fails` says so find the disk full.
    static DiskWrites::Calls writeFails(std::function<bool(const std::string& path)> fails)
    {
        DiskWrites::Calls calls;
        calls.write = [fails](int fd, const void* data, std::size_t size) -> ssize_t {
            if (fails(pathOf(fd)))
            {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, size);
        };
        return calls;
    }

    // The file an open descriptor names.
    static std::string pathOf(int fd)
    {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
    }

    // Every flush fails: the data never reached the disk.
    static DiskWrites::Calls flushFails()
    {
        DiskWrites::Calls calls;
        calls.fsync = [](int) {
            errno = EIO;
            return -1;
        };
        return calls;
    }

    // The renames for which `fails` says so fail; the others are done.
    static DiskWrites::Calls renameFails(std::function<bool(const std::string& from, const std::string& to)> fails)
    {
        DiskWrites::Calls calls;
        calls.rename = [fails](const char* from, const char* to) {
            if (fails(from, to))
            {
                errno = EIO;
                return -1;
            }
            return ::rename(from, to);
        };
        return calls;
    }

    // Removing what `fails` names fails, as in a folder without write
    // permission; the rest is removed.
    static DiskWrites::Calls removeFails(std::function<bool(const std::string& path)> fails)
    {
        DiskWrites::Calls calls;
        calls.removeAll = [fails](const char* path) {
            if (fails(path))
            {
                errno = EACCES;
                return -1;
            }
            std::error_code error;
            std::filesystem::remove_all(path, error);
            errno = error.value();
            return error ? -1 : 0;
        };
        return calls;
    }

    // Ends with `suffix`.
    static bool endsWith(const std::string& text, const std::string& suffix)
    {
        return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
};

#endif
