/*
 * Flattens the node hierarchy into a list of nodes with world matrices. placeNodes derives each
 * node's parent from the child lists, refuses shared children and cycles, picks the roots of the
 * scene to show and walks down from them. Each world matrix is the parent's world matrix
 * multiplied by the node's local one. The checks come before the walk, which indexes nodes and
 * children without testing them again.
 */
#include "loader/gltfnodes.h"

#include <tiny_gltf.h>

#include <cmath>
#include <string>

#include "loader/gltfrefusal.h"

namespace zelvanor::gltf {
namespace {

constexpr int kNoParent = -1;

std::string nodeName(std::size_t index) {
    return "node " + std::to_string(index);
}

// Each node's parent; every child index is checked and no node may have two parents.
std::vector<int> parentsOf(const tinygltf::Model& model) {
    std::vector<int> parents(model.nodes.size(), kNoParent);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        for (int child : model.nodes[i].children) {
            if (child < 0 || static_cast<std::size_t>(child) >= model.nodes.size()) {
                throw Refusal(nodeName(i) + " names child " + std::to_string(child) +
                              ", which does not exist");
            }
            // A second parent would place the node twice under different matrices. It also catches
            // a child listed twice by the same node.
            if (parents[child] != kNoParent) {
                throw Refusal(nodeName(child) + " is the child of more than one node");
            }
            parents[child] = static_cast<int>(i);
        }
    }
    return parents;
}

// With one parent each, a cycle is a parent chain that comes back to itself.
void refuseCycles(const std::vector<int>& parents) {
    // Unseen nodes have not been walked, OnChain nodes belong to the current climb, and Done nodes
    // are known to lead to no cycle.
    enum State : char { Unseen, OnChain, Done };
    std::vector<State> state(parents.size(), Unseen);
    std::vector<int> chain;
    for (std::size_t start = 0; start < parents.size(); ++start) {
        chain.clear();
        int node = static_cast<int>(start);
        while (node != kNoParent && state[node] == Unseen) {
            state[node] = OnChain;
            chain.push_back(node);
            node = parents[node];
        }
        // The climb stopped at a node it had itself passed. With parents {1, 2, 1}, starting at 0
        // visits 0, 1 and 2 and then meets 1 again, so node 1 is refused. Stopping at a Done node
        // is harmless.
        if (node != kNoParent && state[node] == OnChain) {
            throw Refusal(nodeName(node) + " is its own ancestor");
        }
        // Marking the chain Done lets later climbs stop here, so every node is climbed through
        // once and the cost stays linear.
        for (int seen : chain) state[seen] = Done;
    }
}

std::vector<int> rootsShown(const tinygltf::Model& model, const std::vector<int>& parents) {
    const tinygltf::Scene* scene = nullptr;
    // A default scene that is unset or out of range falls back to the first scene instead of being
    // refused.
    if (model.defaultScene >= 0 &&
        static_cast<std::size_t>(model.defaultScene) < model.scenes.size()) {
        scene = &model.scenes[model.defaultScene];
    } else if (!model.scenes.empty()) {
        scene = &model.scenes.front();
    }
    std::vector<int> roots;
    std::vector<bool> taken(model.nodes.size(), false);
    if (scene == nullptr) {
        for (std::size_t i = 0; i < parents.size(); ++i) {
            if (parents[i] == kNoParent) roots.push_back(static_cast<int>(i));
        }
        return roots;
    }
    for (int node : scene->nodes) {
        if (node < 0 || static_cast<std::size_t>(node) >= model.nodes.size()) {
            throw Refusal("the scene names " + nodeName(node) + ", which does not exist");
        }
        // A scene lists root nodes; a child listed again would be placed twice.
        if (parents[node] == kNoParent && !taken[node]) roots.push_back(node);
        taken[node] = true;
    }
    return roots;
}

math::Mat4 fromColumns(const double* values) {
    math::Mat4 matrix;
    for (int i = 0; i < 16; ++i) matrix.data()[i] = static_cast<float>(values[i]);
    return matrix;
}

// Takes a quaternion as x, y, z, w and writes the matrix column by column.
math::Mat4 rotation(const std::vector<double>& q) {
    double x = q[0], y = q[1], z = q[2], w = q[3];
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    // A zero length cannot be normalised, and the negated comparison also catches NaN. Such a
    // quaternion counts as no rotation.
    if (!(length > 0.0) || !std::isfinite(length)) return math::Mat4();
    // The formulas below hold for unit quaternions only. For example, (0, 0, 2, 0) becomes (0, 0,
    // 1, 0), whose first two columns are (-1, 0, 0) and (0, -1, 0): a half turn about z.
    x /= length, y /= length, z /= length, w /= length;
    const double columns[16] = {1 - 2 * (y * y + z * z),
                                2 * (x * y + z * w),
                                2 * (x * z - y * w),
                                0,
                                2 * (x * y - z * w),
                                1 - 2 * (x * x + z * z),
                                2 * (y * z + x * w),
                                0,
                                2 * (x * z + y * w),
                                2 * (y * z - x * w),
                                1 - 2 * (x * x + y * y),
                                0,
                                0,
                                0,
                                0,
                                1};
    return fromColumns(columns);
}

}  // namespace

math::Mat4 localMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) return fromColumns(node.matrix.data());
    // Starts from the identity and multiplies on the right, so a point is scaled first, then
    // rotated, then moved. A part that is absent leaves the matrix as it is.
    math::Mat4 matrix;
    if (node.translation.size() == 3) {
        // set takes the column first: the translation fills column 3.
        for (int i = 0; i < 3; ++i) matrix.set(3, i, static_cast<float>(node.translation[i]));
    }
    if (node.rotation.size() == 4) matrix.multiply(rotation(node.rotation));
    if (node.scale.size() == 3) {
        math::Mat4 scale;
        for (int i = 0; i < 3; ++i) scale.set(i, i, static_cast<float>(node.scale[i]));
        matrix.multiply(scale);
    }
    return matrix;
}

std::vector<Placement> placeNodes(const tinygltf::Model& model) {
    const std::vector<int> parents = parentsOf(model);
    refuseCycles(parents);
    std::vector<Placement> placed;
    std::vector<Placement> pending;
    const std::vector<int> roots = rootsShown(model, parents);
    // Pushed in reverse because the stack pops its last entry first; the roots then come out in
    // the order listed.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        pending.push_back({*root, localMatrix(model.nodes[*root])});
    }
    // Depth first without recursion: a hierarchy may be deeper than the call stack.
    while (!pending.empty()) {
        // Copied, not referenced: the pushes below reuse the popped slot and may reallocate the
        // vector.
        Placement current = pending.back();
        pending.pop_back();
        const std::vector<int>& children = model.nodes[current.node].children;
        // Reversed for the same reason as the roots. If node 0 has children 1 and 2, and 1 has
        // child 3, the result is 0, 1, 3, 2.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            Placement next{*child, current.world};
            next.world.multiply(localMatrix(model.nodes[*child]));
            pending.push_back(next);
        }
        placed.push_back(current);
    }
    return placed;
}

}  // namespace zelvanor::gltf
