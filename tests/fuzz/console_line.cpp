// Console lines as typed: every byte is a key or a character for the input
// line (newline runs it, 0x08 deletes, 0x01 and 0x02 browse the history),
// so editing, parsing and every command's handling of its words are reached.

#include "ConsoleInput.hpp"
#include "FuzzSupport.hpp"

#include <SFML/Window/Event.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::expectStops({}, [&] {
        fuzz::ConsoleInput input;
        Console& console = *input.console;
        for (std::size_t i = 0; i < size; ++i)
        {
            sf::Event event;
            event.type = sf::Event::KeyPressed;
            event.key = {};
            switch (data[i])
            {
            case '\n': event.key.code = sf::Keyboard::Return; break;
            case 0x08: event.key.code = sf::Keyboard::BackSpace; break;
            case 0x01: event.key.code = sf::Keyboard::Up; break;
            case 0x02: event.key.code = sf::Keyboard::Down; break;
            default:
                event.type = sf::Event::TextEntered;
                event.text.unicode = data[i];
                break;
            }
            console.handleEvent(event);
        }
        console.execute();
    });
    return 0;
}
