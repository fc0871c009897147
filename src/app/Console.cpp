#include "Console.hpp"

#include "Assert.hpp"
#include "DataFolder.hpp"
#include "DiskWrites.hpp"
#include "InputMapping.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Window/Event.hpp>

#include <filesystem>
#include <fstream>

namespace
{
const std::size_t maxHistory = 10;
const std::size_t maxOutput = 24;
const std::size_t maxInput = 100;
const std::string defaultScript = DataFolder::path("default.con");
// Scripts may run other scripts, but only so deep.
const std::size_t maxScriptDepth = 8;

std::string firstWord(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

// The result keeps the space before the word, which is enough for comparing two results; a line
// without a space comes back whole.
std::string lastWord(const std::string& line)
{
    const std::size_t space = line.rfind(' ');
    return space == std::string::npos ? line : line.substr(space);
}

// One name per script file, however the line spells its path.
std::string scriptIdentity(const std::string& path)
{
    // The overload with an error code reports failure without throwing; a path that cannot be
    // resolved stands for itself.
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}

// A word that holds a blank or a quote came as the quoted text.
bool needsQuotes(const std::string& word)
{
    return word.find_first_of(" \"") != std::string::npos;
}

std::string withConExtension(std::string path)
{
    if (Util::File::getExtension(path) != ".con")
        path += ".con";
    return path;
}
} // namespace

Console::Console(const sf::Font& font)
    : m_historyIndex(0)
    , m_visible(false)
    , m_cheatsEnabled(true)
    , m_background({1920.f, 768.f})
    , m_outputText("", font, 25)
    , m_inputText("", font, 25)
{
    m_background.setFillColor(sf::Color(0, 0, 0, 100));
    m_outputText.setPosition(10.f, 10.f);
    m_inputText.setPosition(10.f, 768.f - 50.f);
    updateText();
    registerBuiltInCommands();
}

// Names are unique: adding one that is still registered trips the assertion, so an owner that
// comes and goes must call removeItem before adding it again.
void Console::addItem(const std::string& name, Item item)
{
    GAME_ASSERT(m_items.find(name) == m_items.end());
    m_items.emplace(name, std::move(item));
}

void Console::removeItem(const std::string& name)
{
    m_items.erase(name);
}

bool Console::hasItem(const std::string& name) const
{
    return m_items.count(name) != 0;
}

bool Console::actsOncePerPress(const std::string& name) const
{
    auto found = m_items.find(name);
    return found != m_items.end() && (found->second.flags & OncePerPress);
}

void Console::execute(const std::string& line)
{
    m_input = line;
    execute();
}

void Console::execute()
{
    if (m_input.empty())
        return;

    const std::vector<std::string> words = lineWords(m_input);
    if (words.empty())
        return;

    const std::string name = words.front();
    auto found = m_items.find(name);
    if (found == m_items.end())
    {
        print(name + ": unknown command.");
    }
    else
    {
        Item& item = found->second;
        // A line only counts as a change when this very run changed something:
        // a rejected line must never push out a good recorded one.
        item.flags &= ~static_cast<std::uint32_t>(Changed | ReplaceAll);
        std::string reply;
        if ((item.flags & Cheat) && !m_cheatsEnabled)
            reply = name + " cannot execute without cheats enabled";
        else if ((item.flags & NotWhileVisible) && m_visible)
            reply.clear();
        else
            reply = item.command(std::vector<std::string>(words.begin() + 1, words.end()), item.flags);
        if (!reply.empty())
            print(reply);

        const std::uint32_t record = Config | Changed;
        if ((item.flags & record) == record)
        {
            // What the command was given, not how it was typed: the script
            // then gives the same words back at the next start.
            const std::string line = lineOf(words);
            removeConfigLine(line);
            addConfigLine(line, (item.flags & ReplaceAll) != 0);
        }
    }

    m_history.push_back(m_input);
    if (m_history.size() > maxHistory)
        m_history.erase(m_history.begin());
    m_input.clear();
    m_historyIndex = static_cast<std::uint8_t>(m_history.size());
    updateText();
}

std::vector<std::string> Console::lineWords(const std::string& line)
{
    std::string commandPart = line;
    std::string quoted;
    const std::size_t firstQuote = line.find('"');
    if (firstQuote != std::string::npos)
    {
        commandPart = line.substr(0, firstQuote);
        const std::size_t lastQuote = line.rfind('"');
        if (lastQuote > firstQuote)
            quoted = line.substr(firstQuote + 1, lastQuote - firstQuote - 1);
    }
    std::vector<std::string> words;
    if (!commandPart.empty())
        words = Util::String::split(commandPart);
    if (!quoted.empty())
        words.push_back(quoted);
    return words;
}

std::string Console::lineOf(const std::vector<std::string>& words)
{
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        if (i > 0)
            line += ' ';
        // Only the last word can have come quoted.
        const bool quoted = i + 1 == words.size() && i > 0 && needsQuotes(words[i]);
        line += quoted ? '"' + words[i] + '"' : words[i];
    }
    return line;
}

