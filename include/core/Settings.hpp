#ifndef QUARROWIND_SETTINGS_HPP
#define QUARROWIND_SETTINGS_HPP

// Program-wide settings that controllers copy when they are built.
extern float sfxVolume;      // 0 to 100, given to every new sound effect
extern bool englishLanguage; // false = Spanish texts

// Back to the start values (tests use it).
void resetSettings();

#endif
