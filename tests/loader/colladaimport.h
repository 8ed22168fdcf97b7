/*
 * Writes a COLLADA text to a temporary file, runs the scene factory on it in the constructor and
 * offers short ways to read the scene. The load result is stored but not checked, so a test should
 * look at loaded before it relies on the objects. Pointers handed out come from world and must not
 * outlive the Imported.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colladatestdocs.h"
#include "loader/colladaloader.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "math/vec3.h"
#include "scene/isceneobject.h"
#include "scene/octreescene.h"

// A document written to a file and imported into a scene of its own.
namespace orvant::test::dae {

class Imported {
public:
    explicit Imported(const std::string& text, zelvanor::SceneFactory factory = {})
        : file(".dae", text) {
        loaded = factory.load(&world, "file://" + file.getPath());
    }

    std::vector<zelvanor::scene::ISceneObject*> objects() { return *world.getAllObjects(); }
    zelvanor::scene::ISceneObject* object(const std::string& name) { return world.getObject(name); }
    zelvanor::materials::Material* materialOf(zelvanor::scene::ISceneObject* placed,
                                              int group = 0) {
        return world.getMaterialById(
            placed->getRenderable()->getMaterialGroups(-1)[group]->getMaterialId());
    }
    // The object's vertex positions carried by its transform.
    std::vector<zelvanor::math::Vec3> worldPositions(zelvanor::scene::ISceneObject* placed) {
        // Attribute 0 is copied first, so transforming the entries in place leaves the mesh
        // untouched.
        std::vector<zelvanor::math::Vec3> positions =
            placed->getRenderable()->getVertexData()->getAttribute(0);
        for (auto& p : positions) placed->getTransform()->getMatrix()->transformPoint(p);
        return positions;
    }
    int triangleCount(zelvanor::scene::ISceneObject* placed) {
        int indices = 0;
        // Sums the indices of all groups, so a quad with 6 indices counts as 2 triangles.
        for (auto* group : placed->getRenderable()->getMaterialGroups(-1)) {
            indices += group->getIndexData()->getIndexCount();
        }
        return indices / 3;
    }

    // Declared first, so the file exists before the load and is destroyed after the scene.
    TempFile file;
    zelvanor::scene::OctreeScene world;
    zelvanor::LoadResult loaded;
};

}  // namespace orvant::test::dae
