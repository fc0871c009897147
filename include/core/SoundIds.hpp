#ifndef QUARROWIND_SOUNDIDS_HPP
#define QUARROWIND_SOUNDIDS_HPP

#include <cstdint>

// Every sound effect by its number: the one list the sound player loads from
// and every sender names. Numbers without a file play silence.
namespace SoundIds
{
enum : std::int32_t
{
    None = 0, // a request without a sound
    PlayerJump = 1,
    PlayerPickUp = 2,
    PlayerDrop = 3,
    PlayerGrab = 4,
    PlayerRelease = 5,
    PlayerDie = 6,
    PlayerSpawn = 7,
    ItemSpawn = 8,
    ItemDespawn = 9,
    ItemExtraLife = 11,
    ItemSuperJump = 12,
    NpcDie = 13,
    NpcJump = 14,
    HitWater = 15,
    BlockDrop = 16,
    BlockDrag = 17,
    HatDropped = 18, // silence
    HatGone = 19,    // silence
    ExitUnlocked = 22,
    ItemNoUse = 23,
    PlayerDamage = 24,
    PlayerHealthLow = 25,
    PlayerIncreaseHealth = 26,
    PowerUpDespawn = 27,
    PickUpKey = 28,
    PlayerNeedObject = 29,
    MegaImmunity = 30,
    GhostPower = 31,
    PickUpFragmentAmulet = 32,
    CompletedAmulet = 33,
    PlayerSpring = 34,
    PlayerTeleport = 35,
    AlarmLastLife = 36,
    LevelExperienceUp = 37,
    ButtonLight = 38,
    ButtonForceField = 39,
    GameOver = 40,
    Screenshot = 41,
};
} // namespace SoundIds

#endif
