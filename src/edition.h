#pragma once

#include "engine/edition.h"

namespace orvant {

// The settings that tell the two editions apart, fixed when the program is built.
struct EditionSettings {
    const char* title;
    const char* splashImage;
    const char* dataFolderSuffix;
    zelvanor::Edition edition;
};

#if defined(ORVANT_EDITION_XXI)
inline constexpr EditionSettings kEdition{"Valdora virtual (sec. XXI)", "splash_valdora_XXI.jpg",
                                          "/../secxxilite", zelvanor::Edition::XXILite};
#else
inline constexpr EditionSettings kEdition{"Valdora virtual (sec. XIV)", "splash_valdora_XIV.jpg",
                                          "/../secxiv", zelvanor::Edition::XIV};
#endif

}  // namespace orvant
