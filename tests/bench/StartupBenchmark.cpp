// From the start of the program to its first picture on screen: the game
// (its title screen) against a minimal program of the same kind
// (startup_probe: the window and one text). Both run from the same game
// folder, started in turns, each watched from outside until its window first
// shows anything but black. Run under an X server:
//   build/tests/startup_benchmark [pairs [game executable]]
// It prints the medians and spreads of both and the median of the pairs'
// ratios (game over probe), with the load average before and after.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double GiveUpSeconds = 20.0;
constexpr int DefaultPairs = 15;

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

Window findByTitle(Display* display, Window parent, const std::string& title, const std::vector<Window>& old)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (title == name && std::find(old.begin(), old.end(), children[i]) == old.end())
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findByTitle(display, children[i], title, old);
    }
    if (children)
        XFree(children);
    return found;
}

// Anything but black in the window: the first picture is up.
bool showsSomething(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    // Only what lies on the screen can be read; without a window manager
    // the window may hang over its edge.
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    const int width = std::min(attributes.width, DisplayWidth(display, DefaultScreen(display)) - left);
    const int height = std::min(attributes.height, DisplayHeight(display, DefaultScreen(display)) - top);
    if (width <= 0 || height <= 0 || left < 0 || top < 0)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    // Read straight from the rows where the layout allows: a pixel at a time
    // through Xlib, a black window took milliseconds to look through.
    bool shown = false;
    if (image->bits_per_pixel == 32)
        for (int y = 0; y < image->height && !shown; ++y)
        {
            const char* const row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
            for (int x = 0; x < image->width && !shown; ++x)
            {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, row + 4 * x, sizeof pixel);
                shown = (pixel & 0xffffff) != 0;
            }
        }
    else
        for (int y = 0; y < image->height && !shown; ++y)
            for (int x = 0; x < image->width && !shown; ++x)
                shown = (XGetPixel(image, x, y) & 0xffffff) != 0;
    XDestroyImage(image);
    return shown;
}

// Seconds from the start of the program to its first picture; negative
// when none came.
double timeToFirstPicture(Display* display, const fs::path& bin, const char* program, const std::string& title)
{
    // Windows of that title already there (another program's) are not its.
    std::vector<Window> old;
    for (Window w; (w = findByTitle(display, DefaultRootWindow(display), title, old)) != 0;)
        old.push_back(w);
    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        if (::chdir(bin.c_str()) != 0)
            std::_Exit(127);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(program, program, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    double seconds = -1.0;
    Window window = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < GiveUpSeconds)
    {
        if (!window)
            window = findByTitle(display, DefaultRootWindow(display), title, old);
        // The picture was there when the server was asked, not only once the
        // answer had been looked through.
        const Clock::time_point asked = Clock::now();
        if (window && showsSomething(display, window))
        {
            seconds = std::chrono::duration<double>(asked - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.;
}

double loadAverage()
{
    double load = 0.;
    return getloadavg(&load, 1) == 1 ? load : -1.;
}

// A game folder of its own: the repository's data read-only, its castle
// copied, so the title screen lists rooms as in a real install.
fs::path makeRoot()
{
    const fs::path root = fs::temp_directory_path() / ("qw_startup_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Data/maps/current");
    fs::create_directories(root / "Data/screenshots");
    const fs::path data = fs::path(QW_SOURCE_DIR) / "Data";
    for (const char* entry : {"textures", "sound", "fonts"})
        fs::create_directory_symlink(data / entry, root / "Data" / entry);
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "maps/current"))
        fs::copy_file(entry.path(), root / "Data/maps/current" / entry.path().filename());
    return root;
}
} // namespace

int main(int argc, char** argv)
{
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultPairs;
    // Another build of the game may stand in, to compare builds against the
    // same probe.
    const std::string gameProgram = argc > 2 ? fs::absolute(argv[2]).string() : QW_GAME_EXECUTABLE;
    XSetErrorHandler(ignoreXError);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "startup_benchmark needs an X server (DISPLAY)\n");
        return 1;
    }
    // Another program's window under or over the one watched would show
    // through what is read of the screen.
    {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0, shown = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &up, &children, &count);
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            shown += XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
                     && attributes.width > 1 && attributes.height > 1;
        }
        if (children)
            XFree(children);
        if (shown > 0)
        {
            std::fprintf(stderr, "startup_benchmark needs an X display that shows no other window\n");
            return 1;
        }
    }
    const fs::path root = makeRoot();
    const double loadBefore = loadAverage();
    std::vector<double> game, probe, ratios;
    for (int i = 0; i < pairs; ++i)
    {
        // Either goes first in turn, so what the first leaves behind (files
        // in the page cache, a busy X server) favours neither.
        double g = 0., p = 0.;
        if (i % 2 == 0)
        {
            g = timeToFirstPicture(display, root / "bin", gameProgram.c_str(), "Quarrowind");
            p = timeToFirstPicture(display, root / "bin", QW_PROBE_EXECUTABLE, "Startup probe");
        }
        else
        {
            p = timeToFirstPicture(display, root / "bin", QW_PROBE_EXECUTABLE, "Startup probe");
            g = timeToFirstPicture(display, root / "bin", gameProgram.c_str(), "Quarrowind");
        }
        if (g < 0. || p < 0.)
        {
            std::fprintf(stderr, "no picture came (game %.3f, probe %.3f)\n", g, p);
            fs::remove_all(root);
            return 1;
        }
        game.push_back(g * 1000.);
        probe.push_back(p * 1000.);
        ratios.push_back(g / p);
    }
    fs::remove_all(root);
    XCloseDisplay(display);

    const auto spread = [](const std::vector<double>& v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    std::printf("pairs %d, load average %.1f before, %.1f after\n", pairs, loadBefore, loadAverage());
    std::printf("game to title   median %7.1f ms  (%.1f to %.1f)\n", median(game), spread(game).first,
                spread(game).second);
    std::printf("probe to text   median %7.1f ms  (%.1f to %.1f)\n", median(probe), spread(probe).first,
                spread(probe).second);
    std::printf("game / probe    median %7.2f     (%.2f to %.2f)\n", median(ratios), spread(ratios).first,
                spread(ratios).second);
    return 0;
}
