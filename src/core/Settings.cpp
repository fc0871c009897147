/*
 * Holds two global settings; resetSettings() repeats their starting values, so change both
 * together.
 */
#include "Settings.hpp"

float sfxVolume = 100.f;
bool englishLanguage = true;

void resetSettings()
{
    sfxVolume = 100.f;
    englishLanguage = true;
}
