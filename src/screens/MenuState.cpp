#include "MenuState.hpp"

#include "CastleLoader.hpp"
#include "Game.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "HighScores.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "MessageBox.hpp"
#include "SeedSetting.hpp"
#include "StateStack.hpp"
#include "UIButton.hpp"
#include "UILabel.hpp"
#include "Util.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>

#include <filesystem>
#include <fstream>

namespace
{
constexpr std::int16_t StartLives = 5;
constexpr unsigned MainButtonTextSize = 28;
constexpr float ButtonX = 960.f;
constexpr float FirstButtonY = 345.f;
// Five buttons from 345 in steps of 130 stand at y = 345, 475, 605, 735 and 865.
constexpr float ButtonGap = 130.f;

constexpr unsigned VersionSize = 24;
const sf::Vector2f VersionPosition(1360.f, 960.f);
const sf::Color VersionColour(255, 255, 0, 170);

constexpr unsigned HelpTitleSize = 30;
constexpr unsigned HelpBodySize = 22;
const sf::Color HelpTitleColour(41, 146, 212, 210);
const sf::Color HelpBodyColour(255, 255, 255, 210);
constexpr float HelpLeft = 50.f;
constexpr float HelpBodyBelowTitle = 40.f;
const sf::Vector2f OkPosition(1700.f, 20.f);

constexpr float TickerStartX = 1930.f;
constexpr float TickerHeight = 40.f;
const sf::Vector2f TickerPosition(0.f, 1000.f);

// One entry per button. buildMainPage takes the action for it from its handlers array by the same
// index, so the two lists must grow and be reordered together.
struct ButtonText
{
    const char* english;
    const char* spanish;
};

// The main page's buttons, top to bottom.
const ButtonText mainButtons[] = {
    {"Start game", "Iniciar partida"},          {"Options", "Opciones"}, {"How to play", "C\xf3mo jugar"},
    {"Generate new map", "Generar nuevo mapa"}, {"Quit", "Salir"},
};

// Title and body of one section in both languages. Some literals are split, as in "da\xf1" "en",
// because a hex escape swallows all the hex digits that follow: without the split the e would
// become part of the number.
struct HelpSection
{
    const char* titleEnglish;
    const char* titleSpanish;
    const char* bodyEnglish;
    const char* bodySpanish;
};

// One y per entry of helpSections, matched by index, so both arrays need the same length. A body
// starts 40 below its title: the second title is at 415, its text at 455. A longer body needs the
// titles after it moved down by hand.
const float helpTitleY[] = {10.f, 415.f, 550.f, 705.f};

// The help page's sections, top to bottom; Windows-1252 bytes.
const HelpSection helpSections[] = {
    {"How to play", "C\xf3mo jugar",
     "Use WAD keys to move your character. Hold Space key and A or D to grab a box and drag it around. \n"
     "Press S key to pick up a block and stack it on others or drop. \n"
     "If you have Super Strength, also with the S key, you can throw picked up block. \n"
     "Use the F key to activate a magnetic field that laterally repels enemies. \n"
     "Jump on the springs or teleporters to use them. Prevent enemies from damaging you by crushing them between "
     "blocks. \n"
     "\n"
     "Some rooms have an exit blocked by a block or enemy. To unlock it you must carry the appropriate object \n"
     "to be able to move the lock. \n"
     "On the map, the rooms where you need to use an object to unlock an exit are indicated with letters 'b' and with "
     "the letter 'i' \n"
     "the item you must use to unlock it. Example: in a room with 'b3' you need to use the object 'i3'. \n"
     "Use the teleporters ('T' on the map) to move faster around the castle. \n"
     "As you increase your Experience Points you will get: \n"
     "Higher maximum health, more torches, more magneto-battery charges, longer magnetic field duration, more "
     "'Jumpers', \n"
     "more extra lives, ...",
     "Usa las teclas WAD para mover tu personaje. Mant\xe9n presionada la tecla de espacio y A o D para arrastrar un "
     "bloque. \n"
     "Pulsa la tecla S para recoger un bloque y apilarlo sobre otros o para soltarlo. \n"
     "Si dispones de Super Fuerza, tambi\xe9n con la tecla S, podr\xe1s lanzar el bloque recogido. \n"
     "Usa la tecla F para activar un campo magn\xe9tico que repele lateralmente a los enemigos. \n"
     "Salta sobre los muelles o teletransportadores para usarlos. Evita que los enemigos te da\xf1"
     "en aplast\xe1ndolos entre bloques. \n"
     "\n"
     "Algunas habitaciones tienen una salida bloqueada por un bloque o enemigo. Para desbloquearla debes portar el "
     "objeto adecuado para poder \n"
     "desplazar el bloqueo. \n"
     "En el mapa se indican con letras 'b' las habitaciones donde necesitas usar un objeto para desbloquear una salida "
     "y con la letra 'i' \n"
     "el objeto que debes usar para desbloquearla. Ejemplo: en una habitaci\xf3n con 'b3' necesitas usar el objeto "
     "'i3'. \n"
     "Usa los teletransportadores ('T' en el mapa) para desplazarte m\xe1s r\xe1pido por el castillo. \n"
     "A medida que aumentes tus Puntos de Experiencia conseguir\xe1s: \n"
     "Un nivel m\xe1ximo de salud m\xe1s elevado, m\xe1s antorchas, m\xe1s cargas de magneto-bater\xed"
     "as, m\xe1s duraci\xf3n del campo magn\xe9tico, m\xe1s 'Jumpers', \n"
     "m\xe1s vidas extra, ..."},
    {"Your main mission", "Tu misi\xf3n principal",
     "You control Ilda Moren, a tireless adventurer who is exploring an old and strange castle. \n"
     "Your main mission is to rebuild the Veltrisk amulet 'i12' to be able to enter inside the Sacred Temple 'b12' "
     "that contains the \n"
     "key 'i10' that will allow you finally escape from the castle 'b10'. Optionally steal the treasure before "
     "escaping from the castle.",
     "Controlas a Ilda Moren, una aventurera incansable que se encuentra explorando un viejo y extra\xf1o castillo. \n"
     "Tu misi\xf3n principal es reconstruir el amuleto Veltrisk 'i12' para poder entrar dentro del Templo Sagrado "
     "'b12' que contiene la \n"
     "llave 'i10' que te permitir\xe1 finalmente escapar del castillo 'b10'. Opcionalmente roba el tesoro antes de "
     "escapar del castillo."},
    {"Dangers", "Peligros",
     "Most of the enemies subtract some health if you touch them and you can crush them with the blocks, however the "
     "red ones \n"
     "are lethal and immortal. \n"
     "All liquids are lethal (poisoned water, radioactive liquid and lava). \n"
     "Some static elements in the rooms also reduce health (skewers, mushrooms, spheres, ...)",
     "La mayor\xed"
     "a de los enemigos restan algo de salud si los tocas y podr\xe1s aplastarlos con los bloques, sin embargo los de "
     "color rojo \n"
     "son letales e inmortales. \n"
     "Todos los l\xedquidos son letales (agua envenenada, l\xedquido radiactivo y lava). \n"
     "Tambi\xe9n restan salud algunos elementos est\xe1ticos de las habitaciones (pinchos, setas, esferas, ...)"},
    {"Infinite castles", "Castillos infinitos",
     "Use the 'Generate new map' option every time you want to create a new castle. \n"
     "The mapping and distribution of the objects in the new castle will be completely different. \n"
     "You may think that all of these castles are the same with rooms in other positions. \n"
     "Indeed they are the same rooms with different textures, but the random factor of location of objects, blocks, "
     "enemies, \n"
     "exits and blockades, generate new challenging situations in each new castle map. \n"
     "Each castle contains more than 300 rooms and you will not visit all of them to escape from the castle, so in "
     "each game it is possible that \n"
     "discover new rooms that you have not seen before. \n"
     "I invite you to experiment with this system and see how your experience really varies in each new castle. \n"
     "\n"
     "There are more surprises inside these infernal castles that I hope you will discover for yourself by exploring "
     "and experimenting. \n"
     "\n"
     "Good luck !",
     "Usa la opci\xf3n 'Generar nuevo mapa' cada vez que quieras crear un nuevo castillo. \n"
     "El mapeado y la distribuci\xf3n de los objetos del nuevo castillo ser\xe1 completamente diferente. \n"
     "Es posible que pienses que todos estos castillos son iguales con las habitaciones en otras posiciones. \n"
     "Efectivamente son las mismas habitaciones con diferentes texturas, pero el factor aleatorio de ubicaci\xf3n de "
     "objetos, bloques, enemigos, \n"
     "salidas y bloqueos, generan nuevas situaciones desafiantes en cada nuevo mapa del castillo. \n"
     "Cada castillo contiene m\xe1s de 300 habitaciones y no todas las visitar\xe1s para salir del castillo, por lo "
     "que en cada partida es posible que \n"
     "descubras nuevas habitaciones que no hab\xed"
     "as visto anteriormente. \n"
     "Te invito a que experimentes con este sistema y compruebes como realmente var\xed"
     "a tu experiencia en cada nuevo castillo. \n"
     "\n"
     "Existen m\xe1s sorpresas en el interior de estos castillos infernales que espero que descubras por ti mismo "
     "explorando y experimentando. \n"
     "\n"
     "\xa1 Buena suerte !"},
};

// The frame is made as large as the texture, so the animated sprite shows the picture whole
// instead of one cell of it.
AnimatedSprite wholePicture(const sf::Texture& texture)
{
    AnimatedSprite sprite(texture);
    sprite.setFrameSize(texture.getSize());
    return sprite;
}
} // namespace