void Console::print(const std::string& line)
{
    m_output.push_back(line);
    if (m_output.size() > maxOutput)
        m_output.pop_front();
    if (m_visible)
        updateText();
}

void Console::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::KeyPressed)
    {
        switch (event.key.code)
        {
        case sf::Keyboard::Return: execute(); break;
        case sf::Keyboard::BackSpace:
            if (!m_input.empty())
                m_input.pop_back();
            updateText();
            break;
        case sf::Keyboard::Up:
            if (!m_history.empty() && m_historyIndex > 0)
            {
                --m_historyIndex;
                m_input = m_history[m_historyIndex];
                updateText();
            }
            break;
        case sf::Keyboard::Down:
            if (!m_history.empty() && m_historyIndex < m_history.size())
            {
                m_input = m_history[m_historyIndex];
                ++m_historyIndex;
                updateText();
            }
            break;
        default: break;
        }
    }
    else if (event.type == sf::Event::TextEntered)
    {
        const sf::Uint32 c = event.text.unicode;
        if (c >= 32 && c <= 126 && m_input.size() < maxInput)
        {
            m_input.push_back(static_cast<char>(c));
            updateText();
        }
    }
}

// Changes to m_input or m_output show only after this has run. The output is joined first and
// converted from Windows-1252 as a whole.
void Console::updateText()
{
    m_inputText.setString(">" + m_input + "_");
    std::string text;
    for (const std::string& line : m_output)
        text += line + "\n";
    m_outputText.setString(Util::String::fromWindows1252(text));
}

void Console::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(m_background, states);
    target.draw(m_outputText, states);
    target.draw(m_inputText, states);
}

// A recorded line goes if it starts with the given one, so repeating a line leaves no duplicate. A
// bare command name is ignored, as it would match every recorded line of that command.
void Console::removeConfigLine(const std::string& line)
{
    if (line.find(' ') == std::string::npos)
        return;
    auto isPrefixed = [&line](const std::string& recorded) { return recorded.compare(0, line.size(), line) == 0; };
    m_configLines.erase(std::remove_if(m_configLines.begin(), m_configLines.end(), isPrefixed), m_configLines.end());
}

void Console::removeBindLines(const std::string& input)
{
    auto bindsInput = [&input](const std::string& recorded) {
        const std::vector<std::string> words = Util::String::split(recorded);
        return words.size() >= 2 && words[0] == "bind" && Util::String::toLower(words[1]) == input;
    };
    m_configLines.erase(std::remove_if(m_configLines.begin(), m_configLines.end(), bindsInput), m_configLines.end());
}

// The new line goes to the end and takes the place of earlier ones for the same setting. Without
// replaceAll these share the first and last word: set_key q pause_menu removes set_key p
// pause_menu but not set_key p torch_switch. With replaceAll the first word is enough, so
// set_resolution 800 600 removes any other set_resolution line.
void Console::addConfigLine(const std::string& line, bool replaceAll)
{
    if (line.empty() || line.find(' ') == std::string::npos)
        return;
    const std::string first = firstWord(line);
    const std::string last = lastWord(line);
    auto sameCommand = [&](const std::string& recorded) {
        if (firstWord(recorded) != first)
            return false;
        return replaceAll || lastWord(recorded) == last;
    };
    m_configLines.erase(std::remove_if(m_configLines.begin(), m_configLines.end(), sameCommand), m_configLines.end());
    m_configLines.push_back(line);
}

