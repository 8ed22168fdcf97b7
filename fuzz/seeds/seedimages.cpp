/*
 * Builds image headers byte by byte, without usable pixel data, and stores each behind one extra
 * byte that selects the file name. The offsets are those of the image format itself, so named()
 * has to add its byte last.
 */
#include "seedfiles.h"

namespace orvant::fuzz {
namespace {

// The harness reads the first byte as its choice of file name: odd for ".TGA", even for ".png".
Bytes named(bool tgaName, Bytes header) {
    header.insert(header.begin(), tgaName ? 1 : 0);
    return header;
}

}  // namespace

void writeImageHeaderSeeds(const std::string& folder) {
    // Ends after the fields of the IHDR chunk, 64 wide and 32 high, before its checksum.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,  0, 0, 13, 'I', 'H', 'D',
                 'R',  0,   0,   0,   64,   0,    0,    0,    32, 8, 6, 0,  0,   0};
    // The frame header stores the height first: 0, 32 and then 0, 64.
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0,    16, 'J', 'F', 'I', 'F', 0, 1,  1, 0, 0,    1, 0,
                  1,    0,    0,    0xFF, 0xC0, 0,  11,  8,   0,   32,  0, 64, 1, 1, 0x11, 0};
    Bytes bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    bmp[18] = 64;
    bmp[22] = 0xE0;  // -32: rows stored top-down
    // These bytes carry the sign: with zeros here the height would read as 224.
    bmp[23] = bmp[24] = bmp[25] = 0xFF;
    Bytes coreBmp(26, 0);
    coreBmp[0] = 'B';
    coreBmp[1] = 'M';
    coreBmp[14] = 12;
    // The 12-byte header has 16-bit sizes, so the height is at offset 20, not 22.
    coreBmp[18] = 16;
    coreBmp[20] = 8;
    Bytes tga(18, 0);
    tga[2] = 2;
    tga[12] = 64;
    tga[14] = 32;
    tga[16] = 32;
    Bytes tgaWithFooter = tga;
    const char footer[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    // sizeof counts the literal's closing zero, which is the footer's last byte: 8 + 17 + 1 = 26.
    tgaWithFooter.insert(tgaWithFooter.end(), footer, footer + sizeof footer);
    writeSeed(folder, "imageheader", "png", named(false, png));
    writeSeed(folder, "imageheader", "jpeg", named(false, jpeg));
    writeSeed(folder, "imageheader", "bmp", named(false, bmp));
    writeSeed(folder, "imageheader", "bmp_core", named(false, coreBmp));
    writeSeed(folder, "imageheader", "tga_by_name", named(true, tga));
    writeSeed(folder, "imageheader", "tga_by_footer", named(false, tgaWithFooter));
}

}  // namespace orvant::fuzz