MenuState::MenuState(StateStack& stack, Context context)
    : State(stack, context)
    , m_font(context.game->getFonts().get(FontResource::MonoFontFile))
    , m_english(context.game->isEnglish())
    , m_page(Page::Main)
    , m_ticker(&m_font)
    , m_generator(
          Util::Random::fileGenerator, DataFolder::Root, [this] { drainWindow(); }, context.game->isEnglish())
{
    context.window->setView(context.view);

    GameData& data = *context.data;
    data.currentRoom = 0;
    for (PlayerSettings& player : data.players)
    {
        player.score = 0;
        player.lives = StartLives;
        player.active = true;
    }

    TextureResource& textures = context.game->getTextures();
    m_mainBackground = wholePicture(textures.get(MainBackgroundFile));
    m_helpBackground = wholePicture(textures.get(HelpBackgroundFile));

    buildMainPage();
    buildHelpPage();
    context.game->getMusic().play(MusicFile);
    fillTicker();
}

void MenuState::buildMainPage()
{
    const Context& context = getContext();
    const sf::Texture& texture = context.game->getTextures().get(ButtonFile);
    // Same order as mainButtons. Options is pushed without popping the menu, whereas startGame
    // takes the menu off the stack.
    const std::function<void()> handlers[] = {
        [this] { startGame(); },
        [this] { getStack().pushState(StateId::Options); },
        [this] { showPage(Page::Help); },
        [this] { generateNewMap(); },
        [this] { quit(); },
    };
    float y = FirstButtonY;
    for (std::size_t i = 0; i < std::size(mainButtons); ++i, y += ButtonGap)
    {
        auto button = std::make_shared<ui::Button>(m_font, texture);
        button->getText().setCharacterSize(MainButtonTextSize);
        button->getText().setFillColor(sf::Color::Black);
        button->setText(m_english ? mainButtons[i].english : mainButtons[i].spanish);
        button->setAlignment(ui::Centre);
        button->setPosition(ButtonX, y);
        button->setCallback(handlers[i]);
        m_mainPage.pack(button);
    }

    auto version = std::make_shared<ui::Label>(VersionText, m_font);
    version->getText().setCharacterSize(VersionSize);
    version->getText().setFillColor(VersionColour);
    version->setPosition(VersionPosition);
    m_mainPage.pack(version);

    context.game->setMouseCursorVisible(true);
    // Only player one takes part in a game started from here.
    context.data->players[1].active = false;
}

