#ifndef QUARROWIND_TESTS_GAMEPROCESS_HPP
#define QUARROWIND_TESTS_GAMEPROCESS_HPP

// Runs the real program under the test X server and talks to its window the
// way a window manager would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <sys/types.h>

// Kept free of the X headers: their macros (None, Status...) clash with
// GoogleTest's names.
struct _XDisplay;
using Display = _XDisplay;
using Window = unsigned long;

namespace GameProcess
{
Display* openDisplay();
void closeDisplay(Display* display);
// Width and height of a window, or (0, 0).
std::pair<int, int> windowSize(Display* display, Window window);
// Where a window's top-left corner is on the screen.
std::pair<int, int> windowPosition(Display* display, Window window);
// Width and height of the display's screen.
std::pair<int, int> screenSize(Display* display);
// Waits until the window stands there; false when it does not in time.
bool waitForPosition(Display* display, Window window, std::pair<int, int> position, double seconds);
// Waits until a window of that size stands in the middle of the screen; the
// failure says where it stands instead.
::testing::AssertionResult becomesCentred(Display* display, Window window, std::pair<int, int> size, double seconds);

// A throw-away project root: bin/ to run from and Data/ with the folders and
// fonts the game needs; the repository's generated data is linked in
// read-only where it exists.
std::filesystem::path makeGameRoot(const std::string& name);

// How the game is started beyond its working directory.
struct Launch
{
    std::filesystem::path output; // standard output goes here, when given
    std::filesystem::path errors; // standard error goes here, when given
    // Set over the tests' own environment (which plays sound through the
    // null driver unless it says otherwise).
    std::vector<std::pair<std::string, std::string>> environment;
};

// Starts the game with bin/ of the root as working directory; its standard
// output goes to the file given, when one is.
pid_t start(const std::filesystem::path& root, const std::filesystem::path& output = {});
pid_t start(const std::filesystem::path& root, const Launch& launch);

// Waits for the process; returns its exit code, 128 plus the signal that
// ended it, or -1 on a timeout (the process is then killed). A crash is
// thus never taken for a process that kept running.
int waitForExit(pid_t pid, double seconds);

// The top-level window with this title, or 0 when none appears in time.
Window findWindow(Display* display, const std::string& title, double seconds);

// Moves the window to the top-left corner, fully on screen (there is no
// window manager to place it).
void placeAtOrigin(Display* display, Window window);

// What a window manager sends when the user clicks the close button.
void requestClose(Display* display, Window window);

// Gives a key the default keymap lacks (F13 and up) a keycode of its own for
// good. Left to xdotool, the mapping is made and undone around the press, and
// the program may look the keycode up after it is gone.
bool mapKey(Display* display, const std::string& keyName);

// Presses and releases a key by its X keysym name (xdotool); false when
// xdotool could not do it.
bool pressKey(Window window, const std::string& keyName);

// Holds a key down for this long, so the X server repeats it as it repeats
// a real key, then lets it go; false when xdotool could not do it.
bool holdKey(Window window, const std::string& keyName, double seconds);

// Presses a key as pressKey does while listening at the window as a second
// client: true only when the window really received that key.
bool pressKeySeen(Display* display, Window window, const std::string& keyName);

// Width and height of the icon the program gave its window, or (0, 0).
std::pair<int, int> iconSize(Display* display, Window window);

// The window's contents as a PNG file.
bool screenshot(Display* display, Window window, const std::filesystem::path& png);
} // namespace GameProcess

#endif
