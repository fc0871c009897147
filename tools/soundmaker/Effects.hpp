#ifndef QUARROWIND_EFFECTS_HPP
#define QUARROWIND_EFFECTS_HPP

// The game's sound effects, each made from oscillators, noise and filters.

#include "Dsp.hpp"

#include <string>
#include <vector>

namespace Synth
{
constexpr float EffectSampleRate = 22050.f;

struct EffectSpec
{
    std::string name; // file name without ".wav"
    float level;      // peak of the finished sound
    bool loops;       // a loop is not faded; its end joins its start
    Mono (*make)(float sampleRate);
};

// Every effect the game loads, in the order of its sound ids.
const std::vector<EffectSpec>& effectCatalogue();

// Raw sound plus the finishing chain: level, fades, silence at both ends (or
// a seamless join for loops).
Mono renderEffect(const EffectSpec& spec, float sampleRate = EffectSampleRate);
} // namespace Synth

#endif // QUARROWIND_EFFECTS_HPP
