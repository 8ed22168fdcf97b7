#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Shared by the convert and build tests: running the tool, a private folder per test and the
// small COLLADA documents they import.
namespace orvantprep::testing {

struct ToolRun {
    int status;
    std::string out;  // standard output and standard error together
    std::string err;  // standard error alone, from runToolApart
};

// shellPrefix runs first in the same shell, e.g. to set limits; errors says where standard
// error goes.
inline ToolRun runTool(const std::string& arguments, const std::string& shellPrefix = "",
                       const std::string& errors = "&1") {
    std::string command =
        shellPrefix + std::string(ORVANT_PREP_PATH) + " " + arguments + " 2>" + errors;
    ToolRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// As runTool, but standard error is kept apart from standard output.
inline ToolRun runToolApart(const std::string& arguments) {
    const std::string errors =
        ::testing::TempDir() + "orvantprep_stderr_" + std::to_string(getpid()) + ".txt";
    ToolRun run = runTool(arguments, "", errors);
    std::ifstream in(errors, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(errors.c_str());
    return run;
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The integer after "key": in the one-line JSON of "info --json"; -1 when absent.
inline long long jsonNumber(const std::string& json, const std::string& key) {
    std::size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return -1;
    return std::stoll(json.substr(at + key.size() + 4));
}

// An empty folder named after the running test, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        static int made = 0;
        path = ::testing::TempDir() + "orvantprep_" + name + "_" + std::to_string(getpid()) + "_" +
               std::to_string(made++);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string write(const std::string& name, const std::string& contents) const {
        std::ofstream(file(name), std::ios::binary) << contents;
        return file(name);
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string path;
};

inline std::string colladaDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n" +
           body + "</COLLADA>\n";
}

inline std::string floatSource(const std::string& id, const std::string& values, int count,
                               int stride) {
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\" count=\"" +
           std::to_string(count * stride) + "\">" + values +
           "</float_array><technique_common><accessor source=\"#" + id + "-array\" count=\"" +
           std::to_string(count) + "\" stride=\"" + std::to_string(stride) +
           "\"/></technique_common></source>\n";
}

// A document whose visual scene is the given nodes; geometry "quad" is a unit square of two
// triangles with normals and texture coordinates, bound to material "stone" of the given diffuse
// colour or texture. images is the content of library_images.
inline std::string quadScene(const std::string& nodes,
                             const std::string& diffuse = "<color>0.5 0.5 0.5 1</color>",
                             const std::string& images = "") {
    std::string mesh =
        floatSource("pos", "0 0 0 1 0 0 1 1 0 0 1 0", 4, 3) +
        floatSource("nrm", "0 0 1 0 0 1 0 0 1 0 0 1", 4, 3) +
        floatSource("uv", "0 0 1 0 1 1 0 1", 4, 2) +
        "<vertices id=\"vtx\"><input semantic=\"POSITION\" source=\"#pos\"/>"
        "<input semantic=\"NORMAL\" source=\"#nrm\"/></vertices>\n"
        "<triangles material=\"stone\" count=\"2\"><input semantic=\"VERTEX\" source=\"#vtx\" "
        "offset=\"0\"/><input semantic=\"TEXCOORD\" source=\"#uv\" offset=\"0\"/>"
        "<p>0 1 2 0 2 3</p></triangles>\n";
    return colladaDocument(
        "<library_images>" + images +
        "</library_images>\n"
        "<library_effects><effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><lambert>"
        "<diffuse>" +
        diffuse +
        "</diffuse></lambert></technique></profile_COMMON>"
        "</effect></library_effects>\n"
        "<library_materials><material id=\"stone\" name=\"Stone\"><instance_effect url=\"#fx\"/>"
        "</material></library_materials>\n"
        "<library_geometries><geometry id=\"quad\" name=\"Quad\"><mesh>" +
        mesh +
        "</mesh></geometry></library_geometries>\n"
        "<library_visual_scenes><visual_scene id=\"vs\">" +
        nodes +
        "</visual_scene></library_visual_scenes>\n"
        "<scene><instance_visual_scene url=\"#vs\"/></scene>\n");
}

// A node placing the quad at (x, 0, 0).
inline std::string quadNode(const std::string& name, int x) {
    return "<node name=\"" + name + "\"><matrix>1 0 0 " + std::to_string(x) +
           " 0 1 0 0 0 0 1 0 0 0 0 1</matrix><instance_geometry url=\"#quad\"/></node>";
}

}  // namespace orvantprep::testing
