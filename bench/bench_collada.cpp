// Whole COLLADA import, and the preparation tool's build, against the COLLADA DOM's own load of
// the same document.
#include <benchmark/benchmark.h>
#include <dae.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/logger.h"
#include "loader/colladaloader.h"
#include "prepscene.h"
#include "scene/octreescene.h"

namespace {

constexpr int kGrid = 500;  // kGrid x kGrid quads: 500 000 triangles

// A flat grid of quads; with perInput the normals get their own index (one shared normal), as
// exporters write them.
std::string writeGrid(bool perInput) {
    // A row of 500 quads needs 501 vertices, so the grid has 251 001 vertices in all.
    const int side = kGrid + 1;
    std::ostringstream positions, texcoords, indices;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            positions << x << ' ' << y << " 0 ";
            // Both ends are included: x = 0 gives 0 and x = kGrid gives exactly 1, so the texture
            // spans the whole grid once.
            texcoords << static_cast<float>(x) / kGrid << ' ' << static_cast<float>(y) / kGrid
                      << ' ';
        }
    }
    auto corner = [&](int x, int y) {
        // Row by row, the same order in which the loop above wrote the positions: corner (2, 1) is
        // vertex 1 * 501 + 2 = 503.
        const int v = y * side + x;
        indices << v << ' ';
        if (perInput) indices << "0 ";
        indices << v << ' ';
    };
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            // The two triples split the quad along the diagonal from (x, y) to (x + 1, y + 1).
            // Both go round counter-clockwise as seen from +z, the side the normals face.
            corner(x, y), corner(x + 1, y), corner(x + 1, y + 1);
            corner(x, y), corner(x + 1, y + 1), corner(x, y + 1);
        }
    }
    const int vertices = side * side;
    std::ostringstream normals;
    for (int i = 0; i < (perInput ? 1 : vertices); ++i) normals << "0 0 1 ";
    // Must agree with the number of normals just written, because the array's count attribute
    // below is computed from it.
    const int normalCount = perInput ? 1 : vertices;

    // The process id separates runs and the suffix separates the two grids, which exist side by
    // side during one run.
    const std::string path = "/tmp/bench_collada_" + std::to_string(getpid()) +
                             (perInput ? "_perinput" : "_shared") + ".dae";
    // The stream is closed when the function returns, so the document is complete on disk before a
    // caller can open the path.
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/"
           "COLLADASchema\" version=\"1.4.1\">\n"
           "<library_effects><effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><lambert>"
           "<diffuse><color>0.5 0.5 0.5 1</color></diffuse></lambert></technique>"
           "</profile_COMMON></effect></library_effects>\n"
           "<library_materials><material id=\"m\" name=\"Ground\"><instance_effect url=\"#fx\"/>"
           "</material></library_materials>\n"
           "<library_geometries><geometry id=\"g\" name=\"Grid\"><mesh>\n"
        << "<source id=\"p\"><float_array id=\"pa\" count=\"" << vertices * 3 << "\">"
        << positions.str() << "</float_array></source>\n"
        << "<source id=\"n\"><float_array id=\"na\" count=\"" << normalCount * 3 << "\">"
        << normals.str() << "</float_array></source>\n"
        << "<source id=\"t\"><float_array id=\"ta\" count=\"" << vertices * 2 << "\">"
        << texcoords.str() << "</float_array></source>\n"
        << "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>\n"
        << "<triangles material=\"m\" count=\"" << kGrid * kGrid * 2 << "\">"
        << "<input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/>"
        << "<input semantic=\"NORMAL\" source=\"#n\" offset=\"" << (perInput ? 1 : 0) << "\"/>"
        << "<input semantic=\"TEXCOORD\" source=\"#t\" offset=\"" << (perInput ? 2 : 0) << "\"/>"
        << "<p>" << indices.str() << "</p></triangles>\n"
        << "</mesh></geometry></library_geometries>\n"
           "<library_visual_scenes><visual_scene id=\"vs\"><node name=\"ground\">"
           "<instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes>\n"
           "</COLLADA>\n";
    return path;
}

constexpr int kHouses = 40000;  // boxes of 12 triangles: 480 000 triangles

