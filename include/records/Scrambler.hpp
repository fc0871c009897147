#ifndef QUARROWIND_SCRAMBLER_HPP
#define QUARROWIND_SCRAMBLER_HPP

// Room backgrounds ship scrambled (".vqy" next to the plain name) so the
// pictures are not lying around as ordinary image files. A scrambled file is
// a small header (tag, plain length, checksum) followed by the plain bytes
// mixed with a fixed key stream; restoring checks all three, so a truncated
// or foreign file is refused instead of producing a broken image.

#include <cstdint>
#include <string>
#include <vector>

namespace Scrambler
{
using Bytes = std::vector<std::uint8_t>;

// Size of the header in front of the mixed bytes.
constexpr std::size_t headerSize = 12;

// A header (tag, length, checksum) and the bytes mixed; restore gives them back.
Bytes scramble(const Bytes& plain);

// False (and plain left empty) when the bytes are not a whole scrambled file.
bool restore(const Bytes& scrambled, Bytes& plain);

// "X.jpg.vqy" gives "X.jpg"; a path without the ".vqy" ending gives "".
std::string plainPath(const std::string& scrambledPath);

// Writes plainPath + ".vqy" from the plain file.
bool scrambleFile(const std::string& plainPath);

// Writes the plain file next to the scrambled one. Reports a failure on
// standard error and leaves no partial plain file behind.
bool restoreFile(const std::string& scrambledPath);
} // namespace Scrambler

#endif