// The whole page is built once, in the constructor's language m_english; its OK button is what
// leads back to the main page.
void MenuState::buildHelpPage()
{
    for (std::size_t i = 0; i < std::size(helpSections); ++i)
    {
        const HelpSection& section = helpSections[i];
        auto title = std::make_shared<ui::Label>(m_english ? section.titleEnglish : section.titleSpanish, m_font);
        title->getText().setCharacterSize(HelpTitleSize);
        title->getText().setFillColor(HelpTitleColour);
        title->setPosition(HelpLeft, helpTitleY[i]);
        m_helpPage.pack(title);

        auto body = std::make_shared<ui::Label>(m_english ? section.bodyEnglish : section.bodySpanish, m_font);
        body->getText().setCharacterSize(HelpBodySize);
        body->getText().setFillColor(HelpBodyColour);
        body->setPosition(HelpLeft, helpTitleY[i] + HelpBodyBelowTitle);
        m_helpPage.pack(body);
    }

    auto ok = std::make_shared<ui::Button>(m_font, getContext().game->getTextures().get(OkButtonFile));
    ok->getText().setFillColor(sf::Color::White);
    ok->setText("OK");
    ok->setPosition(OkPosition);
    ok->setCallback([this] { showPage(Page::Main); });
    m_helpPage.pack(ok);
}

