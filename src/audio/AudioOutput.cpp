#include "AudioOutput.hpp"

#include <AL/alc.h>

#include <iostream>
#include <ostream>

namespace
{
bool soundAvailable = true;
} // namespace

namespace AudioOutput
{
bool openDefaultDevice()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context)
        alcDestroyContext(context);
    alcCloseDevice(device);
    return context != nullptr;
}

bool detect(const std::function<bool()>& opener, std::ostream& report)
{
    soundAvailable = opener();
    if (!soundAvailable)
        report << "Audio: no sound device, the game runs silent" << std::endl;
    return soundAvailable;
}

bool detect()
{
    return detect(openDefaultDevice, std::cerr);
}

bool available()
{
    return soundAvailable;
}
} // namespace AudioOutput
