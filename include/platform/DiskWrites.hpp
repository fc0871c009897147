#ifndef QUARROWIND_DISKWRITES_HPP
#define QUARROWIND_DISKWRITES_HPP

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// Every file the game writes for keeps goes through here, so that a crash,
// a full disk or a power cut never leaves half a file where a whole one was.
// A file is replaced by writing the new one beside it (NAME.new), flushing
// it to the disk, renaming it over the old one and flushing the folder.
class DiskWrites
{
public:
    // The calls that reach the disk; each answers as its system call does
    // (-1 with errno set on failure). A test swaps one for a failing one.
    // fsync may be called from several threads at once.
    struct Calls
    {
        std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
        std::function<int(int fd)> fsync;
        std::function<int(const char* from, const char* to)> rename;
        // Removes a file, a link (never followed) or a folder with all it
        // holds.
        std::function<int(const char* path)> removeAll;
    };

    // Installs calls; a member left empty is the system's own.
    static void setCalls(Calls calls);
    static void restoreCalls() { setCalls(Calls()); }
    // False while a test's calls stand in for any of the system's own.
    static bool systemCallsInstalled();

    // Puts a file holding exactly the text in place of path. False, with
    // the reason in problem, when anything failed: the old file is then as it
    // was and no NAME.new is left. A leftover NAME.new is never read; it is
    // replaced.
    static bool replaceFile(const std::string& path, const std::string& text, std::string& problem);
    // Like replaceFile, but also says whether the new file could be made at
    // all (a read-only folder) or failed later.
    static bool replaceFile(const std::string& path, const std::string& text, std::string& problem, bool& created);

    // Writes a new file whole, without flushing it (syncFiles does, many at a
    // time). An old file of that name is replaced in place.
    static bool writeFile(const std::string& path, const std::string& text, std::string& problem);

    // Flushes written files to the disk. One flush at a time costs a disk
    // round trip each, so they are flushed side by side.
    static bool syncFiles(const std::vector<std::string>& paths, std::string& problem);
    // Flushes a folder's own entries (what was made, renamed or removed in it).
    static bool syncFolder(const std::string& folder, std::string& problem);

    // Through the installed calls; false with the reason in problem.
    static bool rename(const std::string& from, const std::string& to, std::string& problem);
    // Nothing there counts as removed.
    static bool removeAll(const std::string& path, std::string& problem);

    // "../Data/maps" for "../Data/maps/current", "." for a bare name.
    static std::string folderOf(const std::string& path);
};

#endif
