#ifndef QUARROWIND_AUDIOOUTPUT_HPP
#define QUARROWIND_AUDIOOUTPUT_HPP

#include <functional>
#include <iosfwd>

// Whether this machine can play sound at all. Without a device every OpenAL
// call fails and SFML reports each one, without end while a room plays; the
// game then runs silent: no stream, buffer or sound is made, and the volumes
// are only kept.
namespace AudioOutput
{
// Opens a device and a context on it and closes both again; true when they
// opened.
bool openDefaultDevice();

// Once, at start-up, before any music or sound exists: asks the opener and
// says on the stream given when it found no device. Returns the answer.
bool detect(const std::function<bool()>& opener, std::ostream& report);
bool detect();

// What detect found; true until it is asked.
bool available();
} // namespace AudioOutput

#endif
