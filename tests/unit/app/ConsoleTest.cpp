#include "Console.hpp"
#include "InputMapping.hpp"

#include "DiskFaults.hpp"
#include "TestFiles.hpp"
#include "TestFont.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>

namespace
{
namespace fs = std::filesystem;

class ConsoleTest : public testing::Test
{
protected:
    ConsoleTest() : console(testFont()), dir(tempPath("qw_console"))
    {
        fs::create_directories(dir);
        // A settings command like the game's: rejects what does not parse.
        console.addItem("set_level", {[this](std::vector<std::string> words, std::uint32_t& flags) {
                                          if (words.empty() || words[0] == "bad")
                                              return std::string("rejected");
                                          level = words[0];
                                          flags |= Console::Changed | Console::ReplaceAll;
                                          return "level " + level;
                                      },
                                      "param <level>", Console::Config});
        console.addItem("set_slot", {[](std::vector<std::string> words, std::uint32_t& flags) {
                                         if (words.size() == 2)
                                             flags |= Console::Changed;
                                         return std::string();
                                     },
                                     "", Console::Config});
        console.addItem("args", {[this](std::vector<std::string> words, std::uint32_t&) {
                                     received = words;
                                     return std::string();
                                 },
                                 "", 0});
    }
    ~ConsoleTest() override { fs::remove_all(dir); }

    std::string lastOutput() const { return console.getOutput().empty() ? "" : console.getOutput().back(); }

    Console console;
    fs::path dir;
    std::string level;
    std::vector<std::string> received;
};

// The quoted argument runs from the first quote to the last, so quotes inside it stay and what
// follows is dropped: x "quoted " text" tail gives x and quoted " text. An empty pair of quotes
// gives no word, not an empty one.
TEST_F(ConsoleTest, ParsesWordsAndQuotedArgument)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"args one  two ", {"one", "two"}},
        {"args \"a b c\"", {"a b c"}},
        {"args x \"quoted \" text\" tail", {"x", "quoted \" text"}},
        {"args \"\"", {}},
    };
    for (const Case& c : cases)
    {
        // args overwrites this marker, so a line that never reaches the command cannot pass on
        // words from the case before.
        received = {"untouched"};
        console.execute(c.line);
        EXPECT_EQ(received, c.words) << c.line;
    }
    // Only spaces before the quote: the quoted text is the command name.
    console.execute("   \"frobnicate\"");
    EXPECT_EQ(lastOutput(), "frobnicate: unknown command.");
}

TEST_F(ConsoleTest, UnknownCommandIsReportedAndKeptInHistory)
{
    console.execute("frobnicate now");
    EXPECT_EQ(lastOutput(), "frobnicate: unknown command.");
    EXPECT_EQ(console.getHistory().back(), "frobnicate now");
}

TEST_F(ConsoleTest, BlankLineRunsNothingAndStaysInInput)
{
    // Spaces alone hold no command name, so execute leaves them in the input and adds nothing to
    // the history.
    console.execute("   ");
    EXPECT_EQ(console.getInput(), "   ");
    EXPECT_TRUE(console.getHistory().empty());
}

TEST_F(ConsoleTest, HistoryAndOutputAreBounded)
{
    // Eleven lines against a limit of ten push out the oldest, line0.
    for (int i = 0; i < 11; ++i)
        console.execute("echo line" + std::to_string(i));
    ASSERT_EQ(console.getHistory().size(), 10u);
    EXPECT_EQ(console.getHistory().front(), "echo line1");
    // Thirty prints overflow the 24 kept lines, so the echo replies go and then p0 to p5: 30 - 24
    // = 6.
    for (int i = 0; i < 30; ++i)
        console.print("p" + std::to_string(i));
    ASSERT_EQ(console.getOutput().size(), 24u);
    EXPECT_EQ(console.getOutput().front(), "p6");
}

