/*
 * Turns bytes into "%XX" escapes and back, with the caller's ByteSet deciding which bytes take
 * part. Decoding copies through unchanged both malformed escapes and those whose byte is outside
 * the set. Neither direction treats "%" specially, so text escapes reversibly only when "%" is in
 * the set.
 */
#include "mendral/percentescape.h"

namespace zelvanor {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte that the escape starting at text[at] stands for, or -1 when none starts there.
int escapeAt(const std::string& text, std::size_t at) {
    // Callers pass at below text.size(), so the subtraction cannot wrap; a cut-off "%4" at the end
    // gives -1.
    if (text[at] != '%' || text.size() - at < 3) return -1;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

ByteSet bytesOf(const std::string& characters) {
    ByteSet set;
    // Where char is signed, a byte such as 0xE9 is negative and would become a huge index without
    // the cast.
    for (char c : characters) set.set(static_cast<unsigned char>(c));
    return set;
}

ByteSet bytesOutsideAscii() {
    ByteSet set;
    for (int byte = 0x80; byte <= 0xFF; ++byte) set.set(byte);
    return set;
}

std::string percentEscape(const std::string& text, const ByteSet& escaped) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (escaped.test(byte)) {
            result += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
        } else {
            result += c;
        }
    }
    return result;
}

std::string percentDecode(const std::string& text, const ByteSet& decoded) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int byte = escapeAt(text, i);
        if (byte >= 0 && decoded.test(static_cast<std::size_t>(byte))) {
            result += static_cast<char>(byte);
            // The loop's own step adds the third character of the escape.
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace zelvanor
