#include "TitleState.hpp"

#include "CastleFolder.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "PictureFile.hpp"
#include "StateStack.hpp"
#include "Util.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Event.hpp>

#include <algorithm>

namespace
{
constexpr unsigned PromptSize = 30;
constexpr unsigned TitleSize = 80;
constexpr float PromptBelowCentre = 480.f;
constexpr float TitleGap = 20.f;
constexpr unsigned JoystickStartButton = 8;
const sf::Color TitleColour(167, 129, 88, 150);
constexpr float TitleOutline = 5.f;
} // namespace

TitleState::TitleState(StateStack& stack, Context context) : State(stack, context)
{
    setWindowIcon();

    // A castle caught half-way through being replaced is put back first.
    ::CastleFolder(CastleFolder).recover();
    // The folder is listed without its trailing slash.
    const std::string folder = CastleFolder;
    context.data->roomFiles = readRoomFiles(folder.substr(0, folder.size() - 1));

    context.window->setView(context.view);

    Game& game = *context.game;
    const sf::Texture& background = game.getTextures().get(BackgroundFile);
    m_background = AnimatedSprite(background);
    m_background.setFrameSize(background.getSize());

    const sf::Font& font = game.getFonts().get(FontResource::MonoFontFile);
    m_prompt =
        sf::Text(Util::String::fromWindows1252(
                     game.isEnglish() ? "Press 'Space' key or mouse button to continue ..."
                                      : "Pulsa la tecla 'Espacio' o un bot\xf3n del rat\xf3n para continuar ..."),
                 font, PromptSize);
    const sf::FloatRect promptBounds = m_prompt.getLocalBounds();
    m_prompt.setOrigin(std::floor(promptBounds.width / 2.f), std::floor(promptBounds.height / 2.f));
    m_prompt.setPosition(context.view.getCenter() + sf::Vector2f(0.f, PromptBelowCentre));

    m_title = sf::Text("Quarrowind", font, TitleSize);
    m_title.setFillColor(TitleColour);
    m_title.setOutlineColor(sf::Color::Black);
    m_title.setOutlineThickness(TitleOutline);
    const sf::FloatRect titleBounds = m_title.getLocalBounds();
    m_title.setOrigin(std::floor(titleBounds.width / 2.f), std::floor(titleBounds.height / 2.f));
    // Just above the prompt, whatever the font's metrics.
    m_title.setPosition(m_prompt.getPosition().x, m_prompt.getPosition().y - (titleBounds.height + TitleGap));
}

void TitleState::setWindowIcon()
{
    sf::Image icon;
    // A missing or broken picture leaves the window's own icon: an empty
    // image is no icon.
    if (!PictureFile::loadImage(IconFile, icon) || icon.getSize().x == 0 || icon.getSize().y == 0)
        return;
    getContext().game->setWindowIcon(icon);
}

std::vector<std::string> TitleState::readRoomFiles(const std::string& folder)
{
    std::vector<std::string> names = Util::File::listFiles(folder);
    // remove_if only moves the names to keep to the front, in their listed order; erase then cuts
    // off the rest. The extension is compared with its dot.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return Util::File::getExtension(name) != ".vqm"; }),
                names.end());
    return names;
}

bool TitleState::handleEvent(const sf::Event& event)
{
    const bool leave =
        (event.type == sf::Event::KeyReleased && event.key.code == sf::Keyboard::Space)
        || event.type == sf::Event::MouseButtonReleased
        || (event.type == sf::Event::JoystickButtonReleased && event.joystickButton.button == JoystickStartButton);
    if (leave)
    {
        getStack().popState();
        getStack().pushState(StateId::Menu);
    }
    return true;
}

bool TitleState::update(float)
{
    return true;
}

void TitleState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    window.draw(m_background);
    window.draw(m_prompt);
    window.draw(m_title);
}
