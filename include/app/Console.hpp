#ifndef QUARROWIND_CONSOLE_HPP
#define QUARROWIND_CONSOLE_HPP

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/NonCopyable.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace sf
{
class Event;
class Font;
}

// The command interpreter. Every setting travels through it as a command
// line: the start-up lines, key bindings, the settings script, the screens.
// Settings lines that changed something are recorded and written back to the
// settings script at exit.
class Console : public sf::Drawable, private sf::NonCopyable
{
public:
    enum Flags : std::uint32_t
    {
        Cheat = 1,
        Config = 2, // lines of this command may be recorded
        NotWhileVisible = 4,
        Changed = 8,       // set by a handler that changed a setting
        ReplaceAll = 16,   // with Changed: keep only this command's last line
        NeverKept = 32,    // a script line of this command is not kept when it fails
        OncePerPress = 64, // a bound key held down runs it once, not at every repeat
    };

    // Scripts one command line may start, nested or one after another: a
    // script that runs others several times must not freeze the start.
    static constexpr int MaxScriptsPerLine = 64;

    using Command = std::function<std::string(std::vector<std::string> arguments, std::uint32_t& flags)>;

    struct Item
    {
        Command command;
        std::string help;
        std::uint32_t flags = 0;
    };

    explicit Console(const sf::Font& font);

    // Registers a command; a name may be registered only once.
    void addItem(const std::string& name, Item item);
    // Unregisters a command; an unknown name is ignored.
    void removeItem(const std::string& name);
    bool hasItem(const std::string& name) const;
    // True when the command carries OncePerPress: a bound key held down runs it
    // once, not at every key repeat.
    bool actsOncePerPress(const std::string& name) const;

    // Runs the input line.
    void execute();
    // Puts the line into the input line and runs it.
    void execute(const std::string& line);

    // Adds a line to the output; the oldest lines scroll out.
    void print(const std::string& line);
    // Typing while the console is shown: printable ASCII, backspace, Return runs
    // the line, Up and Down walk the history.
    void handleEvent(const sf::Event& event);
    // Lays out the input and output texts again; print does it only while shown.
    void updateText();

    // The words a command line gives: the part before the first double
    // quote split at blanks, then the quoted text as one word.
    static std::vector<std::string> lineWords(const std::string& line);
    // A command line that gives exactly these words.
    static std::string lineOf(const std::vector<std::string>& words);

    // Records a line for the settings script in place of the recorded lines of
    // the same command with the same last word (every line of the command with
    // replaceAll), so one line per setting survives. Lines of one word are not
    // recorded.
    void addConfigLine(const std::string& line, bool replaceAll);
    // Forgets every recorded line that starts with this one.
    void removeConfigLine(const std::string& line);
    // Every recorded "bind" line of this input name (lower case), whatever
    // the case it was typed in.
    void removeBindLines(const std::string& input);
    // The bound command name of a key code, or nullptr.
    const std::string* findBinding(std::int32_t keyCode) const;

    // Replaces the input line without running it.
    void setInput(const std::string& line);
    const std::string& getInput() const;
    const std::vector<std::string>& getHistory() const;
    const std::list<std::string>& getOutput() const;
    // The recorded settings lines, oldest first, as "export_config" writes them.
    const std::vector<std::string>& getConfigLines() const;
    // While shown, the commands flagged NotWhileVisible are refused and print
    // lays the text out at once.
    void setVisible(bool visible);
    bool isVisible() const;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void registerBuiltInCommands();
    std::string bind(const std::vector<std::string>& arguments);
    std::string exec(const std::vector<std::string>& arguments);
    std::string exportConfig(const std::vector<std::string>& arguments) const;
    std::string listCommands();
    std::string createCommandList() const;

    std::string m_input;
    std::vector<std::string> m_history;
    std::uint8_t m_historyIndex;
    std::list<std::string> m_output;
    std::map<std::string, Item> m_items;
    std::vector<std::string> m_configLines;
    bool m_visible;
    bool m_cheatsEnabled;
    sf::RectangleShape m_background;
    sf::Text m_outputText;
    sf::Text m_inputText;
    std::map<std::int32_t, std::string> m_bindings;
    // The scripts being run, outermost first, and how many the current
    // command line has started.
    std::vector<std::string> m_runningScripts;
    int m_scriptsStarted = 0;
};

#endif
