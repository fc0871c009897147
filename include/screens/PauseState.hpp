#ifndef QUARROWIND_PAUSESTATE_HPP
#define QUARROWIND_PAUSESTATE_HPP

#include "AnimatedSprite.hpp"
#include "CastleMap.hpp"
#include "DataFolder.hpp"
#include "InventoryPage.hpp"
#include "MessageBoxChoice.hpp"
#include "ObjectiveBoard.hpp"
#include "State.hpp"
#include "TeleportAccount.hpp"
#include "UIContainer.hpp"

#include <SFML/Graphics/Text.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sf
{
class Font;
}
namespace ui
{
class Button;
}

// The game frozen under a dimmed page: the toolbar (resume, main menu,
// options, quit, teleport travel, inventory), the castle map, the
// objectives and the inventory page. A teleport destination chosen here is
// paid with one Jumper when the screen closes.
class PauseState : public State
{
public:
    static inline const std::string ButtonFile = DataFolder::path("textures/ui/button.png");
    static inline const std::string TeleportButtonFile = DataFolder::path("textures/ui/button_blue_square.png");
    static inline const std::string JumperFile = DataFolder::path("textures/itemObjects/itemObject17.vqa");

    // How the screen asks its question; the game's message box unless a
    // test answers in its place.
    using Ask = std::function<MessageBoxAnswer(const std::string& title, const std::string& text,
                                               MessageBoxButtons buttons, bool english)>;

    // The trips paid for, shared by every pause screen of the program.
    static TeleportAccount& teleportAccount();

    PauseState(StateStack& stack, Context context);
    ~PauseState() override;

    bool handleEvent(const sf::Event& event) override;
    bool update(float dt) override;
    void draw() override;

    // The toolbar's handlers.
    // "Jumpers": the teleport buttons on or off; without a Jumper only a
    // notice that says so.
    void toggleTeleportMode();
    // The inventory page over the castle map, or back; the button's caption
    // follows.
    void toggleInventory();
    // Asks, and on yes quits through the console.
    void confirmQuit();
    // The teleport button of room (x, y).
    void selectDestination(unsigned x, unsigned y);

    // Set before the screen asks anything; empty restores the message box.
    void setAsk(Ask ask) { m_ask = std::move(ask); }

    bool isTeleportMode() const { return m_teleportMode; }
    bool isInventoryShown() const { return m_showInventory; }
    // Jumpers held when the screen opened.
    std::uint32_t getJumperCount() const { return m_jumperCount; }
    const sf::Text& getMessage() const { return m_message; }
    const sf::Text& getTitle() const { return m_title; }
    const InventoryPage& getInventoryPage() const { return m_inventory; }
    ui::Button& getInventoryButton() const { return *m_inventoryButton; }
    std::size_t getTeleportButtonCount() const { return m_teleportButtons; }

private:
    void buildToolbar();
    void buildTeleportButtons();
    void setMessage(const std::string& bytes);
    std::string destinationText(unsigned x, unsigned y) const;
    MessageBoxAnswer ask(const std::string& title, const std::string& text, MessageBoxButtons buttons) const;

    const sf::Font& m_font;
    TextureResource& m_textures;
    bool m_english;
    // Before the page: the objective buttons' handlers call it.
    ObjectiveBoard m_objectives;
    ui::Container m_page;
    ui::Container m_teleport;
    bool m_teleportMode;
    bool m_noJumperNotice;
    std::uint32_t m_jumperCount;
    std::size_t m_teleportButtons;
    sf::Text m_title;
    sf::Text m_message;
    AnimatedSprite m_jumper;
    CastleMap m_map;
    bool m_showInventory;
    InventoryPage m_inventory;
    std::shared_ptr<ui::Button> m_inventoryButton;
    Ask m_ask;
};

#endif