// Null means the key is unbound. Otherwise the pointer leads into m_bindings, so binding the key
// again changes the string it points to.
const std::string* Console::findBinding(std::int32_t keyCode) const
{
    auto found = m_bindings.find(keyCode);
    return found == m_bindings.end() ? nullptr : &found->second;
}

// Leaves the drawn line as it was until the next updateText.
void Console::setInput(const std::string& line)
{
    m_input = line;
}

const std::string& Console::getInput() const
{
    return m_input;
}

const std::vector<std::string>& Console::getHistory() const
{
    return m_history;
}

const std::list<std::string>& Console::getOutput() const
{
    return m_output;
}

const std::vector<std::string>& Console::getConfigLines() const
{
    return m_configLines;
}

// Sets the flag only: draw does not look at it, but print and commands marked NotWhileVisible
// depend on it.
void Console::setVisible(bool visible)
{
    m_visible = visible;
}

bool Console::isVisible() const
{
    return m_visible;
}

void Console::registerBuiltInCommands()
{
    auto add = [this](const char* name, const char* help, Command command) {
        addItem(name, Item{std::move(command), help, 0});
    };
    add("list_commands", "lists all available commands",
        [this](std::vector<std::string>, std::uint32_t&) { return listCommands(); });
    add("help", "displays any available help information for given command",
        [this](std::vector<std::string> arguments, std::uint32_t&) -> std::string {
            if (arguments.empty())
            {
                execute("list_commands");
                return "Help usage: type help <command> to display any available information for that command.";
            }
            auto found = m_items.find(arguments[0]);
            if (found == m_items.end())
                return arguments[0] + ": command not found.";
            return arguments[0] + ": " + (found->second.help.empty() ? "No help available." : found->second.help);
        });
    add("bind", "params <input> <command> bind console command to input event such as key or mouse button presses",
        [this](std::vector<std::string> arguments, std::uint32_t&) { return bind(arguments); });
    add("create_cmd_list", "creates a text file containing all currently registered commands.",
        [this](std::vector<std::string>, std::uint32_t&) { return createCommandList(); });
    add("exec", "param <string> executes specified .con file",
        [this](std::vector<std::string> arguments, std::uint32_t&) { return exec(arguments); });
    add("echo", "param <string> prints a string to the console window",
        [this](std::vector<std::string> arguments, std::uint32_t&) -> std::string {
            if (arguments.empty())
                return " echo Usage: <string> prints a string to the console";
            print(arguments[0]);
            return "";
        });
    add("export_config", "<path (optional)> saves the current configuration to configuration file",
        [this](std::vector<std::string> arguments, std::uint32_t&) { return exportConfig(arguments); });
    addItem("cheats_enable", Item{[this](std::vector<std::string>, std::uint32_t&) {
                                      m_cheatsEnabled = !m_cheatsEnabled;
                                      return std::string("set cheats enabled to ")
                                             + (m_cheatsEnabled ? "true" : "false");
                                  },
                                  "toggles enabling cheat commands", OncePerPress});
}

std::string Console::listCommands()
{
    for (const auto& entry : m_items)
        print(entry.first + ": " + entry.second.help + ((entry.second.flags & Cheat) ? " CHEAT" : ""));
    return std::to_string(m_items.size()) + " commands found";
}

std::string Console::createCommandList() const
{
    std::ofstream file("commands.txt", std::ios::trunc);
    for (const auto& entry : m_items)
        file << entry.first << ": " << entry.second.help << ((entry.second.flags & Cheat) ? " CHEAT" : "") << "\n";
    file << "\nInputs available for mapping:\n---------------------------\n";
    for (const std::string& name : InputMapping::names)
        file << name << "\n";
    // Closing flushes the buffer, so a write that fails only then still shows in the test of the
    // stream.
    file.close();
    if (!file)
        return "Could not write file commands.txt";
    return "Wrote file commands.txt";
}

