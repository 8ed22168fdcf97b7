#pragma once

#include <string>

#include "image.h"

namespace towngen {

// A 5x7 bitmap font (capitals, digits, common punctuation; lower case is drawn as capitals).
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Draws text with its top-left corner at (x, y), each font pixel a scale x scale square, glyphs
// one font pixel apart. Returns the width drawn, in pixels.
int drawText(Image& image, int x, int y, const std::string& text, int scale, const Rgba& colour);
int textWidth(const std::string& text, int scale);
// Whether the font has a glyph for the character (space included).
bool hasGlyph(char c);

}  // namespace towngen
