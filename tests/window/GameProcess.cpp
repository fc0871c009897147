#include "GameProcess.hpp"
#include "TestFiles.hpp"

#include <X11/Xlib.h>

#include <SFML/Graphics/Image.hpp>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
// Window tests never need a sound card. Set once before any test runs, so
// that a test asking for the same is no change of the environment.
const bool nullAudio = (setenv("ALSOFT_DRIVERS", "null", 0), true);
} // namespace

namespace GameProcess
{
namespace
{
// Xlib allocates the name, so it is copied into title and then freed. On false, title keeps its
// former content.
bool titleOf(Display* display, Window window, std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name)
    {
        title = name;
        XFree(name);
        return true;
    }
    return false;
}

Window searchTree(Display* display, Window parent, const std::string& title)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        std::string name;
        XWindowAttributes attributes;
        if (titleOf(display, children[i], name) && name == title
            && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        else
            found = searchTree(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

// Xlib ignores the value returned here; the failed call still reports through its own status. The
// handler holds for the whole process, not for one display.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

Display* openDisplay()
{
    // A failed request must fail the check that made it, not end the tests.
    XSetErrorHandler(ignoreXError);
    // Connects to the server named by DISPLAY and returns null when that fails, which the caller
    // must check.
    return XOpenDisplay(nullptr);
}

void closeDisplay(Display* display)
{
    XCloseDisplay(display);
}

// X allows no window of zero width or height, so (0, 0) cannot be mistaken for a real size.
std::pair<int, int> windowSize(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {0, 0};
    return {attributes.width, attributes.height};
}

std::pair<int, int> windowPosition(Display* display, Window window)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

std::pair<int, int> screenSize(Display* display)
{
    return {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

bool waitForPosition(Display* display, Window window, std::pair<int, int> position, double seconds)
{
    // The program moves its window only after it has shown it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (windowPosition(display, window) != position)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

::testing::AssertionResult becomesCentred(Display* display, Window window, std::pair<int, int> size, double seconds)
{
    const std::pair<int, int> screen = screenSize(display);
    const std::pair<int, int> centred((screen.first - size.first) / 2, (screen.second - size.second) / 2);
    if (waitForPosition(display, window, centred, seconds))
        return ::testing::AssertionSuccess();
    const std::pair<int, int> at = windowPosition(display, window);
    return ::testing::AssertionFailure() << "at " << at.first << ", " << at.second << ", not " << centred.first << ", "
                                         << centred.second;
}

fs::path makeGameRoot(const std::string& name)
{
    const fs::path root = tempPath("qw_game_" + name);
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "Data" / "screenshots");
    fs::create_directories(root / "Data" / "maps" / "current");
    fs::create_directories(root / "Data" / "fonts");
    const fs::path repoData = fs::path(QW_SOURCE_DIR) / "Data";
    // Everything read-only comes from the repository; what the game writes
    // stays in this root.
    for (const char* entry : {"textures", "sound", "maps/prefabRooms"})
        if (fs::exists(repoData / entry))
            fs::create_directory_symlink(repoData / entry, root / "Data" / entry);
    const fs::path vera = "/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf";
    fs::copy_file(fs::exists(repoData / "fonts/VeraMono.ttf") ? repoData / "fonts/VeraMono.ttf" : vera,
                  root / "Data/fonts/VeraMono.ttf");
    if (fs::exists(repoData / "fonts/Righteous-Regular.ttf"))
        fs::copy_file(repoData / "fonts/Righteous-Regular.ttf", root / "Data/fonts/Righteous-Regular.ttf");
    return root;
}

pid_t start(const fs::path& root, const fs::path& output)
{
    Launch launch;
    launch.output = output;
    return start(root, launch);
}

pid_t start(const fs::path& root, const Launch& launch)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        if (!launch.output.empty() && !std::freopen(launch.output.c_str(), "w", stdout))
            std::_Exit(127);
        if (!launch.errors.empty() && !std::freopen(launch.errors.c_str(), "w", stderr))
            std::_Exit(127);
        if (::chdir((root / "bin").c_str()) != 0)
            std::_Exit(127);
        ::setenv("ALSOFT_DRIVERS", "null", 0);
        for (const auto& variable : launch.environment)
            ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
        ::execl(QW_GAME_EXECUTABLE, QW_GAME_EXECUTABLE, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    return pid;
}

// Polls instead of blocking so that the time limit can be kept. With a limit of 0 the loop is
// never entered and the process is killed at once.
int waitForExit(pid_t pid, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // An exit code of 3 comes back as 3, a segmentation fault (signal 11) as 139. The process
        // is reaped by then, so its pid must not be waited for again.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

Window findWindow(Display* display, const std::string& title, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (Window window = searchTree(display, DefaultRootWindow(display), title))
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

void placeAtOrigin(Display* display, Window window)
{
    XMoveWindow(display, window, 0, 0);
    // Waits until the server has handled the move, so a following screenshot finds the window at
    // its new place.
    XSync(display, False);
}

void requestClose(Display* display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, which is the
    // game.
    XSendEvent(display, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the request could stay in Xlib's buffer.
    XFlush(display);
}

bool mapKey(Display* display, const std::string& keyName)
{
    const KeySym keysym = XStringToKeysym(keyName.c_str());
    if (keysym == NoSymbol)
        return false;
    if (XKeysymToKeycode(display, keysym) != 0)
        return true;
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    // The table has perCode entries for each keycode, starting at first. With first 8 and perCode
    // 7, keycode 200 owns entries 1344 to 1350.
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (!map)
        return false;
    int freeCode = 0;
    // Looks from the top for a keycode whose entries are all empty, so no key in use loses its
    // meaning.
    for (int code = last; code >= first && freeCode == 0; --code)
    {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - first) * perCode + i] == NoSymbol;
        if (empty)
            freeCode = code;
    }
    XFree(map);
    if (freeCode == 0)
        return false;
    // The same symbol without and with Shift.
    KeySym symbols[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, freeCode, 2, symbols, 1);
    XSync(display, False);
    // An error in the change request is swallowed by ignoreXError, so only a new lookup shows
    // whether the key exists now.
    return XKeysymToKeycode(display, keysym) != 0;
}

bool pressKey(Window window, const std::string& keyName)
{
    // Without a window manager the window must be given the focus first;
    // xdotool then types through the XTEST extension like a real keyboard.
    const std::string id = std::to_string(window);
    const std::string command = "xdotool windowfocus --sync " + id + " key " + keyName + " >/dev/null 2>&1";
    // The exit status is the only sign of failure, as the output is discarded. A missing xdotool
    // also gives a status other than 0.
    return std::system(command.c_str()) == 0;
}

bool holdKey(Window window, const std::string& keyName, double seconds)
{
    const std::string id = std::to_string(window);
    const std::string command = "xdotool windowfocus --sync " + id + " keydown " + keyName + " sleep "
                                + std::to_string(seconds) + " keyup " + keyName + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool pressKeySeen(Display* display, Window window, const std::string& keyName)
{
    const KeySym keysym = XStringToKeysym(keyName.c_str());
    if (keysym == NoSymbol)
        return false;
    // Key presses may be selected by any number of clients.
    XSelectInput(display, window, KeyPressMask);
    // xdotool is a separate client, so the selection must have reached the server before the key
    // is sent, or the press could be missed.
    XSync(display, False);
    const bool pressed = pressKey(window, keyName);
    bool seen = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (pressed && !seen && std::chrono::steady_clock::now() < end)
    {
        XEvent event;
        // Does not block, so the two-second limit holds. Other keys are taken from the queue and
        // ignored. Index 0 is the symbol without Shift: "a" can match, "A" cannot.
        if (XCheckWindowEvent(display, window, KeyPressMask, &event))
            seen = XLookupKeysym(&event.xkey, 0) == keysym;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSelectInput(display, window, NoEventMask);
    XSync(display, False);
    return seen;
}

std::pair<int, int> iconSize(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, icon, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            != Success
        || !data)
        return {0, 0};
    std::pair<int, int> size{0, 0};
    if (format == 32 && count == 2)
    {
        // 32-bit properties come as longs: width, then height.
        const long* values = reinterpret_cast<const long*>(data);
        size = {static_cast<int>(values[0]), static_cast<int>(values[1])};
    }
    XFree(data);
    return size;
}

bool screenshot(Display* display, Window window, const fs::path& png)
{
    // Without a window manager a window may reach past the screen's edge,
    // where X has no pixels: grab the visible part from the root window.
    XWindowAttributes attributes;
    XWindowAttributes rootAttributes;
    const Window root = DefaultRootWindow(display);
    if (!XGetWindowAttributes(display, window, &attributes) || !XGetWindowAttributes(display, root, &rootAttributes))
        return false;
    int x0 = 0, y0 = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, root, 0, 0, &x0, &y0, &child);
    // Clips the window to the screen. A 1024 x 576 window at (-10, 300) on a 1280 x 720 screen
    // gives left 0, right 1014, top 300 and bottom 720, a picture of 1014 x 420. Whatever covers
    // the window is in the picture too.
    const int left = std::max(0, x0), top = std::max(0, y0);
    const int right = std::min(rootAttributes.width, x0 + attributes.width);
    const int bottom = std::min(rootAttributes.height, y0 + attributes.height);
    if (right <= left || bottom <= top)
        return false;
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return false;
    sf::Image out;
    out.create(static_cast<unsigned>(right - left), static_cast<unsigned>(bottom - top));
    for (int y = 0; y < bottom - top; ++y)
        for (int x = 0; x < right - left; ++x)
        {
            // Reads the pixel as 0xRRGGBB: 0xFF8000 becomes red 255, green 128, blue 0.
            const unsigned long pixel = XGetPixel(image, x, y);
            out.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y),
                         sf::Color((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
        }
    XDestroyImage(image);
    fs::create_directories(png.parent_path());
    return out.saveToFile(png.string());
}
} // namespace GameProcess
