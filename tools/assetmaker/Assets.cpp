#include "Assets.hpp"

#include "Number.hpp"
#include "Util.hpp"

#include <picojson.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

namespace
{
// Callers depend on this not returning: the lookups in readAnimation use their iterator right
// after the check that calls it.
[[noreturn]] void fail(const std::string& path, const std::string& what)
{
    // One write, so messages of parallel jobs do not interleave.
    std::cerr << ("assetmaker: " + path + ": " + what + "\n") << std::flush;
    std::exit(1);
}
} // namespace

AnimationFile readAnimation(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        fail(path, "cannot open");
    std::stringstream text;
    text << in.rdbuf();
    picojson::value root;
    const std::string error = Util::Json::parse(root, text.str());
    if (!error.empty() || !root.is<picojson::object>())
        fail(path, "not a JSON object " + error);
    const picojson::object& o = root.get<picojson::object>();
    auto number = [&](const char* key) {
        auto it = o.find(key);
        if (it == o.end() || !it->second.is<double>())
            fail(path, std::string("missing ") + key);
        return static_cast<int>(it->second.get<double>());
    };
    auto string = [&](const char* key, bool needed) {
        auto it = o.find(key);
        if (it == o.end() || !it->second.is<std::string>())
        {
            if (needed)
                fail(path, std::string("missing ") + key);
            return std::string();
        }
        return it->second.get<std::string>();
    };
    AnimationFile file;
    file.folder = path.substr(0, path.rfind('/') + 1);
    file.frameCount = number("FrameCount");
    const std::string size = string("FrameSize", true);
    const std::size_t comma = size.find(',');
    if (comma == std::string::npos)
        fail(path, "bad FrameSize");
    // Each side is the leading number of its part; one that is none, or too
    // large for an int, is 0 and refused below.
    const unsigned side = Util::Number::Signed | Util::Number::LeadingBlanks;
    file.frameWidth = Util::Number::readInteger<int>(std::string_view(size).substr(0, comma), side).value;
    file.frameHeight = Util::Number::readInteger<int>(std::string_view(size).substr(comma + 1), side).value;
    file.texture = string("Texture", true);
    file.normalMap = string("NormalMap", false);
    if (file.frameCount < 1 || file.frameCount > 255 || file.frameWidth < 1 || file.frameHeight < 1)
        fail(path, "bad frame layout");
    return file;
}

int stripColumns(const AnimationFile& file)
{
    // A width of 300 allows 6 columns; a frame wider than 2048 would give 0, so 1 is the floor.
    const int fit = std::max(1, 2048 / file.frameWidth);
    return std::min(file.frameCount, fit);
}

void renderStrip(const AnimationFile& file, const StripStyle& style,
                 const std::function<void(int frame, Canvas& canvas)>& draw)
{
    const int columns = style.columns > 0 ? style.columns : stripColumns(file);
    const int rows = (file.frameCount + columns - 1) / columns;
    Picture sheet(columns * file.frameWidth, rows * file.frameHeight);
    for (int i = 0; i < file.frameCount; ++i)
    {
        Picture frame = supersampled(file.frameWidth, file.frameHeight, style.supersample,
                                     [&draw, i](Canvas& canvas) { draw(i, canvas); });
        if (style.outline)
            frame.outline(style.outlineColour);
        if (style.mirror)
        {
            Picture flipped(frame.width(), frame.height());
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x)
                {
                    flipped.at(frame.width() - 1 - x, y) = frame.at(x, y);
                    flipped.heightAt(frame.width() - 1 - x, y) = frame.heightAt(x, y);
                }
            frame = flipped;
        }
        sheet.blit(frame, (i % columns) * file.frameWidth, (i / columns) * file.frameHeight);
    }
    // Heights must not bleed between neighbouring frames: each frame's
    // slopes are measured inside its own cell.
    saveImage(sheet.diffuseImage(), file.folder + file.texture);
    if (file.normalMap.empty())
        return;
    sf::Image normals;
    normals.create(static_cast<unsigned>(sheet.width()), static_cast<unsigned>(sheet.height()),
                   sf::Color(127, 127, 255));
    for (int i = 0; i < file.frameCount; ++i)
    {
        Picture cell(file.frameWidth, file.frameHeight);
        const int ox = (i % columns) * file.frameWidth, oy = (i / columns) * file.frameHeight;
        for (int y = 0; y < file.frameHeight; ++y)
            for (int x = 0; x < file.frameWidth; ++x)
            {
                cell.at(x, y) = sheet.at(ox + x, oy + y);
                cell.heightAt(x, y) = sheet.heightAt(ox + x, oy + y);
            }
        const sf::Image n = cell.normalImage(style.normalStrength, false);
        normals.copy(n, static_cast<unsigned>(ox), static_cast<unsigned>(oy));
    }
    saveImage(normals, file.folder + file.normalMap);
}

std::uint32_t seedOf(const std::string& name)
{
    // 32-bit FNV-1a; the multiplication is meant to wrap. Changing it would change every picture
    // seeded from a name.
    std::uint32_t h = 2166136261u;
    for (char c : name)
    {
        // The cast keeps bytes above 127 from being sign-extended, so the result does not depend
        // on whether char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}