// Writes one source whose array is named id + "a", the name its accessor refers to. The array
// counts floats and the accessor counts tuples: 24 floats with stride 3 make 8 positions. So count
// must be a multiple of stride, and names needs at least stride characters, one for each param.
void writeFloats(std::ostream& out, const std::string& id, const float* values, int count,
                 int stride, const char* names) {
    out << "<source id=\"" << id << "\"><float_array id=\"" << id << "a\" count=\"" << count
        << "\">";
    for (int i = 0; i < count; ++i) out << values[i] << ' ';
    out << "</float_array><technique_common><accessor source=\"#" << id << "a\" count=\""
        << count / stride << "\" stride=\"" << stride << "\">";
    for (int i = 0; i < stride; ++i) out << "<param name=\"" << names[i] << "\" type=\"float\"/>";
    out << "</accessor></technique_common></source>\n";
}

// One box per geometry, each under its own node, positions, normals and texture coordinates
// each with its own index (offsets 0, 1, 2), as modelling tools export a town of houses.
void writeHouse(std::ostream& out, int house) {
    // Corners 0 to 3 go round the square at z = 0, and 4 to 7 repeat it at z = 1, so corner n + 4
    // lies straight across from corner n. The face table below relies on this numbering.
    static const float kCorners[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                                     0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    static const float kNormals[] = {0, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0};
    static const float kTexcoords[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Each face: its normal and its four corners, counter-clockwise from outside.
    static const int kFaces[6][5] = {{0, 0, 3, 2, 1}, {1, 4, 5, 6, 7}, {2, 0, 1, 5, 4},
                                     {3, 3, 7, 6, 2}, {4, 0, 4, 7, 3}, {5, 1, 2, 6, 5}};
    // Every id in the geometry starts with this prefix, since ids must be unique within a document
    // that holds all the houses: house 7 writes g7, g7p, g7pa, g7v and so on.
    const std::string id = "g" + std::to_string(house);
    out << "<geometry id=\"" << id << "\" name=\"house" << house << "\"><mesh>\n";
    writeFloats(out, id + "p", kCorners, 24, 3, "XYZ");
    writeFloats(out, id + "n", kNormals, 18, 3, "XYZ");
    writeFloats(out, id + "t", kTexcoords, 8, 2, "ST");
    out << "<vertices id=\"" << id << "v\"><input semantic=\"POSITION\" source=\"#" << id
        << "p\"/></vertices>\n<triangles material=\"m\" count=\"12\">"
        << "<input semantic=\"VERTEX\" source=\"#" << id << "v\" offset=\"0\"/>"
        << "<input semantic=\"NORMAL\" source=\"#" << id << "n\" offset=\"1\"/>"
        << "<input semantic=\"TEXCOORD\" source=\"#" << id << "t\" offset=\"2\" set=\"0\"/><p>";
    for (const int* face : kFaces) {
        // Fans each face into two triangles from its first corner, so 6 faces give the 12
        // triangles declared above. Each corner writes position, normal and texture coordinate, in
        // the order of the offsets. The first face comes out as 0 0 0, 3 0 1, 2 0 2 and then 0 0
        // 0, 2 0 2, 1 0 3.
        for (int corner : {1, 2, 3, 1, 3, 4}) {
            out << face[corner] << ' ' << face[0] << ' ' << (corner - 1) << ' ';
        }
    }
    out << "</p></triangles>\n</mesh></geometry>\n";
}

// Writes all geometries first and then one node for each, tied together by the house number. The
// text goes straight to the file rather than through string streams, so the whole town is never
// held in memory.
std::string writeHouses() {
    const std::string path = "/tmp/bench_collada_" + std::to_string(getpid()) + "_houses.dae";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/"
           "COLLADASchema\" version=\"1.4.1\">\n"
           "<library_effects><effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><phong>"
           "<diffuse><color>0.8 0.7 0.6 1</color></diffuse></phong></technique>"
           "</profile_COMMON></effect></library_effects>\n"
           "<library_materials><material id=\"m\" name=\"Reboco\"><instance_effect url=\"#fx\"/>"
           "</material></library_materials>\n<library_geometries>\n";
    for (int house = 0; house < kHouses; ++house) writeHouse(out, house);
    out << "</library_geometries>\n<library_visual_scenes><visual_scene id=\"vs\">\n";
    for (int house = 0; house < kHouses; ++house) {
        // Lays the houses out in 200 rows of 200, 3 units apart, which leaves a gap of 2 between
        // unit boxes. House 201 stands at x = 3, z = 3.
        out << "<node id=\"n" << house << "\" name=\"house" << house << "\"><translate>"
            << (house % 200) * 3 << " 0 " << (house / 200) * 3
            << "</translate><instance_geometry url=\"#g" << house
            << "\"><bind_material><technique_common><instance_material symbol=\"m\" "
               "target=\"#m\"/></technique_common></bind_material></instance_geometry></node>\n";
    }
    out << "</visual_scene></library_visual_scenes>\n<scene><instance_visual_scene "
           "url=\"#vs\"/></scene>\n</COLLADA>\n";
    return path;
}

// Written once per run and removed at exit.
struct DocumentFile {
    explicit DocumentFile(std::string written) : path(std::move(written)) {}
    ~DocumentFile() { std::remove(path.c_str()); }
    std::string path;
};

// The values double as benchmark arguments. DenseRange walks from the first to the last, so they
// have to stay consecutive.
enum Document { kSharedGrid = 0, kSeparateGrid = 1, kHouseTown = 2 };

// The first call writes both grids whatever kind it asks for; the town is written only once a kind
// other than the grids is requested. The benchmarks call this before their loops, so writing is
// never timed. The returned reference stays valid until the statics are destroyed at exit.
const std::string& documentFile(std::int64_t kind) {
    static const DocumentFile shared(writeGrid(false));
    static const DocumentFile separate(writeGrid(true));
    if (kind == kSharedGrid) return shared.path;
    if (kind == kSeparateGrid) return separate.path;
    static const DocumentFile houses(writeHouses());
    return houses.path;
}

// The COLLADA DOM alone: parse and build its element tree.
void BM_DomLoadOnly(benchmark::State& state) {
    const std::string& path = documentFile(state.range(0));
    for (auto _ : state) {
        // A new DAE for each iteration, so no document stays loaded from the one before. Its
        // construction and destruction are part of the time.
        DAE dae(nullptr, nullptr, "1.4.1");
        benchmark::DoNotOptimize(dae.open(path));
    }
    // Called after the loop, when the last DAE has already been destroyed.
    DAE::cleanup();
}

// Reading with the guards, the DOM's load, conversion and scene objects.
void BM_WholeImport(benchmark::State& state) {
    const std::string& path = documentFile(state.range(0));
    // Silences the log, so that writing messages does not count as import time.
    zelvanor::Logger::instance().setThreshold(zelvanor::LOG_NONE);
    for (auto _ : state) {
        // The scene lives for one iteration, so every import starts from an empty one and tearing
        // it down is timed too.
        zelvanor::scene::OctreeScene scene;
        zelvanor::LoadResult loaded = zelvanor::SceneFactory().load(&scene, "file://" + path);
        benchmark::DoNotOptimize(loaded);
        // Overwritten in each iteration, so the report shows the object count of the last import.
        state.counters["objects"] = static_cast<double>(scene.getAllObjects()->size());
    }
}

// What `orvant-prep build` does with the document: import, octree build, scene file written.
void BM_PrepBuild(benchmark::State& state) {
    const std::string& path = documentFile(state.range(0));
    // Each iteration writes to this same path, and the file is removed once after the loop.
    const std::string out = "/tmp/bench_collada_" + std::to_string(getpid()) + "_built.cbo";
    zelvanor::Logger::instance().setThreshold(zelvanor::LOG_NONE);
    for (auto _ : state) {
        zelvanor::scene::OctreeScene scene;
        std::string error;
        orvantprep::loadInput(scene, path, error);
        // Has to come between import and build, so that the octree is built from what it leaves in
        // the scene.
        orvantprep::keepOutUnplaceable(scene);
        scene.build();
        benchmark::DoNotOptimize(orvantprep::saveScene(scene, out, error));
    }
    std::remove(out.c_str());
}

// Document 0 and 1: a 500 x 500 grid with shared and with separate indices; 2: 40 000 houses.
BENCHMARK(BM_DomLoadOnly)
    ->DenseRange(kSharedGrid, kHouseTown)
    ->ArgName("document")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_WholeImport)
    ->DenseRange(kSharedGrid, kHouseTown)
    ->ArgName("document")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Runs on the town alone. The fixed count of three replaces the library's own search for an
// iteration count, which would repeat these long runs more often.
BENCHMARK(BM_PrepBuild)
    ->Arg(kHouseTown)
    ->ArgName("document")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