// With one argument it tells what the key is bound to, with more it binds the key. Both the
// command and the key are checked before anything is changed, so a rejected line leaves the old
// binding and its recorded line in place. The command must already be registered.
std::string Console::bind(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return "bind: parameters <input> <command>";
    const std::string input = Util::String::toLower(arguments[0]);
    if (arguments.size() == 1)
    {
        const std::int32_t code = InputMapping::getKey(input);
        const std::string* bound = code == -1 ? nullptr : findBinding(code);
        if (!bound)
            return input + " not currently bound to any command.";
        return input + " currently bound to: " + *bound;
    }

    const std::string& command = arguments[1];
    if (m_items.find(command) == m_items.end())
        return command + ": command not found.";
    std::string line = "bind";
    for (const std::string& argument : arguments)
        line += " " + argument;
    auto key = InputMapping::keyMap.find(input);
    if (key == InputMapping::keyMap.end() || key->second == -1)
        return input + ": invalid input (did you mean to use lower_case?)";

    auto existing = m_bindings.find(key->second);
    if (existing == m_bindings.end())
        m_bindings.emplace(key->second, command);
    else
        existing->second = command;
    // The key's own line goes, also one kept from a failed start; a prefix
    // would take f10 to f15 with f1 while their bindings stay in force.
    removeBindLines(input);
    // Recorded here because bind carries no Config flag, so execute will not do it.
    addConfigLine(line, false);
    return "bound " + input + " to: '" + command + "'";
}

std::string Console::exec(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return "No file specified. Usage: <string> filename";
    const std::string path = withConExtension(arguments[0]);
    if (m_runningScripts.size() >= maxScriptDepth)
        return "Not executing " + path + ": scripts nested too deeply";
    std::ifstream file(path);
    if (!file.is_open())
        return "Could not open " + path;
    const std::string script = scriptIdentity(path);
    if (std::find(m_runningScripts.begin(), m_runningScripts.end(), script) != m_runningScripts.end())
        return "Not executing " + path + ": it is already running";
    if (m_runningScripts.empty())
        m_scriptsStarted = 0; // an outermost script: a new command line
    if (m_scriptsStarted >= MaxScriptsPerLine)
        return "Not executing " + path + ": too many scripts started by one command line";
    ++m_scriptsStarted;
    m_runningScripts.push_back(script);
    struct Finish
    {
        std::vector<std::string>& running;
        ~Finish() { running.pop_back(); }
    } finish{m_runningScripts};

    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        execute(line);
        // A settings line this machine rejects (a resolution it does not
        // offer, say) is kept as written, so the script survives a start on
        // another machine.
        const std::vector<std::string> words = lineWords(line);
        if (words.empty())
            continue;
        auto item = m_items.find(words[0]);
        // A binding to a command that exists only inside a room fails here.
        const bool isBinding = words[0] == "bind" && words.size() >= 3;
        const bool isSetting =
            isBinding || (item != m_items.end() && (item->second.flags & Config) && !(item->second.flags & NeverKept));
        const auto isRecorded = [this](const std::string& recorded) {
            return std::find(m_configLines.begin(), m_configLines.end(), recorded) != m_configLines.end();
        };
        const bool recorded = isRecorded(lineOf(words)) || isRecorded(line);
        if (isSetting && !recorded)
            m_configLines.push_back(line);
    }
    return "Finished executing " + path;
}

std::string Console::exportConfig(const std::vector<std::string>& arguments) const
{
    const std::string path = withConExtension(arguments.empty() ? defaultScript : arguments[0]);
    std::string text;
    for (const std::string& line : m_configLines)
        text += line + "\n";
    // Written whole beside the old script and moved over it: a full disk
    // must not cost the settings the player already has.
    std::string problem;
    if (!DiskWrites::replaceFile(path, text, problem))
        return "Could not write " + path + ": " + problem;
    return "Wrote " + std::to_string(m_configLines.size()) + " lines to " + path;
}
