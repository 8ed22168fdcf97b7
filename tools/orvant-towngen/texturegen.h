#pragma once

#include <string>

#include "image.h"

namespace towngen {

// A tileable material texture and its normal map, generated from the file's own name
// (e.g. "telha.jpg" gives roof tiles). Unknown names give a plain noise texture.
struct TexturePair {
    Image colour;
    Image normalMap;
};

TexturePair makeTexture(const std::string& fileName, int size, unsigned seed);
// The "-NM" companion file name of a texture file ("stone.jpg" -> "stone-NM.jpg").
std::string normalMapFileName(const std::string& fileName);

// Where the sky texture ("ceu.jpg") shows an elevation (radians, up positive) as a distance from
// its centre: the zenith in the middle, the horizon on a circle, below it only haze.
float skyTextureRadius(float elevation);

// A tileable pattern of bright caustic lines.
Image makeCaustics(int size, unsigned seed);

}  // namespace towngen
