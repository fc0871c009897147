#include "FuzzSupport.hpp"

#include "Assert.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <system_error>
#include <unistd.h>

namespace fuzz
{
namespace
{
// Both overrides report success, so the streams never enter a failed state while their output is
// dropped.
class NullBuffer : public std::streambuf
{
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::string& privateFolder()
{
    static std::string path;
    return path;
}

// The error code form doesn't throw, which matters in an exit handler. abort skips exit handlers,
// so the folder and its last input remain after a crash.
void removeFolder()
{
    std::error_code error;
    std::filesystem::remove_all(privateFolder(), error);
}

[[noreturn]] void throwStop(const char* expression, const char* file, int line)
{
    throw AssertionStop{expression, file, line};
}
} // namespace

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Assert::setHandler(throwStop);

    const char* verbose = std::getenv("QW_FUZZ_VERBOSE");
    if (!verbose || std::string(verbose) != "1")
    {
        // The readers report every broken value; at thousands of inputs a
        // second that only slows the run. Sanitizer and libFuzzer reports
        // use the file descriptor and still show.
        static NullBuffer null;
        std::cout.rdbuf(&null);
        std::cerr.rdbuf(&null);
    }

    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    privateFolder() =
        ((error ? std::filesystem::path("/tmp") : base) / ("qw_fuzz_" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(privateFolder(), error);
    std::atexit(removeFolder);
}

const std::string& folder()
{
    return privateFolder();
}

// Before setUp the folder is empty text, and the name would be taken relative to the working
// directory.
std::string writeFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = privateFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the data, so the check below also catches late write errors such as a full
    // disk.
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

std::string writeFile(const std::string& name, const std::string& text)
{
    return writeFile(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void unexpected(const AssertionStop& stop)
{
    std::fprintf(stderr, "fuzz: unexpected assertion stop: %s, file %s, line %d\n", stop.expression, stop.file,
                 stop.line);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}
} // namespace fuzz
