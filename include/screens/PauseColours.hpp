#ifndef QUARROWIND_PAUSECOLOURS_HPP
#define QUARROWIND_PAUSECOLOURS_HPP

#include <SFML/Graphics/Color.hpp>

// The pause screen's fixed colours, for the castle map and the inventory page.
namespace PauseColours
{
// Castle map
inline const sf::Color BoxFill(0, 0, 0, 128);            // room box; exit bar of an open exit
inline const sf::Color DimRoomFill(255, 0, 0, 35);       // room of lighting level 1
inline const sf::Color CastleExitFill(65, 155, 65, 100); // lock on the right with no right exit
inline const sf::Color ExitKeyFill(255, 0, 0, 100);      // room holding the exit key
inline const sf::Color BlockedExit(0, 0, 255, 200);      // the side the lock block closes
inline const sf::Color NotVisited(145, 92, 35, 160);
inline const sf::Color Visited(237, 152, 61, 180);
inline const sf::Color Current(255, 255, 0, 180); // first second of each two
inline const sf::Color ItemLabel(255, 255, 255, 200);
inline const sf::Color LockNotOpened(220, 74, 74, 200);
inline const sf::Color LockOpenable(80, 156, 50, 200); // the matching item is held
inline const sf::Color TeleporterLabel(168, 71, 230, 220);
inline const sf::Color RouteDotFill(0, 255, 0, 160);
inline const sf::Color RouteDotOutline(30, 166, 175, 160);
inline const sf::Color ExtraLifeFill(194, 51, 36, 180);
inline const sf::Color ExtraLifeOutline(180, 83, 64, 180);

// Inventory page
inline const sf::Color InventoryTitle(245, 193, 102, 220);
inline const sf::Color AmuletText(255, 255, 255, 180);
inline const sf::Color ExperienceCaption(253, 250, 163, 180);
inline const sf::Color ItemCount(255, 255, 255, 200);
inline const sf::Color ItemTooltip(171, 224, 163, 220);
} // namespace PauseColours

#endif
