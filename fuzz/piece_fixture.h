/*
 * Builds a scene with one small uneven floor, saves it in a fresh temporary folder and keeps the
 * path and the file's key. The constructor does all of this and aborts if the folder, the file or
 * the key cannot be made, so a finished fixture has both.
 */
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "engine/filekey.h"
#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "loader/piececache.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/vertexdata.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"

namespace orvant::fuzz {

// A scene file in a folder of this process's own whose one object is cut into pieces: the
// piece cache harness reads its inputs as this file's cache, and its seed is this file's cache.
struct PieceFixture {
    // Cells along each side: 4 gives 25 vertices, 16 cells and 32 triangles, so rule() asks for
    // pieces of 8.
    static constexpr int kCells = 4;

    PieceFixture() {
        char folder[] = "/tmp/orvant-fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        town = std::string(folder) + "/town.cbo";
        zelvanor::scene::OctreeScene scene;
        zelvanor::materials::Material stone;
        stone.setName("stone");
        scene.addMaterial(stone);
        scene.add(floorObject());
        // The key describes the file on disk, so the save must come first; || keeps that order.
        if (!zelvanor::CboLoader::save(&scene, town) || !zelvanor::fileKeyOf(town, key)) {
            std::abort();
        }
    }

    // Cut into pieces of a quarter of the floor's triangles.
    static zelvanor::PieceRule rule() { return {kCells * kCells / 2, nullptr}; }

    std::string town;
    zelvanor::FileKey key;

private:
    static zelvanor::scene::SceneObject* floorObject() {
        zelvanor::render::AttributeList corners, normals;
        for (int z = 0; z <= kCells; ++z) {
            for (int x = 0; x <= kCells; ++x) {
                // Heights are 0, 0.25 or 0.5: x = 2, z = 1 gives 0.5.
                corners.push_back({float(x), 0.25f * float((x * z) % 3), float(z)});
                normals.push_back({0.0f, 1.0f, 0.0f});
            }
        }
        zelvanor::render::IndexList indices;
        for (unsigned z = 0; z < kCells; ++z) {
            for (unsigned x = 0; x < kCells; ++x) {
                // a is the cell's corner at (x, z), and c is the same corner one row on. For x =
                // 1, z = 0 they are 1 and 6, giving the triangles 1, 6, 2 and 2, 6, 7.
                const unsigned a = z * (kCells + 1) + x, c = a + kCells + 1;
                indices.insert(indices.end(), {a, c, a + 1, a + 1, c, c + 1});
            }
        }
        auto* mesh = new zelvanor::geometry::Mesh();
        mesh->setName("floor");
        mesh->getVertexData()->setAttribute(zelvanor::render::ATTRIBUTE_POSITION, corners);
        mesh->getVertexData()->setAttribute(zelvanor::render::ATTRIBUTE_NORMAL, normals);
        zelvanor::materials::MaterialGroup group;
        group.setMaterialName("stone");
        group.setMaterialId(0);
        group.setIndices(indices);
        mesh->addMaterialGroup(&group);
        auto* object = new zelvanor::scene::SceneObject();
        object->setName("floor");
        object->setRenderable(mesh);
        object->setTransform(new zelvanor::math::SimpleTransform());
        return object;
    }
};

}  // namespace orvant::fuzz
