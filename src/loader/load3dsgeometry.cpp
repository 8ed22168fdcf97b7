/*
 * Reworks validated scene data into the form that is drawn, changing the objects in place. Axes
 * and face normals are handled per object, then the scene as a whole is scaled, and only then are
 * vertices split, vertex normals summed and leftover faces grouped. Splitting appends vertices and
 * redirects face corners but never adds or reorders faces, so face normals, smoothing masks and
 * face groups stay valid throughout. Indices are used unchecked and must have been validated
 * beforehand.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "loader/load3ds.h"

namespace zelvanor {
namespace {

struct Point {
    float x, y, z;
};

Point pointAt(const std::vector<float>& values, int index) {
    return {values[index * 3], values[index * 3 + 1], values[index * 3 + 2]};
}

Point minus(const Point& a, const Point& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point cross(const Point& a, const Point& b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

// A zero vector stays zero.
Point normalized(const Point& p) {
    float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (length == 0.0f) return p;
    return {p.x / length, p.y / length, p.z / length};
}

// Maps (x, y, z) to (x, z, -y), so (1, 2, 3) becomes (1, 3, -2). This is a rotation, not a
// mirroring, so triangles keep their winding and their normals keep pointing to the same side.
void toYUp(Object3ds& object) {
    for (std::size_t i = 0; i + 2 < object.vertices.size(); i += 3) {
        float y = object.vertices[i + 1];
        object.vertices[i + 1] = object.vertices[i + 2];
        object.vertices[i + 2] = -y;
    }
    for (std::size_t i = 1; i < object.texCoords.size(); i += 2) {
        object.texCoords[i] = -object.texCoords[i];
    }
}

void computeFaceNormals(Object3ds& object) {
    // One x, y, z per face; the size matches because a face also has three indices.
    object.faceNormals.resize(object.faces.size());
    for (int f = 0; f < object.faceCount(); ++f) {
        Point p0 = pointAt(object.vertices, object.faces[f * 3]);
        Point a = normalized(minus(pointAt(object.vertices, object.faces[f * 3 + 1]), p0));
        Point b = normalized(minus(pointAt(object.vertices, object.faces[f * 3 + 2]), p0));
        // A face without area has a zero cross product and so keeps a zero normal, which adds
        // nothing to its vertices later.
        Point n = normalized(cross(a, b));
        object.faceNormals[f * 3] = n.x;
        object.faceNormals[f * 3 + 1] = n.y;
        object.faceNormals[f * 3 + 2] = n.z;
    }
}

// Centres every position of the scene on the origin and scales the largest half extent to 1.
// Positions that all coincide end up at the origin, unscaled.
void fitIntoUnitBox(Scene3ds& scene) {
    float low[3] = {9999999.0f, 9999999.0f, 9999999.0f};
    float high[3] = {-9999999.0f, -9999999.0f, -9999999.0f};
    bool any = false;
    for (const Object3ds& object : scene.objects) {
        for (std::size_t i = 0; i < object.vertices.size(); ++i) {
            low[i % 3] = std::min(low[i % 3], object.vertices[i]);
            high[i % 3] = std::max(high[i % 3], object.vertices[i]);
            any = true;
        }
    }
    // Without a single vertex the bounds still hold their starting values and mean nothing.
    if (!any) return;
    float centre[3], largest = 0.0f;
    for (int k = 0; k < 3; ++k) {
        centre[k] = (low[k] + high[k]) * 0.5f;
        largest = std::max(largest, (high[k] - low[k]) * 0.5f);
    }
    // One divisor for all axes keeps the proportions. If x runs from 0 to 10 and the other axes
    // span less, the centre is 5 and the divisor 5, so x ends up between -1 and 1.
    float scale = largest > 0.0f ? largest : 1.0f;
    for (Object3ds& object : scene.objects) {
        for (std::size_t i = 0; i < object.vertices.size(); ++i) {
            object.vertices[i] = (object.vertices[i] - centre[i % 3]) / scale;
        }
    }
}

// Faces around one vertex, split into clusters of faces linked by shared smoothing bits.
std::vector<std::vector<int>> smoothingClusters(std::vector<int> remaining,
                                                const std::vector<std::uint32_t>& masks) {
    std::vector<std::vector<int>> clusters;
    while (!remaining.empty()) {
        std::vector<int> cluster{remaining.front()};
        std::uint32_t mask = masks[remaining.front()];
        remaining.erase(remaining.begin());
        // A face taken in widens the mask, so faces passed over earlier may now match and the rest
        // is scanned again. From mask 1 with 4, 3 and 6 remaining, the first pass takes 3 and then
        // 6, and the second takes 4. A face with mask 0 matches nothing and stays alone, which
        // gives it hard edges.
        bool moved = true;
        while (moved) {
            moved = false;
            for (auto it = remaining.begin(); it != remaining.end();) {
                if (masks[*it] & mask) {
                    mask |= masks[*it];
                    cluster.push_back(*it);
                    it = remaining.erase(it);
                    moved = true;
                } else {
                    ++it;
                }
            }
        }
        clusters.push_back(std::move(cluster));
    }
    return clusters;
}

// The copy goes to the end, so existing indices stay valid. Normals are not copied, since they are
// computed only after splitting.
int copyVertex(Object3ds& object, int vertex) {
    int copy = object.vertexCount();
    for (int k = 0; k < 3; ++k) object.vertices.push_back(object.vertices[vertex * 3 + k]);
    if (!object.texCoords.empty()) {
        object.texCoords.push_back(object.texCoords[vertex * 2]);
        object.texCoords.push_back(object.texCoords[vertex * 2 + 1]);
    }
    return copy;
}

// Gives each cluster of faces after the first its own copy of a shared vertex, so that faces
// without common smoothing bits get sharp edges.
void splitBySmoothingGroups(Object3ds& object) {
    std::vector<std::vector<int>> facesAround(object.vertexCount());
    for (int f = 0; f < object.faceCount(); ++f) {
        for (int k = 0; k < 3; ++k) {
            std::vector<int>& around = facesAround[object.faces[f * 3 + k]];
            // A face that uses the vertex at two corners is listed once; its corners are visited
            // in a row, so looking at the last entry is enough.
            if (around.empty() || around.back() != f) around.push_back(f);
        }
    }
    // The bound is the vertex count from before splitting. Copies made in the loop are not
    // visited, and need not be, as each serves a single cluster.
    for (int v = 0; v < static_cast<int>(facesAround.size()); ++v) {
        if (facesAround[v].size() < 2) continue;
        auto clusters = smoothingClusters(facesAround[v], object.smoothingGroups);
        for (std::size_t c = 1; c < clusters.size(); ++c) {
            int copy = copyVertex(object, v);
            for (int f : clusters[c]) {
                for (int k = 0; k < 3; ++k) {
                    if (object.faces[f * 3 + k] == v) object.faces[f * 3 + k] = copy;
                }
            }
        }
    }
}

// Sums the unit normals of the faces at each vertex and normalizes the result, so large and small
// faces weigh the same. Without smoothing groups no vertex has been split, and shading runs
// smoothly across every shared vertex. A vertex that no face uses keeps a zero normal.
void computeVertexNormals(Object3ds& object) {
    object.vertexNormals.assign(object.vertices.size(), 0.0f);
    for (std::size_t corner = 0; corner < object.faces.size(); ++corner) {
        std::size_t face = corner / 3;
        for (int k = 0; k < 3; ++k) {
            object.vertexNormals[object.faces[corner] * 3 + k] += object.faceNormals[face * 3 + k];
        }
    }
    for (int v = 0; v < object.vertexCount(); ++v) {
        Point n = normalized(pointAt(object.vertexNormals, v));
        object.vertexNormals[v * 3] = n.x;
        object.vertexNormals[v * 3 + 1] = n.y;
        object.vertexNormals[v * 3 + 2] = n.z;
    }
}

void addDefaultFaceGroup(Object3ds& object) {
    std::vector<bool> claimed(object.faceCount(), false);
    for (const FaceGroup3ds& group : object.faceGroups) {
        for (std::uint16_t face : group.faces) claimed[face] = true;
    }
    // Its material index stays 0, the default material.
    FaceGroup3ds rest;
    for (int f = 0; f < object.faceCount(); ++f) {
        // The cast loses nothing for parsed files, whose face count is itself a 16-bit number.
        if (!claimed[f]) rest.faces.push_back(static_cast<std::uint16_t>(f));
    }
    if (!rest.faces.empty()) object.faceGroups.push_back(std::move(rest));
}

}  // namespace

// Meant to run once per scene: a second call would turn the axes again. The first loop must finish
// for all objects before scaling, because the box is measured over the whole scene, and splitting
// must precede the vertex normals, or hard edges would be averaged away.
void prepare3dsGeometry(Scene3ds& scene) {
    for (Object3ds& object : scene.objects) {
        toYUp(object);
        computeFaceNormals(object);
    }
    fitIntoUnitBox(scene);
    for (Object3ds& object : scene.objects) {
        if (!object.smoothingGroups.empty()) splitBySmoothingGroups(object);
        computeVertexNormals(object);
        addDefaultFaceGroup(object);
    }
}

}  // namespace zelvanor
