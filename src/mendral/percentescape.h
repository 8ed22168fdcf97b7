#pragma once

#include <bitset>
#include <string>

namespace zelvanor {

// The bytes that percent escapes are written for, or decoded back into.
using ByteSet = std::bitset<256>;

ByteSet bytesOf(const std::string& characters);
// Bytes 0x80 to 0xFF: the letters outside ASCII, which a URI holds only escaped.
ByteSet bytesOutsideAscii();

// text with every byte of the set written as "%XX" (upper-case hex).
std::string percentEscape(const std::string& text, const ByteSet& escaped);
// text with every "%XX" escape (either case of hex digit) of a byte in the set decoded, in one pass
// from the left: a decoded "%" never starts another escape ("%2525" gives "%25").
std::string percentDecode(const std::string& text, const ByteSet& decoded);

}  // namespace zelvanor
