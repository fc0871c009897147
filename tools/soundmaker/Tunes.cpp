#include "Tunes.hpp"

namespace Synth
{
namespace
{
// The arguments run from what every part needs to what few do, and defaults can only be dropped
// from the end. A part that wants a pan must therefore spell out midi and fill as well, and this
// is why unpitched drums such as the shaker pass 0 for midi.
DrumPart drum(Instrument instrument, const std::string& pattern, float gain, float midi = 45.f,
              const std::string& fill = "", float pan = 0.f)
{
    DrumPart part;
    part.instrument = instrument;
    part.pattern = pattern;
    part.fill = fill;
    part.midi = midi;
    part.gain = gain;
    part.pan = pan;
    return part;
}

// Sixteenth-note grooves of a 4/4 bar.
const std::string KickOne = "X.......x.......";
// Each character is one sixteenth, so index / 4 is the beat, counted from 0. Here the marks at 0,
// 4, 8 and 12 fall on the four beats, with capitals on the first and third. A pattern for a 4/4
// bar needs exactly 16 characters.
const std::string KickRock = "X...x...X...x...";
const std::string KickFour = "X...X...X...X...";
// Marks at 4 and 12, the second and fourth beats: the backbeat that answers the kick's first and
// third.
const std::string SnareBack = "....X.......X...";
// Keeps the backbeat at 4, then thickens from 8 on until the last beat, 12 to 15, has a mark on
// every sixteenth.
const std::string SnareFill = "....X...x.xxXXXX";
// Only the even positions are marked: x on the beat, o halfway to the next one.
const std::string HatEighths = "x.o.x.o.x.o.x.o.";
const std::string HatSixteenths = "xoxoxoxoxoxoxoxo";

Style mainMenu()
{
    Style s;
    s.seed = 100;
    s.bpm = 92.f;
    s.root = 38; // D
    s.scale = Scales::HarmonicMinor;
    s.progression = {0, 5, 3, 4};
    s.harmony = Instrument::Strings;
    s.harmonyGain = 0.55f;
    s.bassPattern = BassPattern::Held;
    s.bassGain = 0.6f;
    s.arp = Instrument::Pluck;
    s.arpPattern = ArpPattern::Broken;
    s.arpOctave = 2;
    s.arpGain = 0.45f;
    s.melody = Instrument::Flute;
    s.melodyGain = 0.75f;
    s.melodyNotes = parseNotes("D5:1.5 E5:0.5 F5:1 A5:1  Bb5:2 A5:1 F5:1  G5:1.5 F5:0.5 E5:1 D5:1  C#5:2 E5:1 A4:1 "
                               "D5:1.5 E5:0.5 F5:1 A5:1  D6:2 C6:1 Bb5:1  A5:1 G5:1 Bb5:1 G5:1  A5:3 r:1 "
                               "F5:1 E5:1 D5:1 A4:1  Bb4:1 D5:1 F5:2  G5:1 Bb5:1 A5:1 G5:1  E5:1 C#5:1 E5:1 A5:1 "
                               "D6:2! A5:1 F5:1  D5:1 F5:1 Bb5:2  A5:1 G5:1 F5:1 E5:1  C#5:1 E5:1 A5:2");
    s.drums = {drum(Instrument::Timpani, "X.......o.......", 0.5f, 38.f, "X.......x...xxxx"),
               drum(Instrument::Shaker, "..o...o...o...o.", 0.4f, 0.f, "", 0.3f)};
    s.reverbRoom = 0.75f;
    s.reverbWet = 0.3f;
    return s;
}

Style gameOverDied()
{
    Style s;
    s.seed = 101;
    s.bpm = 60.f;
    s.bars = 8;
    s.root = 45; // A
    s.scale = Scales::HarmonicMinor;
    s.progression = {0, 5, 3, 4};
    s.harmony = Instrument::Choir;
    s.harmonyOctave = 1;
    s.harmonyGain = 0.5f;
    s.bass = Instrument::Organ;
    s.bassPattern = BassPattern::Held;
    s.bassGain = 0.5f;
    s.melody = Instrument::Strings;
    s.melodyGain = 0.8f;
    s.melodyNotes = parseNotes("E5:2 C5:1 B4:1  A4:2 C5:1 F5:1  E5:1.5 D5:0.5 C5:1 D5:1  B4:3 r:1 "
                               "C6:2 B5:1 A5:1  A5:1.5 G5:0.5 F5:1 E5:1  D5:1 F5:1 E5:1 D5:1  C5:1 B4:1 G#4:2");
    s.drums = {drum(Instrument::Timpani, "X...............", 0.45f, 33.f)};
    s.drone = 0.2f;
    s.reverbRoom = 0.85f;
    s.reverbWet = 0.35f;
    s.loudness = 0.12f;
    return s;
}

Style gameOverEnd()
{
    Style s;
    s.seed = 102;
    s.bpm = 112.f;
    s.root = 36; // C
    s.scale = Scales::Major;
    s.progression = {0, 3, 4, 0, 5, 3, 4, 4};
    s.harmony = Instrument::Strings;
    s.harmonyPattern = HarmonyPattern::Halves;
    s.harmonyGain = 0.5f;
    s.bassPattern = BassPattern::RootFifth;
    s.bassGain = 0.7f;
    s.melody = Instrument::Brass;
    s.melodyGain = 0.8f;
    s.melodyNotes = parseNotes("G4:0.5 C5:0.5 E5:0.5 G5:0.5 C6:2!  A5:1.5 G5:0.5 F5:1 A5:1  G5:1.5 F5:0.5 E5:1 D5:1 "
                               "E5:1 C5:1 G4:2  A4:0.5 C5:0.5 E5:0.5 A5:0.5 C6:2!  C6:1 A5:1 F5:1 A5:1 "
                               "B5:1.5 A5:0.5 G5:1 F5:1  D5:1 G5:1 B5:2  C6:1.5! B5:0.5 C6:1 G5:1  A5:1 F5:1 C6:2 "
                               "B5:1 D6:1 B5:1 G5:1  C6:3! r:1  E5:1 A5:1 C6:1 A5:1  C6:2 A5:1 F5:1 "
                               "G5:1 B5:1 D6:1 B5:1  G5:1 F5:1 D5:1 B4:1");
    s.drums = {drum(Instrument::Timpani, "X.......X.......", 0.6f, 36.f, "X...X...X.X.XXXX"),
               drum(Instrument::Snare, "..o.X.o...o.X.oo", 0.45f, 0.f, "....X.x.xxxxXXXX", 0.1f)};
    s.reverbRoom = 0.7f;
    s.loudness = 0.15f;
    return s;
}

// Dungeon halls: a slow pluck over a drone, dripping water, wind.
Style theme1()
{
    Style s;
    s.seed = 1;
    s.bpm = 76.f;
    // Twelve bars hold three full rounds of the four chords, so the loop restarts after the last
    // chord and not partway through a round. Keep bars a multiple of the progression's length.
    s.bars = 12;
    s.root = 38;
    s.scale = Scales::Minor;
    s.progression = {0, 5, 3, 4};
    s.harmony = Instrument::Pad;
    s.harmonyGain = 0.5f;
    s.bassPattern = BassPattern::Held;
    s.bassGain = 0.45f;
    s.melody = Instrument::Pluck;
    s.answer = Instrument::Bell;
    s.melodyGain = 0.8f;
    s.melodyDensity = 0.6f;
    s.drums = {drum(Instrument::HandDrum, "X.......o.......", 0.5f, 45.f)};
    s.drips = 1.5f;
    s.wind = 0.25f;
    s.drone = 0.3f;
    s.reverbRoom = 0.85f;
    s.reverbWet = 0.35f;
    s.loudness = 0.12f;
    return s;
}

// Torchlit march: strings, brass and a marching snare.
Style theme2()
{
    Style s;
    s.seed = 2;
    s.bpm = 104.f;
    s.root = 36;
    s.scale = Scales::Minor;
    s.progression = {0, 3, 5, 4};
    s.harmony = Instrument::Strings;
    s.harmonyPattern = HarmonyPattern::Halves;
    s.bassPattern = BassPattern::RootFifth;
    s.melody = Instrument::Brass;
    s.answer = Instrument::Flute;
    s.drums = {drum(Instrument::Timpani, KickOne, 0.55f, 36.f),
               drum(Instrument::Snare, "X..ox.o.x..ox.oo", 0.4f, 0.f, SnareFill, 0.15f)};
    s.reverbRoom = 0.65f;
    return s;
}

// Crystal caverns: bells and marimba glinting over a soft pad.
Style theme3()
{
    Style s;
    s.seed = 3;
    s.bpm = 96.f;
    s.root = 45;
    s.scale = Scales::Dorian;
    // In A these are A, D, A and G. Dorian's raised sixth, F#, makes the triad on D major where
    // natural minor would have it minor.
    s.progression = {0, 3, 0, 6};
    s.harmony = Instrument::Pad;
    s.harmonyGain = 0.45f;
    s.harmonyOctave = 1;
    s.bassPattern = BassPattern::Held;
    s.bassGain = 0.5f;
    s.arp = Instrument::Bell;
    s.arpPattern = ArpPattern::Broken;
    s.arpOctave = 2;
    s.arpGain = 0.35f;
    s.melody = Instrument::Marimba;
    s.answer = Instrument::Bell;
    s.melodyOctave = 2;
    s.drums = {drum(Instrument::Shaker, HatEighths, 0.35f, 0.f, "", 0.4f)};
    s.drips = 1.f;
    s.reverbRoom = 0.8f;
    s.reverbWet = 0.35f;
    return s;
}

// Crypt: a choir, a low drone, a distant timpani and the clank of chains.
Style theme4()
{
    Style s;
    s.seed = 4;
    s.bpm = 64.f;
    s.bars = 8;
    s.introBars = 0;
    s.root = 40;
    s.scale = Scales::Phrygian;
    // Degree 1 of Phrygian lies only a semitone above the root, so the harmony moves from E to F
    // and back before dropping to D.
    s.progression = {0, 1, 0, 6};
    s.harmony = Instrument::Choir;
    s.harmonyOctave = 1;
    s.harmonyGain = 0.55f;
    // With no bass line, the drone and the timpani at 28, an octave under the root, hold the low
    // end.
    s.bassPattern = BassPattern::None;
    s.melody = Instrument::Flute;
    s.melodyOctave = 2;
    s.melodyDensity = 0.5f;
    s.melodyGain = 0.55f;
    s.drums = {drum(Instrument::Timpani, "X...............", 0.6f, 28.f),
               drum(Instrument::Clank, "..........o.....", 0.4f, 70.f, "", 0.5f)};
    s.drone = 0.5f;
    s.reverbRoom = 0.9f;
    s.reverbWet = 0.4f;
    s.loudness = 0.11f;
    return s;
}

// Clockwork: a ticking marimba ostinato, metal percussion, a lead.
Style theme5()
{
    Style s;
    s.seed = 5;
    s.bpm = 120.f;
    s.root = 43;
    s.scale = Scales::Minor;
    s.progression = {0, 0, 5, 6};
    s.harmony = Instrument::Organ;
    s.harmonyPattern = HarmonyPattern::OffBeats;
    s.harmonyGain = 0.35f;
    s.bassPattern = BassPattern::Eighths;
    s.bassGain = 0.65f;
    s.arp = Instrument::Marimba;
    s.arpPattern = ArpPattern::Up;
    s.arpStep = 0.25f;
    s.arpOctave = 2;
    s.arpGain = 0.35f;
    s.melody = Instrument::Lead;
    s.answer = Instrument::Bell;
    // The hi-hat and the clank are panned to opposite sides, 0.3 and -0.4, so the two busy
    // metallic parts stay apart.
    s.drums = {drum(Instrument::Kick, "X.....x.X.......", 0.65f),
               drum(Instrument::Snare, SnareBack, 0.45f, 0.f, SnareFill),
               drum(Instrument::HiHat, HatSixteenths, 0.35f, 0.f, "", 0.3f),
               drum(Instrument::Clank, "x...o...x..o.o..", 0.3f, 82.f, "", -0.4f)};
    s.reverbRoom = 0.5f;
    s.reverbWet = 0.2f;
    s.loudness = 0.15f;
    return s;
}

// Moonlit tower: a waltz on harp chords with a flute.
Style theme6()
{
    Style s;
    s.seed = 6;
    s.bpm = 90.f;
    // Three beats of four sixteenths make a 12-character bar, so the shared 16-character grooves
    // don't fit this theme.
    s.beatsPerBar = 3;
    s.root = 41;
    s.scale = Scales::Lydian;
    s.progression = {0, 1, 0, 4};
    s.harmony = Instrument::Pluck;
    s.harmonyPattern = HarmonyPattern::Waltz;
    s.harmonyGain = 0.4f;
    s.bassPattern = BassPattern::RootFifth;
    s.bassGain = 0.55f;
    s.melody = Instrument::Flute;
    s.answer = Instrument::Bell;
    // Marks at 4 and 8 of 12 put the shaker on the second and third beats, leaving the first to
    // the bass.
    s.drums = {drum(Instrument::Shaker, "....o...o...", 0.3f, 0.f, "", 0.3f)};
    s.reverbRoom = 0.75f;
    s.reverbWet = 0.3f;
    return s;
}

// Sewer waters: a walking bass, swung hats and a lot of dripping.
Style theme7()
{
    Style s;
    s.seed = 7;
    s.bpm = 100.f;
    s.root = 35;
    s.scale = Scales::Minor;
    s.progression = {0, 3, 6, 4};
    s.harmony = Instrument::Pad;
    s.harmonyGain = 0.35f;
    s.bassPattern = BassPattern::Walking;
    s.bassGain = 0.75f;
    s.melody = Instrument::Pluck;
    s.answer = Instrument::Marimba;
    // The hi-hat's swing is written into its pattern: each beat reads x..o, so the second stroke
    // falls three quarters of the way through the beat instead of halfway.
    s.drums = {drum(Instrument::Kick, "X......x..x.....", 0.7f),
               drum(Instrument::HiHat, "x..ox..ox..ox..o", 0.35f, 0.f, "", 0.3f),
               drum(Instrument::HandDrum, "....x.......x..o", 0.4f, 52.f)};
    s.drips = 2.5f;
    s.reverbRoom = 0.7f;
    return s;
}

// Armoury: driving drums, a pumping bass, lead and brass.
Style theme8()
{
    Style s;
    s.seed = 8;
    s.bpm = 132.f;
    s.root = 38;
    s.scale = Scales::HarmonicMinor;
    s.progression = {0, 5, 3, 4};
    s.harmony = Instrument::Strings;
    s.harmonyPattern = HarmonyPattern::Halves;
    s.harmonyGain = 0.45f;
    s.bassPattern = BassPattern::Eighths;
    s.melody = Instrument::Lead;
    s.answer = Instrument::Brass;
    s.drums = {drum(Instrument::Kick, KickFour, 0.6f), drum(Instrument::Snare, SnareBack, 0.5f, 0.f, SnareFill),
               drum(Instrument::HiHat, HatEighths, 0.35f, 0.f, "", 0.3f),
               drum(Instrument::Tom, "................", 0.5f, 45.f, "........X.x.X.x.", -0.3f)};
    s.reverbRoom = 0.55f;
    s.reverbWet = 0.2f;
    s.loudness = 0.16f;
    return s;
}

// Library of whispers: soft organ, a bell melody, wind and scattered harp.
Style theme9()
{
    Style s;
    s.seed = 9;
    s.bpm = 72.f;
    s.bars = 12;
    s.root = 45;
    s.scale = Scales::Minor;
    s.progression = {0, 3, 5, 4};
    s.harmony = Instrument::Organ;
    s.harmonyOctave = 1;
    s.harmonyGain = 0.4f;
    s.bassPattern = BassPattern::None;
    s.arp = Instrument::Pluck;
    s.arpPattern = ArpPattern::Scattered;
    s.arpStep = 1.f;
    s.arpOctave = 2;
    s.arpGain = 0.35f;
    s.melody = Instrument::Bell;
    s.answer = Instrument::Flute;
    s.melodyOctave = 2;
    s.melodyDensity = 0.6f;
    s.wind = 0.35f;
    s.reverbRoom = 0.85f;
    s.reverbWet = 0.35f;
    s.loudness = 0.11f;
    return s;
}

// Great hall: a heroic major tune on brass with strings and timpani.
Style theme10()
{
    Style s;
    s.seed = 10;
    s.bpm = 100.f;
    s.root = 34;
    s.scale = Scales::Major;
    s.progression = {0, 4, 5, 3};
    s.harmony = Instrument::Strings;
    s.harmonyGain = 0.5f;
    s.bassPattern = BassPattern::RootFifth;
    s.melody = Instrument::Brass;
    s.answer = Instrument::Flute;
    // The timpani's 46 is Bb2, an octave above the root at 34.
    s.drums = {drum(Instrument::Timpani, "X.......x.......", 0.6f, 46.f, "X...x...X.x.XXXX"),
               drum(Instrument::Snare, "....o.......o...", 0.35f, 0.f, "", 0.15f)};
    s.reverbRoom = 0.75f;
    return s;
}

// Catacombs: a heartbeat, wind, a drone and a lonely pluck.
Style theme11()
{
    Style s;
    s.seed = 11;
    s.bpm = 68.f;
    s.bars = 12;
    s.root = 37;
    s.scale = Scales::Minor;
    s.progression = {0, 0, 5, 4};
    s.harmony = Instrument::Pad;
    s.harmonyGain = 0.4f;
    s.bassPattern = BassPattern::None;
    s.melody = Instrument::Pluck;
    s.answer = Instrument::Flute;
    s.melodyDensity = 0.55f;
    // Two strokes three sixteenths apart, then 12 silent ones. At 68 bpm a sixteenth is about 0.22
    // seconds, so the pair is about 0.66 seconds apart.
    s.drums = {drum(Instrument::Kick, "X..x............", 0.6f)};
    s.wind = 0.4f;
    s.drone = 0.35f;
    s.drips = 0.7f;
    s.reverbRoom = 0.85f;
    s.reverbWet = 0.35f;
    s.loudness = 0.11f;
    return s;
}

// Alchemist's workshop: bouncy marimba, organ stabs, shaker and hand drum.
Style theme12()
{
    Style s;
    s.seed = 12;
    s.bpm = 112.f;
    s.root = 40;
    s.scale = Scales::Dorian;
    s.progression = {0, 3, 6, 3};
    s.harmony = Instrument::Organ;
    s.harmonyPattern = HarmonyPattern::OffBeats;
    s.harmonyGain = 0.35f;
    s.bassPattern = BassPattern::Syncopated;
    s.arp = Instrument::Marimba;
    s.arpPattern = ArpPattern::UpDown;
    s.arpOctave = 2;
    s.arpGain = 0.35f;
    s.melody = Instrument::Flute;
    s.answer = Instrument::Pluck;
    s.drums = {drum(Instrument::Shaker, HatSixteenths, 0.35f, 0.f, "", 0.35f),
               drum(Instrument::HandDrum, "X..x..X...x.x...", 0.55f, 50.f, "X..x..X.x.x.xxxx", -0.2f)};
    s.reverbRoom = 0.55f;
    s.reverbWet = 0.22f;
    return s;
}

// Frozen keep: slow strings over a pad, with icy bells.
Style theme13()
{
    Style s;
    s.seed = 13;
    s.bpm = 70.f;
    s.bars = 12;
    s.root = 42;
    s.scale = Scales::Minor;
    s.progression = {0, 5, 2, 6};
    s.harmony = Instrument::Pad;
    s.harmonyOctave = 1;
    s.harmonyGain = 0.45f;
    s.bassPattern = BassPattern::Held;
    s.bassGain = 0.45f;
    s.arp = Instrument::Bell;
    s.arpPattern = ArpPattern::Up;
    s.arpStep = 1.f;
    s.arpOctave = 3;
    s.arpGain = 0.3f;
    s.melody = Instrument::Strings;
    s.answer = Instrument::Flute;
    s.melodyDensity = 0.6f;
    s.wind = 0.3f;
    s.reverbRoom = 0.9f;
    s.reverbWet = 0.35f;
    s.loudness = 0.12f;
    return s;
}

// Chase: fast, urgent, every drum going.
Style theme14()
{
    Style s;
    s.seed = 14;
    s.bpm = 144.f;
    s.bars = 20;
    s.root = 45;
    s.scale = Scales::Minor;
    s.progression = {0, 5, 3, 4};
    s.harmony = Instrument::Pad;
    s.harmonyPattern = HarmonyPattern::Halves;
    s.harmonyGain = 0.4f;
    s.harmonyOctave = 1;
    s.bassPattern = BassPattern::Eighths;
    s.melody = Instrument::Lead;
    s.answer = Instrument::Brass;
    s.drums = {drum(Instrument::Kick, KickRock, 0.6f), drum(Instrument::Snare, SnareBack, 0.5f, 0.f, SnareFill),
               drum(Instrument::HiHat, HatSixteenths, 0.35f, 0.f, "", 0.3f),
               drum(Instrument::Tom, "..............x.", 0.45f, 43.f, "........X.x.X.x.", -0.3f)};
    s.reverbRoom = 0.5f;
    s.reverbWet = 0.2f;
    s.loudness = 0.16f;
    return s;
}

// Throne room: organ, choir and brass, grand and dark.
Style theme15()
{
    Style s;
    s.seed = 15;
    s.bpm = 84.f;
    s.bars = 12;
    s.root = 43;
    s.scale = Scales::HarmonicMinor;
    s.progression = {0, 5, 3, 4};
    s.harmony = Instrument::Organ;
    s.harmonyOctave = 1;
    s.harmonyGain = 0.45f;
    s.bassPattern = BassPattern::Held;
    s.bassGain = 0.55f;
    s.melody = Instrument::Brass;
    s.answer = Instrument::Choir;
    // 31 is G1, an octave below the root at 43.
    s.drums = {drum(Instrument::Timpani, "X.......X...x.x.", 0.6f, 31.f, "X...x...X.x.XXXX")};
    s.drone = 0.25f;
    s.reverbRoom = 0.85f;
    s.reverbWet = 0.35f;
    return s;
}
} // namespace

const std::vector<TuneSpec>& tuneCatalogue()
{
    static const std::vector<TuneSpec> catalogue = {
        {"sound/music/main_menu.ogg", mainMenu},        {"sound/music/game_over_died.ogg", gameOverDied},
        {"sound/music/game_over_end.ogg", gameOverEnd}, {"sound/themes/theme_1/main.ogg", theme1},
        {"sound/themes/theme_2/main.ogg", theme2},      {"sound/themes/theme_3/main.ogg", theme3},
        {"sound/themes/theme_4/main.ogg", theme4},      {"sound/themes/theme_5/main.ogg", theme5},
        {"sound/themes/theme_6/main.ogg", theme6},      {"sound/themes/theme_7/main.ogg", theme7},
        {"sound/themes/theme_8/main.ogg", theme8},      {"sound/themes/theme_9/main.ogg", theme9},
        {"sound/themes/theme_10/main.ogg", theme10},    {"sound/themes/theme_11/main.ogg", theme11},
        {"sound/themes/theme_12/main.ogg", theme12},    {"sound/themes/theme_13/main.ogg", theme13},
        {"sound/themes/theme_14/main.ogg", theme14},    {"sound/themes/theme_15/main.ogg", theme15},
    };
    return catalogue;
}
} // namespace Synth