TEST_F(ConsoleTest, KeyboardEditingAndHistoryBrowsing)
{
    auto key = [this](sf::Keyboard::Key code) {
        sf::Event e;
        e.type = sf::Event::KeyPressed;
        e.key = {code, false, false, false, false};
        console.handleEvent(e);
    };
    auto type = [this](sf::Uint32 c) {
        sf::Event e;
        e.type = sf::Event::TextEntered;
        e.text.unicode = c;
        console.handleEvent(e);
    };
    for (char c : std::string("echo hi"))
        type(static_cast<sf::Uint32>(c));
    type(8);    // control characters are ignored
    type(0xE9); // so is anything above 126
    key(sf::Keyboard::BackSpace);
    EXPECT_EQ(console.getInput(), "echo h");
    key(sf::Keyboard::Return);
    EXPECT_EQ(lastOutput(), "h");
    console.execute("echo two");
    key(sf::Keyboard::Up);
    EXPECT_EQ(console.getInput(), "echo two");
    key(sf::Keyboard::Up);
    EXPECT_EQ(console.getInput(), "echo h");
    key(sf::Keyboard::Down);
    EXPECT_EQ(console.getInput(), "echo h"); // first Down shows the same line again
    key(sf::Keyboard::Down);
    EXPECT_EQ(console.getInput(), "echo two");

    console.setInput("");
    for (int i = 0; i < 101; ++i)
        type('x');
    EXPECT_EQ(console.getInput().size(), 100u);
}

TEST_F(ConsoleTest, BuiltInReplies)
{
    struct Case
    {
        const char* line;
        const char* reply;
    };
    // The cases run in order on one console, and some rest on earlier ones. Cheats start enabled,
    // so the first cheats_enable turns them off and the second on again; bind f1 reports what bind
    // F1 echo set. bind lower-cases the key name, and without a command it reports the binding
    // instead of changing it. echo prints just its first word.
    const Case cases[] = {
        {"echo", " echo Usage: <string> prints a string to the console"},
        {"echo hello world", "hello"},
        {"help bind", "bind: params <input> <command> bind console command to input event such as key or mouse "
                      "button presses"},
        {"help args", "args: No help available."},
        {"help nothing", "nothing: command not found."},
        {"cheats_enable", "set cheats enabled to false"},
        {"cheats_enable", "set cheats enabled to true"},
        {"exec", "No file specified. Usage: <string> filename"},
        {"bind", "bind: parameters <input> <command>"},
        {"bind tab show", "show: command not found."},
        {"bind mouse_left echo", "mouse_left: invalid input (did you mean to use lower_case?)"},
        {"bind TAB", "tab not currently bound to any command."},
        {"bind F1 echo", "bound f1 to: 'echo'"},
        {"bind f1", "f1 currently bound to: echo"},
    };
    for (const Case& c : cases)
    {
        console.execute(c.line);
        EXPECT_EQ(lastOutput(), c.reply) << c.line;
    }
}

TEST_F(ConsoleTest, HelpWithoutArgumentsListsCommands)
{
    console.execute("help");
    const std::list<std::string>& out = console.getOutput();
    EXPECT_EQ(out.back(), "Help usage: type help <command> to display any available information for that command.");
    // 8 built-ins and the 3 test commands, in name order, then the count.
    EXPECT_EQ(*std::next(out.rbegin()), "11 commands found");
    // args sorts before the built-ins, and its empty help text leaves nothing after the colon.
    EXPECT_EQ(out.front(), "args: ");
}

TEST_F(ConsoleTest, CheatCommandsNeedCheats)
{
    console.addItem("god",
                    {[](std::vector<std::string>, std::uint32_t&) { return std::string("on"); }, "", Console::Cheat});
    console.execute("cheats_enable");
    console.execute("god");
    EXPECT_EQ(lastOutput(), "god cannot execute without cheats enabled");
    console.execute("cheats_enable");
    console.execute("god");
    EXPECT_EQ(lastOutput(), "on");
}

