// The animation file's text. Whatever it holds, the animations it hands out
// must lie inside its strip: an owner plays them as they are, and a range
// outside the strip would stop the program.

#include "FuzzSupport.hpp"

#include "AnimatedSprite.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const AnimatedSprite::FileContents contents =
            AnimatedSprite::parseFile("../Data/textures/characters/fuzz.vqa", text);
        if (!contents.valid || contents.frameCount == 0)
            return;
        for (const AnimatedSprite::Animation& animation : contents.animations)
        {
            if (animation.start < 0 || animation.start >= contents.frameCount || animation.end < -1
                || animation.end >= contents.frameCount)
            {
                std::fprintf(stderr, "fuzz: animation %d-%d outside a strip of %d frames\n", animation.start,
                             animation.end, contents.frameCount);
                std::abort();
            }
        }
        if (!(contents.frameRate >= 0.f && contents.frameRate <= AnimatedSprite::MaxFrameRate))
        {
            std::fprintf(stderr, "fuzz: frame rate %f out of range\n", static_cast<double>(contents.frameRate));
            std::abort();
        }
    });
    return 0;
}
