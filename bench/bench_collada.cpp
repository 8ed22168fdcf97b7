// Whole COLLADA import against the COLLADA DOM's own load of the same document.
#include <benchmark/benchmark.h>
#include <dae.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/logger.h"
#include "loader/colladaloader.h"
#include "scene/octreescene.h"

namespace {

constexpr int kGrid = 500;  // kGrid x kGrid quads: 500 000 triangles

// A flat grid of quads; with perInput the normals get their own index (one shared normal), as
// exporters write them.
std::string writeGrid(bool perInput) {
    const int side = kGrid + 1;
    std::ostringstream positions, texcoords, indices;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            positions << x << ' ' << y << " 0 ";
            texcoords << static_cast<float>(x) / kGrid << ' ' << static_cast<float>(y) / kGrid
                      << ' ';
        }
    }
    auto corner = [&](int x, int y) {
        const int v = y * side + x;
        indices << v << ' ';
        if (perInput) indices << "0 ";
        indices << v << ' ';
    };
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            corner(x, y), corner(x + 1, y), corner(x + 1, y + 1);
            corner(x, y), corner(x + 1, y + 1), corner(x, y + 1);
        }
    }
    const int vertices = side * side;
    std::ostringstream normals;
    for (int i = 0; i < (perInput ? 1 : vertices); ++i) normals << "0 0 1 ";
    const int normalCount = perInput ? 1 : vertices;

    const std::string path = "/tmp/bench_collada_" + std::to_string(getpid()) +
                             (perInput ? "_perinput" : "_shared") + ".dae";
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

// Written once per run and removed at exit.
struct GridFile {
    explicit GridFile(bool perInput) : path(writeGrid(perInput)) {}
    ~GridFile() { std::remove(path.c_str()); }
    std::string path;
};

const std::string& gridFile(bool perInput) {
    static const GridFile shared(false);
    static const GridFile separate(true);
    return perInput ? separate.path : shared.path;
}

// The COLLADA DOM alone: parse and build its element tree.
void BM_DomLoadOnly(benchmark::State& state) {
    const std::string& path = gridFile(state.range(0) != 0);
    for (auto _ : state) {
        DAE dae(nullptr, nullptr, "1.4.1");
        benchmark::DoNotOptimize(dae.open(path));
    }
    DAE::cleanup();
}

// Reading with the guards, the DOM's load, conversion and scene objects.
void BM_WholeImport(benchmark::State& state) {
    const std::string& path = gridFile(state.range(0) != 0);
    zelvanor::Logger::instance().setThreshold(zelvanor::LOG_NONE);
    for (auto _ : state) {
        zelvanor::scene::OctreeScene scene;
        zelvanor::LoadResult loaded = zelvanor::SceneFactory().load(&scene, "file://" + path);
        benchmark::DoNotOptimize(loaded);
    }
}

BENCHMARK(BM_DomLoadOnly)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("perInput")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_WholeImport)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("perInput")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