TEST_F(ConsoleTest, BindingsMapKeyCodesAndRecordOneLinePerCommand)
{
    console.execute("bind escape echo");
    ASSERT_NE(console.findBinding(99), nullptr); // "escape" is F15's code
    EXPECT_EQ(console.findBinding(36), nullptr); // the Escape key stays free
    // Two keys may run one command, but the record keeps one line per command, so this replaces
    // "bind escape echo". The repeat replaces itself instead of adding a copy.
    console.execute("bind f1 echo");
    console.execute("bind f1 echo");
    EXPECT_EQ(console.getConfigLines(), (std::vector<std::string>{"bind f1 echo"}));
    EXPECT_NE(console.findBinding(99), nullptr); // both keys stay bound

    console.execute("bind f10 args");
    console.execute("bind f1 args"); // another key on the same command: only the later line
    // That one bind removed two lines: "bind f1 echo" for its key and "bind f10 args" for its
    // command. The bindings themselves are separate from the record, so f10 still runs args.
    EXPECT_EQ(console.getConfigLines(), (std::vector<std::string>{"bind f1 args"}));
    EXPECT_EQ(*console.findBinding(InputMapping::getKey("f10")), "args");
}

TEST_F(ConsoleTest, RebindingAKeyReplacesItsOwnLineOnly)
{
    // Names that begin with the re-bound one (f1: f10 to f15) keep their lines.
    console.execute("bind F1 echo");
    console.execute("bind f10 args");
    console.execute("bind f15 help");
    // The old line is found by its key, even though it was typed as F1. Matching f1 as a mere
    // prefix would also delete the f10 and f15 lines.
    console.execute("bind f1 list_commands");
    EXPECT_EQ(console.getConfigLines(),
              (std::vector<std::string>{"bind f10 args", "bind f15 help", "bind f1 list_commands"}));
    EXPECT_EQ(*console.findBinding(InputMapping::getKey("f1")), "list_commands");
    EXPECT_EQ(*console.findBinding(InputMapping::getKey("f10")), "args");
}

TEST_F(ConsoleTest, RecordedLinesFollowReplaceRules)
{
    console.execute("set_level 40");
    console.execute("set_level 60");
    console.execute("set_slot a left");
    console.execute("set_slot q left");
    console.execute("set_slot d right");
    EXPECT_EQ(console.getConfigLines(),
              (std::vector<std::string>{"set_level 60", "set_slot q left", "set_slot d right"}));
}

TEST_F(ConsoleTest, RejectedLineNeverReplacesGoodOne)
{
    console.execute("set_level 60");
    // Neither this nor the call without a word sets Changed, so the recorded 60 survives.
    console.execute("set_level bad");
    console.execute("set_level");
    EXPECT_EQ(console.getConfigLines(), (std::vector<std::string>{"set_level 60"}));
}

TEST_F(ConsoleTest, ExecRunsScriptAndAddsExtension)
{
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before exec opens it. The carriage return must be stripped, or the reply would not match the
    // plain name below.
    std::ofstream(dir / "startup.con") << "echo first\nfrobnicate\r\nset_level 7\n";
    console.execute("exec " + (dir / "startup").string());
    EXPECT_EQ(level, "7");
    EXPECT_EQ(lastOutput(), "Finished executing " + (dir / "startup.con").string());
    const std::list<std::string>& out = console.getOutput();
    EXPECT_NE(std::find(out.begin(), out.end(), "first"), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), "frobnicate: unknown command."), out.end());

    console.execute("exec " + (dir / "startup.con").string());
    EXPECT_EQ(lastOutput(), "Finished executing " + (dir / "startup.con").string());
    console.execute("exec " + (dir / "missing").string());
    EXPECT_EQ(lastOutput(), "Could not open " + (dir / "missing.con").string());
}

