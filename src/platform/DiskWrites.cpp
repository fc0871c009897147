#include "DiskWrites.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
// Flushes in flight at once: the disk serves them together, one at a time
// each waits a full round trip (a castle of 330 files took over a second).
constexpr std::size_t SyncThreads = 8;
constexpr mode_t NewFileMode = 0666; // less the umask

int removeTree(const char* path)
{
    std::error_code error;
    std::filesystem::remove_all(path, error);
    if (error)
    {
        errno = error.value();
        return -1;
    }
    return 0;
}

DiskWrites::Calls systemCalls()
{
    DiskWrites::Calls calls;
    calls.write = [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    calls.removeAll = &removeTree;
    return calls;
}

DiskWrites::Calls& active()
{
    static DiskWrites::Calls calls = systemCalls();
    return calls;
}

bool replacedCalls = false;

std::string failure(const std::string& what, const std::string& path, int error)
{
    return what + " " + path + ": " + std::strerror(error);
}

bool writeAll(int fd, const std::string& text, const std::string& path, std::string& problem)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = active().write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A write that takes nothing makes no progress: the disk is full.
            problem = failure("cannot write", path, written < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Flushing is not offered everywhere (some file systems refuse it for a
// folder); what cannot be flushed is written as well as it can be.
bool flush(int fd, const std::string& path, std::string& problem)
{
    if (active().fsync(fd) == 0 || errno == EINVAL)
        return true;
    problem = failure("cannot flush", path, errno);
    return false;
}

bool closeFile(int fd, const std::string& path, std::string& problem)
{
    if (::close(fd) == 0 || errno == EINTR)
        return true;
    problem = failure("cannot close", path, errno);
    return false;
}
} // namespace

void DiskWrites::setCalls(Calls calls)
{
    const Calls system = systemCalls();
    active() = Calls{calls.write ? calls.write : system.write, calls.fsync ? calls.fsync : system.fsync,
                     calls.rename ? calls.rename : system.rename, calls.removeAll ? calls.removeAll : system.removeAll};
    replacedCalls = calls.write || calls.fsync || calls.rename || calls.removeAll;
}

bool DiskWrites::systemCallsInstalled()
{
    return !replacedCalls;
}

bool DiskWrites::replaceFile(const std::string& path, const std::string& text, std::string& problem)
{
    bool created = false;
    return replaceFile(path, text, problem, created);
}

bool DiskWrites::replaceFile(const std::string& path, const std::string& text, std::string& problem, bool& created)
{
    created = false;
    const std::string temporary = path + ".new";
    // What a save that was cut short left: a link there is taken away, not
    // followed, and a read-only file does not stop the save.
    struct stat leftover;
    if (::lstat(temporary.c_str(), &leftover) == 0 && ::unlink(temporary.c_str()) != 0)
    {
        problem = failure("cannot remove", temporary, errno);
        return false;
    }
    // The new file keeps the old one's permissions.
    struct stat old;
    const mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : NewFileMode;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
    {
        problem = failure("cannot create", temporary, errno);
        return false;
    }
    created = true;
    bool written = writeAll(fd, text, temporary, problem) && flush(fd, temporary, problem);
    written = closeFile(fd, temporary, problem) && written;
    if (written && active().rename(temporary.c_str(), path.c_str()) != 0)
    {
        problem = failure("cannot rename " + temporary + " to", path, errno);
        written = false;
    }
    if (!written)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    // The new file stands whatever this says; it is only not sure to
    // survive a power cut.
    std::string unflushed;
    if (!syncFolder(folderOf(path), unflushed))
        std::cerr << "Warning: " << unflushed << std::endl;
    return true;
}

bool DiskWrites::writeFile(const std::string& path, const std::string& text, std::string& problem)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, NewFileMode);
    if (fd < 0)
    {
        problem = failure("cannot create", path, errno);
        return false;
    }
    const bool written = writeAll(fd, text, path, problem);
    return closeFile(fd, path, problem) && written;
}

bool DiskWrites::syncFiles(const std::vector<std::string>& paths, std::string& problem)
{
    std::atomic<std::size_t> next{0};
    std::mutex failed;
    bool synced = true;
    const auto work = [&]() {
        for (std::size_t i = next++; i < paths.size(); i = next++)
        {
            std::string mine;
            const int fd = ::open(paths[i].c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            bool done = fd >= 0;
            if (!done)
                mine = failure("cannot open", paths[i], errno);
            else
                done = flush(fd, paths[i], mine) && closeFile(fd, paths[i], mine);
            if (!done)
            {
                const std::lock_guard<std::mutex> lock(failed);
                if (synced)
                    problem = mine;
                synced = false;
            }
        }
    };
    std::vector<std::thread> threads;
    const std::size_t count = std::min(SyncThreads, paths.size());
    for (std::size_t i = 1; i < count; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return synced;
}

bool DiskWrites::syncFolder(const std::string& folder, std::string& problem)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        problem = failure("cannot open", folder, errno);
        return false;
    }
    const bool flushed = flush(fd, folder, problem);
    return closeFile(fd, folder, problem) && flushed;
}

bool DiskWrites::rename(const std::string& from, const std::string& to, std::string& problem)
{
    if (active().rename(from.c_str(), to.c_str()) == 0)
        return true;
    problem = failure("cannot rename " + from + " to", to, errno);
    return false;
}

bool DiskWrites::removeAll(const std::string& path, std::string& problem)
{
    if (active().removeAll(path.c_str()) == 0)
        return true;
    problem = failure("cannot remove", path, errno);
    return false;
}

std::string DiskWrites::folderOf(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::string parent = std::filesystem::path(trimmed).parent_path().string();
    return parent.empty() ? "." : parent;
}
