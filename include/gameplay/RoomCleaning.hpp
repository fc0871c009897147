#ifndef QUARROWIND_ROOMCLEANING_HPP
#define QUARROWIND_ROOMCLEANING_HPP

#include "Command.hpp"
#include "SoundIds.hpp"

#include <cstdint>
#include <string>

class CommandQueue;

// The moment a room is cleared of its enemies: it counts in the run's
// statistics, the first time in a run it is announced, and in a room whose
// blocked exit opens by killing everyone the lock block goes away.
namespace RoomCleaning
{
constexpr std::int32_t ExitUnlockedSound = SoundIds::ExitUnlocked;

// Chosen by every map controller from the language flag; empty at start.
extern std::string cleanedText;
extern std::string unlockText;
// Only the first room cleaned in a run says so.
extern bool cleanedMessagePending;

// Sets the texts above in the language given.
void chooseTexts(bool english);

// The per-step check: fires once per armed room, when every enemy of the
// room has died.
void check(CommandQueue& queue);

// For player one's node: the one-time "room cleaned" message and sound.
Command makeCleanedCommand();
// For the blocks: removes the lock block (sub-type not 0) with message and sound.
Command makeExitUnlockedCommand();
// The same with another message (the lever's, in the player's language).
Command makeExitUnlockedCommand(const std::string& message);

// Back to the program-start values (tests).
void reset();
} // namespace RoomCleaning

#endif