TEST_F(ConsoleTest, ScriptSettingRejectedHereIsKeptForExport)
{
    // "give" stands for a command that exists only inside a room.
    std::ofstream(dir / "settings.con") << "set_level bad\nbind f2 echo\necho not a setting\nbind f5 give\n"
                                           "bind f6\nbind mouse_left echo\n";
    // Run from a script, a refused setting stays on record, unlike one typed by hand, so the
    // export does not lose it. Four lines qualify: echo is no setting, and bind f6 without a
    // command changes nothing.
    console.execute("exec " + (dir / "settings").string());
    console.execute("export_config " + (dir / "out").string());
    EXPECT_EQ(lastOutput(), "Wrote 4 lines to " + (dir / "out.con").string());
    EXPECT_EQ(readFile(dir / "out.con"), "set_level bad\nbind f2 echo\nbind f5 give\nbind mouse_left echo\n");

    // A good line of the same command or key later in the run replaces it.
    console.execute("set_level 5");
    console.execute("bind f5 args");
    console.execute("export_config " + (dir / "out.con").string());
    // Replaced lines lose their place and the new ones join at the end, so the level and f5 lines
    // now come last.
    EXPECT_EQ(readFile(dir / "out.con"), "bind f2 echo\nbind mouse_left echo\nset_level 5\nbind f5 args\n");
}

// Compares whole lines, and counts just those still in the bounded output.
std::size_t countOf(const std::list<std::string>& lines, const std::string& line)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// A script asking to run itself again, under any spelling of its path, is
// refused; without that, three such lines ran it thousands of times.
TEST_F(ConsoleTest, ScriptThatRunsItselfAgainIsRefused)
{
    const fs::path script = dir / "loop.con";
    const std::string otherSpelling = (dir / "." / "loop").string();
    std::ofstream(script) << "echo again\nexec " << script.string() << "\nexec " << script.string() << "\nexec "
                          << otherSpelling << "\n";
    // This run prints "again" once and meets three exec lines, two with its own path and one
    // through "/./", which must be recognised as the same file. The refusal repeats the path as
    // given, with .con added.
    console.execute("exec " + script.string());
    const std::list<std::string>& out = console.getOutput();
    EXPECT_EQ(countOf(out, "again"), 1u);
    EXPECT_EQ(countOf(out, "Not executing " + script.string() + ": it is already running"), 2u);
    EXPECT_EQ(countOf(out, "Not executing " + otherSpelling + ".con: it is already running"), 1u);
    EXPECT_EQ(lastOutput(), "Finished executing " + script.string());
    // Once it has finished it may run again.
    console.execute("exec " + script.string());
    EXPECT_EQ(countOf(console.getOutput(), "again"), 2u);
}

// Scripts run one after another still count: one command line starts at most
// MaxScriptsPerLine of them, and the next line starts afresh.
TEST_F(ConsoleTest, ScriptsStartedByOneLineAreBounded)
{
    // The count command holds a reference to this local, so it must not run after the test body
    // ends.
    int runs = 0;
    console.addItem("count", {[&runs](std::vector<std::string>, std::uint32_t&) {
                                  ++runs;
                                  return std::string();
                              },
                              "", 0});
    const fs::path leaf = dir / "leaf.con";
    std::ofstream(leaf) << "count\n";
    const fs::path fan = dir / "fan.con";
    {
        // The enclosing block closes the stream, and so flushes it, before exec reads the file.
        std::ofstream out(fan);
        // With a limit of N the fan asks for N + 5 leaves. The fan uses one start itself, so N - 1
        // leaves run and (N + 5) - (N - 1) = 6 are refused.
        for (int i = 0; i < Console::MaxScriptsPerLine + 5; ++i)
            out << "exec " << leaf.string() << "\n";
    }
    console.execute("exec " + fan.string());
    EXPECT_EQ(runs, Console::MaxScriptsPerLine - 1) << "the outer script is one of them";
    EXPECT_EQ(countOf(console.getOutput(),
                      "Not executing " + leaf.string() + ": too many scripts started by one command line"),
              6u);
    EXPECT_EQ(lastOutput(), "Finished executing " + fan.string());

    console.execute("exec " + leaf.string());
    EXPECT_EQ(runs, Console::MaxScriptsPerLine);
}

