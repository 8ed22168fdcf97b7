#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "layout.h"

namespace towngen {

// The menu image is 1024 x 1024. Each edition's band is 1008 x 329 pixels: the map on top and,
// in its lowest 40 rows, the title strip the folded bar shows. Rows are counted from the image's
// top here; edition XIV's band starts at row 512, edition XXI lite's at row 0.
constexpr int kMenuSize = 1024;
constexpr int kBandWidth = 1008;
constexpr int kBandHeight = 329;
constexpr int kStripHeight = 40;
// The menu bar's strip is transparent left of this column so the folded help strip shows.
constexpr int kHelpWidth = 512;
constexpr int kHelpHeight = 512;
// The help's lines, drawn at twice the font's size from this row down, one every kHelpLineHeight.
constexpr int kHelpTextTop = 52;
constexpr int kHelpLineHeight = 22;

int bandTop(TownEdition edition);

// A map of the town, each map spot marked at its key position; layouts may be absent (null) for
// an edition, whose band then shows only its title.
Image makeMenus(const TownLayout* xiv, const TownLayout* xxi);
Image makeHelp();
Image makeSplash(TownEdition edition, unsigned seed);
// The help text lines, for checks that every action is listed.
const std::vector<std::string>& helpLines();

// World position (x, z) shown at band pixel (x, y) of the town's map.
P2 mapToWorld(const TownLayout& town, float x, float y);

}  // namespace towngen