std::vector<std::string> MenuState::tickerTexts(const std::vector<std::int32_t>& scores, bool english)
{
    std::vector<std::string> texts{english ? "HighScores --> "
                                           : "R\xe9"
                                             "cords --> "};
    for (std::size_t place = 1; place <= scores.size(); ++place)
        texts.push_back(std::to_string(place) + ": " + std::to_string(scores[place - 1]) + " -- ");
    return texts;
}

// Places follow the order in which loadHighScores returns the entries; nothing is sorted here. The
// list is read when the menu is built, so a score saved later shows in the next menu.
void MenuState::fillTicker()
{
    m_ticker.setStartX(TickerStartX);
    m_ticker.setHeight(TickerHeight);
    m_ticker.setPosition(TickerPosition);
    std::vector<std::int32_t> scores;
    for (const HighScoreEntry& entry : loadHighScores())
        scores.push_back(entry.score);
    for (const std::string& text : tickerTexts(scores, m_english))
        m_ticker.add(text);
}

// The hidden page gets no events, so a click cannot reach a button that is not on screen.
bool MenuState::handleEvent(const sf::Event& event)
{
    sf::RenderWindow& window = *getContext().window;
    const sf::Vector2f mouse = ui::Container::pointerInView(window, event);
    (m_page == Page::Main ? m_mainPage : m_helpPage).handleEvent(event, mouse);
    return true;
}

bool MenuState::update(float dt)
{
    (m_page == Page::Main ? m_mainPage : m_helpPage).update(dt);
    // Runs on the help page too, where it is not drawn, so the scores have moved on when the
    // player comes back.
    m_ticker.update(dt);
    return true;
}

void MenuState::draw()
{
    sf::RenderWindow& window = *getContext().window;
    window.setView(getContext().view);
    if (m_page == Page::Main)
    {
        window.draw(m_mainBackground);
        window.draw(m_mainPage);
        window.draw(m_ticker);
    }
    else
    {
        window.draw(m_helpBackground);
        window.draw(m_helpPage);
    }
}

// The boxes of startGame and generateNewMap go through here. When m_ask holds a function, it
// answers in place of the real message box and gets the same texts and buttons.
MessageBoxAnswer MenuState::ask(const std::string& title, const std::string& text, MessageBoxButtons buttons) const
{
    // The boxes follow the language of the moment, not the pages'.
    const bool english = getContext().game->isEnglish();
    return m_ask ? m_ask(title, text, buttons, english) : MessageBox::show(title, text, buttons, english);
}