// A chain of different scripts ends at the depth limit.
TEST_F(ConsoleTest, ScriptChainsAreNestedOnlySoDeep)
{
    // Longer than the limit of eight nested scripts: chain0 to chain7 run and chain8 is refused,
    // so the last script's request for a file that does not exist is not reached.
    const int length = 12;
    for (int i = 0; i < length; ++i)
        std::ofstream(dir / ("chain" + std::to_string(i) + ".con"))
            << "echo link" << i << "\nexec " << (dir / ("chain" + std::to_string(i + 1))).string() << "\n";
    console.execute("exec " + (dir / "chain0").string());
    const std::list<std::string>& out = console.getOutput();
    EXPECT_EQ(countOf(out, "link7"), 1u);
    EXPECT_EQ(countOf(out, "link8"), 0u);
    EXPECT_EQ(countOf(out, "Not executing " + (dir / "chain8.con").string() + ": scripts nested too deeply"), 1u);
}

// Lines as a player writes them by hand: blanks at the end, a quoted value.
// What comes back at the next start is what the line did.
TEST_F(ConsoleTest, HandWrittenLinesAreKeptAsTheyActed)
{
    std::ofstream(dir / "hand.con") << "set_slot j left \nset_slot k right \nset_level \"30\"\nset_level  bad \n";
    console.execute("exec " + (dir / "hand").string());
    EXPECT_EQ(level, "30");
    console.execute("export_config " + (dir / "hand").string());
    EXPECT_EQ(readFile(dir / "hand.con"), "set_slot j left\nset_slot k right\nset_level 30\nset_level  bad \n")
        << "a line that was rejected is kept as it was written";

    Console next(testFont());
    std::string nextLevel;
    next.addItem("set_level", {[&nextLevel](std::vector<std::string> words, std::uint32_t& flags) {
                                   if (words.empty() || words[0] == "bad")
                                       return std::string("rejected");
                                   nextLevel = words[0];
                                   flags |= Console::Changed | Console::ReplaceAll;
                                   return std::string();
                               },
                               "", Console::Config});
    next.execute("exec " + (dir / "hand").string());
    EXPECT_EQ(nextLevel, "30");

    // A quoted value with blanks is written back quoted.
    console.execute("set_level \"a b\"");
    EXPECT_EQ(console.getConfigLines().back(), "set_level \"a b\"");
    EXPECT_EQ(Console::lineWords(console.getConfigLines().back()), (std::vector<std::string>{"set_level", "a b"}));
}

TEST_F(ConsoleTest, ExportThatFailsKeepsTheScriptThatWasThere)
{
    const fs::path script = dir / "default.con";
    for (int i = 0; i < 26; ++i)
        console.execute("set_slot k" + std::to_string(i) + " control" + std::to_string(i));
    console.execute("export_config " + script.string());
    ASSERT_EQ(lastOutput(), "Wrote 26 lines to " + script.string());
    const std::string saved = readFile(script);

    console.execute("set_level 5");
    const struct
    {
        const char* name;
        DiskWrites::Calls calls;
    } cases[] = {
        {"a disk full after 100 bytes", DiskFault::fullAfter(100)},
        {"a flush that fails", DiskFault::flushFails()},
        {"a rename that fails", DiskFault::renameFails([](const std::string&, const std::string&) { return true; })},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        DiskFault fault(test.calls);
        console.execute("export_config " + script.string());
        EXPECT_EQ(lastOutput().rfind("Could not write " + script.string() + ": ", 0), 0u) << lastOutput();
        EXPECT_EQ(readFile(script), saved);
        EXPECT_FALSE(fs::exists(script.string() + ".new"));
    }
}

TEST_F(ConsoleTest, FailedWritesAreReported)
{
    console.execute("export_config " + (dir / "no/such/folder/out.con").string());
    EXPECT_EQ(lastOutput().rfind("Could not write " + (dir / "no/such/folder/out.con").string() + ": ", 0), 0u)
        << lastOutput();
    fs::create_directories(dir / "commands.txt"); // a folder in the way
    {
        const KeptWorkingFolder keptFolder;
        fs::current_path(dir);
        console.execute("create_cmd_list");
    }
    EXPECT_EQ(lastOutput(), "Could not write file commands.txt");
}

