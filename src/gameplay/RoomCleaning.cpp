/*
 * Reacts to the last kill of a room: check() books the cleaned room and queues a command that
 * announces it, and in a room whose exit depends on the kills also removes the exit blocks. The
 * commands do their work later, through the nodes they are delivered to, which pass on texts and
 * sounds as requests. The texts must be set by chooseTexts() before that, since reset() empties
 * them.
 */
#include "RoomCleaning.hpp"

#include "Category.hpp"
#include "CommandQueue.hpp"
#include "GameProgress.hpp"
#include "Node.hpp"

namespace RoomCleaning
{
std::string cleanedText;
std::string unlockText;
bool cleanedMessagePending = true;

namespace
{
void sendCentreText(Node& node, const std::string& text)
{
    Notification message = Notification::request(Category::CentreText);
    message.payload.request.setText(text);
    node.notify(message);
}

void sendExitSound(Node& node)
{
    Notification sound = Notification::request(Category::Sound);
    sound.payload.request.soundId = ExitUnlockedSound;
    node.notify(sound);
}
} // namespace

void chooseTexts(bool english)
{
    // Windows-1252 bytes, like every text of the game.
    cleanedText = english ? "Room cleaned" : "Habitaci\xf3n despejada";
    unlockText = english ? "Exit block removed" : "Bloque de salida eliminado";
}

void check(CommandQueue& queue)
{
    if (!GameProgress::cleanArmed || GameProgress::killedInRoom != GameProgress::roomNpcTotal)
        return;
    // Disarmed first, so that later calls with the same kill count do not count the room twice.
    GameProgress::cleanArmed = false;
    GameProgress::roomsCleaned += 1;
    GameProgress::experienceDirty = true;
    if (!GameProgress::killAllUnlocksExit)
    {
        queue.push(makeCleanedCommand());
        return;
    }
    GameProgress::exitUnblockedInRoom = true;
    GameProgress::exitsUnblocked += 1;
    queue.push(makeExitUnlockedCommand());
}

Command makeCleanedCommand()
{
    Command command;
    command.category = Category::PlayerOne;
    command.action = [](Node& node, float) {
        // The text is read when the command runs, and the flag lets it through once until reset().
        if (!cleanedMessagePending)
            return;
        cleanedMessagePending = false;
        sendCentreText(node, cleanedText);
        sendExitSound(node);
    };
    return command;
}

Command makeExitUnlockedCommand()
{
    return makeExitUnlockedCommand(unlockText);
}

Command makeExitUnlockedCommand(const std::string& message)
{
    Command command;
    command.category = Category::Block;
    // The text is copied into the action, so a later change of unlockText does not reach a queued
    // command.
    command.action = [message](Node& node, float) {
        if (node.getSubType() == 0)
            return; // a movable block
        Notification died = Notification::node(Notification::NodeAction::Died);
        died.payload.node.category = Category::Block;
        died.payload.node.position = node.getWorldPosition();
        node.notify(died);
        sendCentreText(node, message);
        sendExitSound(node);
    };
    return command;
}

void reset()
{
    cleanedText.clear();
    unlockText.clear();
    cleanedMessagePending = true;
}
} // namespace RoomCleaning