// Checks for a map, loads it and only then changes state, so a failure at any step leaves the
// player in the menu. The order inside the loading block matters: settings first, then the item
// table and the resets, then header and map. If the settings cannot be read, the last run's
// progress and inventory stay as they were.
void MenuState::startGame()
{
    Game& game = *getContext().game;
    GameData& data = *getContext().data;
    const std::string mapFile = CastleFolder + CastleLoader::MapFile;
    std::error_code error;
    // is_regular_file with an error code reports trouble as false instead of throwing, and rules
    // out a folder of that name; opening the file then shows that it can be read.
    if (!std::filesystem::is_regular_file(mapFile, error) || !std::ifstream(mapFile))
    {
        if (game.isEnglish())
            ask("No game map", "Before start game you need to generate a game map.\nUse 'Generate new map' option.",
                MessageBoxButtons::Ok);
        else
            ask("No existe mapa de juego",
                "Antes de empezar la partida debes generar el mapa del juego.\nUsa la opci\xf3n 'Generar nuevo mapa'.",
                MessageBoxButtons::Ok);
        return;
    }

    bool loaded = false;
    {
        // Lives to the end of the inner block, so its destructor runs before the result is looked
        // at and before the state changes.
        LoadingScreenGuard loading(*this, true, true);
        if (CastleLoader::loadMapSettings(CastleFolder, data))
        {
            // Uses the language of the moment, which may have changed since the menu was built.
            initItemTable(game.isEnglish());
            // A new run, clean of the last one's score, powers and
            // destination; the play clock starts again.
            GameProgress::startNewRun();
            Inventory::startNewRun();
            // After the resets, so these cannot wipe what the loaders store. The map is not tried
            // when the header fails.
            loaded = CastleLoader::loadHeaderData(CastleFolder) && CastleLoader::loadGameMap(CastleFolder);
        }
    }
    if (!loaded)
        return;
    // The menu is popped before the game is pushed, so the game does not lie over a menu.
    getStack().popState();
    getStack().pushState(StateId::Game);
}

void MenuState::generateNewMap()
{
    const bool english = getContext().game->isEnglish();
    const MessageBoxAnswer answer =
        english
            ? ask("Generate new game map", "Do you want to delete current game map and generate a new game map ?",
                  MessageBoxButtons::YesNo)
            : ask("Generar nuevo mapa de juego",
                  "\xbf Quieres eliminar el mapa del juego actual y generar un nuevo mapa ?", MessageBoxButtons::YesNo);
    if (answer != MessageBoxAnswer::Yes)
        return;

    // A fixed seed makes the same castle every time; without one the clock
    // seeds it, and either way the castle records the seed that made it.
    const std::uint32_t fixed = SeedSetting::read(DataFolder::Root);
    m_generator.seed(fixed != 0 ? fixed : Util::Random::startSeed());

    bool generated = false;
    m_closeRequested = false;
    {
        LoadingScreenGuard loading(*this, true, false);
        generated = m_generator.generateCastle();
    }
    getContext().game->setMouseCursorVisible(true);
    // The window was closed while the castle was made: once the generation
    // has ended, whichever way, the program ends without another box.
    if (m_closeRequested)
    {
        quit();
        return;
    }

    if (!generated)
    {
        // Nothing was written: the old castle stands and the menu stays.
        if (english)
            ask("Map not generated", "No new game map could be generated.\nThe current game map is kept.",
                MessageBoxButtons::Ok);
        else
            ask("Mapa no generado",
                "No se ha podido generar un nuevo mapa de juego.\nSe conserva el mapa de juego actual.",
                MessageBoxButtons::Ok);
        return;
    }

    const CastleGenerator::WorkingState& state = m_generator.state();
    const std::string rooms = std::to_string(state.roomCount);
    const std::string text =
        english ? "The generation of the new map has been completed.\nRooms: " + rooms
                      + "\nDifficulty level: " + state.chain.difficultyText
                      + "\n\nNow the application will close. To play the new map you must restart the application and "
                        "select 'Start game' option.\n\nEnjoy!!"
                : "Se ha completado la generaci\xf3n del nuevo mapa de juego.\nHabitaciones: " + rooms
                      + "\nNivel de dificultad: " + state.chain.difficultyText
                      + "\n\nAhora se cerrar\xe1 la aplicaci\xf3n. Para jugar al nuevo mapa debes reiniciar la "
                        "aplicaci\xf3n y seleccionar la opci\xf3n 'Iniciar partida'.\n\n\xa1\xa1 Disfruta !!";
    ask("Map completed", text, MessageBoxButtons::Ok);
    // The room list was read from the old castle at start-up: the new one is
    // played after a new start.
    quit();
}

// Goes through the console's command instead of closing the window here, so the button and the
// command end the program the same way.
void MenuState::quit()
{
    getContext().game->getConsole().execute("quit");
}

void MenuState::drainWindow()
{
    // Input meanwhile is dropped, but not a close request: that waits for
    // the generation to end.
    sf::Event event;
    while (getContext().window->pollEvent(event))
        if (event.type == sf::Event::Closed)
            m_closeRequested = true;
}
