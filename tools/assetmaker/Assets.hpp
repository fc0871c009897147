#ifndef QUARROWIND_ASSETMAKER_ASSETS_HPP
#define QUARROWIND_ASSETMAKER_ASSETS_HPP

// The jobs of the asset tool and what they share: the data folder, the
// committed animation files that fix each strip's frame layout, and the
// helper that draws a strip frame by frame.

#include "Canvas.hpp"

#include <functional>
#include <string>
#include <vector>

struct Job
{
    std::string name;
    std::function<void()> run;
};

// Every family adds its jobs; the data folder ends in '/'.
void addCharacterJobs(std::vector<Job>& jobs, const std::string& data);
void addItemJobs(std::vector<Job>& jobs, const std::string& data);
void addBlockJobs(std::vector<Job>& jobs, const std::string& data);
void addBrickJobs(std::vector<Job>& jobs, const std::string& data);
void addBackgroundJobs(std::vector<Job>& jobs, const std::string& data);
void addDetailJobs(std::vector<Job>& jobs, const std::string& data);
void addEffectJobs(std::vector<Job>& jobs, const std::string& data);
void addHudJobs(std::vector<Job>& jobs, const std::string& data);
void addScreenJobs(std::vector<Job>& jobs, const std::string& data);

// What the tool takes from a committed ".vqa" file.
struct AnimationFile
{
    std::string folder; // with a trailing '/'
    int frameCount = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    std::string texture;
    std::string normalMap; // empty when the file names none
};

// Stops the tool with a message when the file is missing or incomplete.
AnimationFile readAnimation(const std::string& path);

struct StripStyle
{
    int supersample = 4;
    bool outline = true;
    Colour outlineColour = rgb(18, 12, 10, 0.95f);
    float normalStrength = 1.6f;
    bool mirror = false; // drawn facing right, stored facing left
    int columns = 0;     // frames per row; 0 puts as many in a row as 2048 pixels hold
};

// Draws every frame at supersample x into its own picture, lays the frames
// out in rows no wider than 2048 pixels and writes the texture and, when the
// file names one, its normal map.
void renderStrip(const AnimationFile& file, const StripStyle& style,
                 const std::function<void(int frame, Canvas& canvas)>& draw);

// Frame grid used by renderStrip.
int stripColumns(const AnimationFile& file);

// A stable seed from a name, so each picture keeps its look when others change.
std::uint32_t seedOf(const std::string& name);

#endif
