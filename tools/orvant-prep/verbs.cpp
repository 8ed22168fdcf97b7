#include "verbs.h"

namespace orvantprep {

const std::vector<Verb> &verbs() {
  static const std::vector<Verb> all = {
      {"info", "info [--json] FILE.cbo",
       "prints what a scene file holds: objects, meshes, groups, materials, "
       "size, bounds",
       runInfo},
  };
  return all;
}

} // namespace orvantprep
