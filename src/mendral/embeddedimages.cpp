/*
 * Keeps image bytes in a map under the plain form of their file name, so "a\b.png" and "a/./b.png"
 * reach the same entry.
 */
#include "mendral/embeddedimages.h"

#include "mendral/filenames.h"

namespace zelvanor {

// Never destroyed, like the texture manager whose textures it feeds.
EmbeddedImages& EmbeddedImages::instance() {
    static EmbeddedImages* images = new EmbeddedImages();
    return *images;
}

std::string EmbeddedImages::key(const std::string& fileName) {
    return filenames::plainName(fileName);
}

void EmbeddedImages::add(const std::string& fileName, std::vector<unsigned char> bytes) {
    images[key(fileName)] = std::move(bytes);
}

const std::vector<unsigned char>* EmbeddedImages::find(const std::string& fileName) const {
    auto found = images.find(key(fileName));
    // Points into the map: rehashing leaves it valid, but adding under the same name changes the
    // bytes behind it.
    return found == images.end() ? nullptr : &found->second;
}

}  // namespace zelvanor
