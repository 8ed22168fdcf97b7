#pragma once

#include <vector>

#include "math/mat4.h"

namespace tinygltf {
class Model;
struct Node;
}  // namespace tinygltf

namespace zelvanor::gltf {

// A node placed in the world: its index and its world matrix, parent · child.
struct Placement {
    int node = -1;
    math::Mat4 world;
};

// The node's own matrix: its "matrix", else translation · rotation · scale.
math::Mat4 localMatrix(const tinygltf::Node& node);

// Every node of the scene shown (the default scene, else the first, else every root node) with
// its world matrix, parents before children. Throws Refusal for child indices that name no
// node, a node with two parents, or a node that is its own ancestor.
std::vector<Placement> placeNodes(const tinygltf::Model& model);

}  // namespace zelvanor::gltf
