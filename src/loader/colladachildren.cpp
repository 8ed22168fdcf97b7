/*
 * Lists an element's children into a plain vector of pointers. Elements whose type is a visual
 * scene or one of the listed libraries are read straight from their typed child arrays, in a fixed
 * order; other elements fall back to the DOM's own child listing. Results are appended, so callers
 * that reuse a vector must empty it first. The pointers carry no ownership and are good only while
 * the DOM keeps the elements.
 */
#include "loader/colladachildren.h"

#include <dae/daeElement.h>
#include <dom/domLibrary_animation_clips.h>
#include <dom/domLibrary_animations.h>
#include <dom/domLibrary_cameras.h>
#include <dom/domLibrary_controllers.h>
#include <dom/domLibrary_effects.h>
#include <dom/domLibrary_force_fields.h>
#include <dom/domLibrary_geometries.h>
#include <dom/domLibrary_images.h>
#include <dom/domLibrary_lights.h>
#include <dom/domLibrary_materials.h>
#include <dom/domLibrary_nodes.h>
#include <dom/domLibrary_physics_materials.h>
#include <dom/domLibrary_physics_models.h>
#include <dom/domLibrary_physics_scenes.h>
#include <dom/domLibrary_visual_scenes.h>
#include <dom/domVisual_scene.h>

using namespace ColladaDOM141;

namespace zelvanor {

namespace {

// Works for the typed arrays and for the generic listing alike, since their smart references
// convert to a bare daeElement pointer. An empty array adds nothing.
template <class Array>
void appendAll(const Array& elements, std::vector<daeElement*>& children) {
    for (std::size_t i = 0; i < elements.getCount(); ++i) children.push_back(elements[i]);
}

// A library's children, in the order its schema fixes: asset, the items, extras.
template <class Library, class Items>
bool appendLibrary(daeElement& element, const Items& (Library::*items)() const,
                   std::vector<daeElement*>& children) {
    // This check makes the cast below valid. A mismatch returns before touching the output, so the
    // next candidate type starts from an unchanged list.
    if (element.typeID() != Library::ID()) return false;
    const auto& library = static_cast<const Library&>(element);
    if (library.getAsset()) children.push_back(library.getAsset());
    appendAll((library.*items)(), children);
    appendAll(library.getExtra_array(), children);
    return true;
}

// Has its own function because a scene holds two item arrays, not one. An asset, three nodes and
// one evaluate_scene give five entries in that order.
bool appendVisualScene(daeElement& element, std::vector<daeElement*>& children) {
    if (element.typeID() != domVisual_scene::ID()) return false;
    const auto& scene = static_cast<const domVisual_scene&>(element);
    if (scene.getAsset()) children.push_back(scene.getAsset());
    appendAll(scene.getNode_array(), children);
    appendAll(scene.getEvaluate_scene_array(), children);
    appendAll(scene.getExtra_array(), children);
    return true;
}

// The elements that hold thousands of children in a large document.
bool appendLongList(daeElement& element, std::vector<daeElement*>& children) {
    // Short-circuiting stops at the first type that matches. True means the type was recognised,
    // not that children were found: an empty library also returns true, which keeps the caller
    // from listing it again. Library is deduced from the member pointer, so each line names its
    // type once.
    return appendVisualScene(element, children) ||
           appendLibrary(element, &domLibrary_geometries::getGeometry_array, children) ||
           appendLibrary(element, &domLibrary_nodes::getNode_array, children) ||
           appendLibrary(element, &domLibrary_visual_scenes::getVisual_scene_array, children) ||
           appendLibrary(element, &domLibrary_effects::getEffect_array, children) ||
           appendLibrary(element, &domLibrary_materials::getMaterial_array, children) ||
           appendLibrary(element, &domLibrary_images::getImage_array, children) ||
           appendLibrary(element, &domLibrary_controllers::getController_array, children) ||
           appendLibrary(element, &domLibrary_cameras::getCamera_array, children) ||
           appendLibrary(element, &domLibrary_lights::getLight_array, children) ||
           appendLibrary(element, &domLibrary_animations::getAnimation_array, children) ||
           appendLibrary(element, &domLibrary_animation_clips::getAnimation_clip_array, children) ||
           appendLibrary(element, &domLibrary_force_fields::getForce_field_array, children) ||
           appendLibrary(element, &domLibrary_physics_materials::getPhysics_material_array,
                         children) ||
           appendLibrary(element, &domLibrary_physics_models::getPhysics_model_array, children) ||
           appendLibrary(element, &domLibrary_physics_scenes::getPhysics_scene_array, children);
}

}  // namespace

void appendChildren(daeElement& element, std::vector<daeElement*>& children) {
    if (appendLongList(element, children)) return;
    // Kept between calls: a walk over a million elements would otherwise allocate per element.
    thread_local daeTArray<daeSmartRef<daeElement>> listed;
    element.getChildren(listed);
    appendAll(listed, children);
    // The array outlives the call and holds counted references, so leaving them in would keep
    // these elements alive after their document lets go of them.
    listed.clear();
}

std::vector<daeElement*> childrenOf(daeElement& element) {
    std::vector<daeElement*> children;
    appendChildren(element, children);
    return children;
}

}  // namespace zelvanor
