/*
 * Runs a whole generation: it makes the folders, lays out both towns, and writes pictures, scene
 * files, COLLADA and glTF documents under the root. A Writer carries the root, the caller's report
 * and the error text through the steps, which stop at the first failure. The shared textures are
 * written before the edition folders are filled, because the glTF step reads them back from disk.
 * Files written before a failure stay in place and in the report.
 */
#include "generator.h"

#include <boost/filesystem.hpp>

#include "colladawriter.h"
#include "gltfwriter.h"
#include "layout.h"
#include "overlay.h"
#include "palette.h"
#include "scenewriter.h"
#include "texturegen.h"
#include "towngeometry.h"

namespace towngen {

const char* const kTexturesFolder = "texturas";
const char* const kTerrainFile = "terreno.cbo";
const char* const kStructuresFile = "casas.cbo";
const char* const kObjectsFile = "objetos.dae";
const char* const kFurnitureFile = "mobiliario.glb";

namespace {

namespace fs = boost::filesystem;

int textureSizeFor(TownSize size) {
    return size == TownSize::Small ? 64 : size == TownSize::Default ? 256 : 512;
}

// Holds references to the caller's report and error text, so it must not outlive the call that
// made it. A path enters the report after its file is written, so the list never names a file that
// failed.
struct Writer {
    fs::path root;
    GenerationReport& report;
    std::string& error;

    bool image(const Image& picture, const std::string& relative) {
        if (!picture.save((root / relative).string())) return fail(relative);
        report.files.push_back(relative);
        return true;
    }
    // Returns false so that a caller can set the message and leave in one statement, as in return
    // w.fail(name).
    bool fail(const std::string& relative) {
        error = "cannot write " + (root / relative).string();
        return false;
    }
};

bool makeFolders(const fs::path& root, const Options& options, std::string& error) {
    boost::system::error_code code;
    for (const fs::path& p : {root / options.workdir, root / kTexturesFolder}) {
        // Creates missing parents too, and a folder that already exists is not an error, so a run
        // can be repeated over the same root.
        fs::create_directories(p, code);
        if (code) {
            error = "cannot create " + p.string() + ": " + code.message();
            return false;
        }
    }
    for (TownEdition e : options.editions) {
        fs::create_directories(root / editionFolder(e), code);
        if (code) {
            error = "cannot create folder for " + editionFolder(e) + ": " + code.message();
            return false;
        }
    }
    return true;
}

bool writeTextures(Writer& w, const Options& options) {
    std::string dir = std::string(kTexturesFolder) + "/";
    int size = textureSizeFor(options.size);
    for (const std::string& name : allTextureNames()) {
        TexturePair pair = makeTexture(name, size, options.seed);
        if (!w.image(pair.colour, dir + name)) return false;
        if (!w.image(pair.normalMap, dir + normalMapFileName(name))) return false;
    }
    // The caustics picture stays at 256 whatever the town size; the other textures follow
    // textureSizeFor.
    return w.image(makeCaustics(256, options.seed), dir + "caustic.jpg");
}

bool writeEdition(Writer& w, const Options& options, const TownLayout& town) {
    std::string folder = editionFolder(town.edition) + "/";
    MeshBuilder terrain = buildTerrain(town, cellSizeFor(options.size));
    MeshBuilder structures = buildStructures(town);
    w.report.triangles += terrain.triangleCount() + structures.triangleCount();
    // Relative to the edition's folder, which lies one level below the root: secxiv/terreno.cbo
    // finds its pictures through ../texturas/.
    std::string textures = std::string("../") + kTexturesFolder + "/";
    if (!writeSceneFile((w.root / folder / kTerrainFile).string(), town.edition, {&terrain},
                        textures))
        return w.fail(folder + kTerrainFile);
    w.report.files.push_back(folder + kTerrainFile);
    if (!writeSceneFile((w.root / folder / kStructuresFile).string(), town.edition, {&structures},
                        textures))
        return w.fail(folder + kStructuresFile);
    w.report.files.push_back(folder + kStructuresFile);
    if (!writeCollada((w.root / folder / kObjectsFile).string(), town.edition,
                      buildNamedObjects(town), textures))
        return w.fail(folder + kObjectsFile);
    w.report.files.push_back(folder + kObjectsFile);
    MeshBuilder furniture = buildFurniture(town);
    w.report.triangles += furniture.triangleCount();
    // This takes the textures folder as a path on disk, not the relative one used above, since the
    // pictures are read and embedded here.
    if (!writeGlb((w.root / folder / kFurnitureFile).string(), town.edition, furniture,
                  (w.root / kTexturesFolder).string()))
        return w.fail(folder + kFurnitureFile);
    w.report.files.push_back(folder + kFurnitureFile);
    // The splash goes to the working directory, not to the edition's folder.
    return w.image(makeSplash(town.edition, options.seed),
                   options.workdir + "/" + splashFileName(town.edition));
}

}  // namespace

std::string splashFileName(TownEdition edition) {
    return "splash_valdora_" + editionSuffix(edition) + ".jpg";
}

bool generateTown(const Options& options, GenerationReport& report, std::string& error) {
    fs::path root(options.root);
    if (!makeFolders(root, options, error)) return false;
    Writer w{root, report, error};
    // The menu image holds both editions' maps, so both layouts are made whatever is written.
    TownLayout xiv = makeLayout(TownEdition::XIV, options.size, options.seed);
    TownLayout xxi = makeLayout(TownEdition::XXI, options.size, options.seed);
    std::string dir = std::string(kTexturesFolder) + "/";
    if (!w.image(makeMenus(&xiv, &xxi), dir + "menus.png")) return false;
    if (!w.image(makeHelp(), dir + "menuAjuda.png")) return false;
    if (!writeTextures(w, options)) return false;
    // Must follow writeTextures: writeGlb fails when a texture it needs is not on disk yet.
    for (TownEdition e : options.editions)
        if (!writeEdition(w, options, e == TownEdition::XIV ? xiv : xxi)) return false;
    return true;
}

}  // namespace towngen
