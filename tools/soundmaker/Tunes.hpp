#ifndef QUARROWIND_TUNES_HPP
#define QUARROWIND_TUNES_HPP

// The game's music: the menu tune, the two game-over tunes and the fifteen
// room themes. Every one is a loop.

#include "Composer.hpp"

#include <string>
#include <vector>

namespace Synth
{
constexpr float MusicSampleRate = 22050.f;

struct TuneSpec
{
    std::string path; // inside the data folder
    Style (*style)();
};

const std::vector<TuneSpec>& tuneCatalogue();
} // namespace Synth

#endif // QUARROWIND_TUNES_HPP