TEST_F(ConsoleTest, CreateCommandListWritesCommandsAndInputNames)
{
    {
        const KeptWorkingFolder keptFolder;
        fs::current_path(dir);
        console.execute("create_cmd_list");
    }
    EXPECT_EQ(lastOutput(), "Wrote file commands.txt");
    const std::string text = readFile(dir / "commands.txt");
    EXPECT_EQ(text.rfind("args: \nbind: params", 0), 0u);
    EXPECT_NE(text.find("\n\nInputs available for mapping:\n---------------------------\na\nadd\n"), std::string::npos);
    EXPECT_NE(text.find("joy_pov_y\n"), std::string::npos);
}

TEST(ConsoleDeathTest, DuplicateRegistrationAsserts)
{
    Console console(testFont());
    // The check is an assert, so this needs a build that keeps asserts. EXPECT_DEATH runs the call
    // in a child process and matches its error text as a pattern, hence the escaped brackets. An
    // empty item will do because the clash is in the name.
    EXPECT_DEATH(console.addItem("echo", {}), "m_items.find\\(name\\) == m_items.end\\(\\)");
}

TEST(InputMapping, NamesAndCodes)
{
    EXPECT_EQ(InputMapping::getKey("tab"), 60);
    // Names are matched in exact case here; it is bind that lower-cases what it is given.
    EXPECT_EQ(InputMapping::getKey("TAB"), -1);
    EXPECT_EQ(InputMapping::getKey("escape"), 99);
    EXPECT_EQ(InputMapping::getKey("f15"), 99);
    EXPECT_EQ(InputMapping::getKey("pause"), 100);
    EXPECT_EQ(InputMapping::getKey("numpad9"), 84);
    EXPECT_EQ(InputMapping::getKey("down"), 74);
    // escape and f15 share code 99, and the way back gives escape.
    EXPECT_EQ(InputMapping::getKeyName(99), "escape");
    EXPECT_EQ(InputMapping::getKeyName(60), "tab");
    EXPECT_EQ(InputMapping::getKeyName(44), "right_System");
    EXPECT_EQ(InputMapping::getKeyName(-1), "unknown");
    EXPECT_EQ(InputMapping::getJoystickButtonName(12), "joy_button_12");
    // The codes agree with SFML's own key numbers.
    EXPECT_EQ(InputMapping::getKey("space"), sf::Keyboard::Space);
    EXPECT_EQ(InputMapping::getKey("f1"), sf::Keyboard::F1);
    EXPECT_EQ(InputMapping::getKey("tilde"), sf::Keyboard::Tilde);
}

TEST(InputMapping, EveryKeyCodeRoundTrips)
{
    for (std::int32_t code = -1; code <= 100; ++code)
    {
        if (code == 36) // the Escape key has no name of its own
            continue;
        EXPECT_EQ(InputMapping::getKey(InputMapping::getKeyName(code)), code) << code;
    }
}

TEST(InputMapping, AllNamesListed)
{
    const std::vector<std::string>& names = InputMapping::names;
    // This is an ASSERT because the checks below index from both ends and must not run on a short
    // list.
    ASSERT_EQ(names.size(), 147u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"a", "add", "b", "back_slash", "backspace"}));
    EXPECT_EQ(names[names.size() - 2], "joy_pov_x");
    EXPECT_EQ(names.back(), "joy_pov_y");
}

TEST(InputMappingDeathTest, NamelessCodesAssert)
{
    // 36 lies inside the key range but has no entry, and SFML numbers joystick buttons 0 to 31, so
    // 32 is the first past the end. Both abort, whereas key code -1 has the name "unknown".
    EXPECT_DEATH(InputMapping::getKeyName(36), "r != keyMap.end\\(\\)");
    EXPECT_DEATH(InputMapping::getJoystickButtonName(32), "r != joyMap.end\\(\\)");
}
} // namespace
