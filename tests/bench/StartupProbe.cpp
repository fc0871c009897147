// The least a program of this kind does before its first picture: a window
// of the game's size and style, one text in the game's font, drawn and shown
// at the game's frame limit until it is closed. startup_benchmark measures
// the game's start against it.

#include <SFML/Graphics.hpp>

int main()
{
    sf::RenderWindow window(sf::VideoMode(1024, 576, 32), "Startup probe", sf::Style::Close);
    window.setFramerateLimit(60);
    sf::Font font;
    if (!font.loadFromFile("../Data/fonts/VeraMono.ttf"))
        return 1;
    const sf::Text text("Press 'Space' key or mouse button to continue ...", font, 30);
    while (window.isOpen())
    {
        sf::Event event;
        while (window.pollEvent(event))
            if (event.type == sf::Event::Closed)
                window.close();
        window.clear();
        window.draw(text);
        window.display();
    }
    return 0;
}
