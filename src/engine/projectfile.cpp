/*
 * Writes a project as a text file of named sections and reads such a file back. One TextReader is
 * handed down from load() through the section readers to the passes, libraries and materials, and
 * a reader that finds its closing line leaves the input just after it. A false from a section
 * reader means the input ended early and stops the whole load. Passes stand before the libraries
 * in the written file, so their material maps name libraries whose contents may follow later.
 */
#include <cstdio>
#include <fstream>
#include <set>

#include "engine/logger.h"
#include "engine/project.h"
#include "engine/sectionvalues.h"
#include "engine/textreader.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/materiallibrarymanager.h"
#include "scene/ceditormodel.h"

namespace zelvanor {

namespace {

// The key of a light line is the text between its first character and its "=".
std::string lightKey(const std::string& line) {
    std::string key = TextReader::keyOf(line);
    // substr(1) on an empty string throws std::out_of_range, so an empty key goes back as it is;
    // "\tPOSITION=0,0,1,0" gives "POSITION".
    return key.empty() ? key : key.substr(1);
}

// The library's material named by a "NAME= " line, added when the library lacks it; null when
// the line names none.
materials::Material* materialNamedBy(materials::MaterialLibrary& library, const std::string& line) {
    // The width 255 leaves room for the terminating zero. The scan ends at the first blank, so
    // "NAME= red paint" names the material "red".
    char name[256] = {0};
    if (std::sscanf(line.c_str(), "NAME= %255s", name) != 1) return nullptr;
    materials::Material* material = library.get(name);
    if (!material) {
        material = new materials::Material();
        material->setName(name);
        library.add(material);
    }
    return material;
}

}  // namespace

void Project::setFile(const std::string& folderName, const std::string& name) {
    folder = folderName;
    fileName = name;
}

bool Project::save() const {
    const std::string path = folder + "/" + fileName;
    // Opening empties an existing file but creates no folder, so a missing folder ends in the
    // error below.
    std::ofstream out(path);
    if (!out) {
        ZV_LOG(LOG_ERROR, "Cannot write file: %s", path.c_str());
        return false;
    }
    write(out);
    return static_cast<bool>(out);
}

void Project::write(std::ostream& out) const {
    out << "PROJECT\n";
    out << "PROPERTIES\n";
    out << "ACTIVE CAMERA PASS=" << activePass << '\n';
    out << "END PROPERTIES\n";
    writeLights(out);
    writePasses(out);
    writeInlineLibraries(out);
    writeUsedLibraries(out);
    out << "END PROJECT\n";
}

void Project::writeLights(std::ostream& out) const {
    out << "LIGHTS\n";
    for (std::size_t i = 0; i < kLights; ++i) {
        const math::Vec4& p = lightPositions[i];
        const math::Vec3& d = lightSpotDirections[i];
        out << "LIGHT #" << i << '\n';
        // The leading tab is part of the format: lightKey() drops the first character of a line,
        // so without the tab the key would come out as "OSITION" and the line would be ignored.
        out << "\tPOSITION=" << p.x << ',' << p.y << ',' << p.z << ',' << p.w << '\n';
        out << "\tSPOTDIR=" << d.x << ',' << d.y << ',' << d.z << '\n';
        out << "\tLIGHTWHERE=" << lightWheres[i] << '\n';
        out << "END LIGHT\n";
    }
    out << "END LIGHTS\n";
}

void Project::writePasses(std::ostream& out) const {
    out << "PASSES\n";
    for (int i = 0; i < getNumPasses(); ++i) {
        out << "PASS #" << i << '\n';
        // The pass writes its own "END PASS", so just the header line is added here.
        passes[static_cast<std::size_t>(i)]->write(out, folder);
    }
    out << "END PASSES\n";
}

// Libraries whose names start with a blank belong to the project and are kept in its file.
void Project::writeInlineLibraries(std::ostream& out) const {
    out << "MATERIAL LIBS\n";
    for (const std::string& name : libraries->getLibraryNames()) {
        if (name.empty() || name[0] != ' ') continue;
        out << "LIB\n";
        // The name keeps its leading blank after the one that belongs to the key: " glass" is
        // written with two blanks, and the reader cuts off exactly six characters to get " glass"
        // back.
        out << "NAME= " << name << '\n';
        libraries->getLibrary(name)->writeMaterials(out, folder);
        out << "END LIB\n";
    }
    out << "END MATERIAL LIBS\n";
}

void Project::writeUsedLibraries(std::ostream& out) const {
    // Counts entries of either kind: a map that names just inline libraries still gives an empty
    // USE LIBS section, while no entry at all gives none.
    bool anyEntry = false;
    // A set, so a library used by several passes is listed once, and the names come out sorted.
    std::set<std::string> fileLibraries;
    for (const auto& pass : passes) {
        CEditorModel* model = pass->getModel();
        if (!model) continue;
        for (const auto& entry : model->getMaterialMap()) {
            anyEntry = true;
            const std::string& library = entry.second.first;
            if (!library.empty() && library[0] != ' ') fileLibraries.insert(library);
        }
    }
    if (!anyEntry) return;
    out << "USE LIBS\n";
    for (const std::string& library : fileLibraries) out << "LIB= " << library << '\n';
    out << "END USE LIBS\n";
}

bool Project::load(const std::string& folderName, const std::string& name) {
    // Done before the file is opened, so even a failed load changes where the next save() writes.
    setFile(folderName, name);
    const std::string path = folder + "/" + fileName;
    std::ifstream file(path);
    if (!file) {
        ZV_LOG(LOG_ERROR, "Cannot open file: %s", path.c_str());
        return false;
    }
    TextReader in(file, path);
    std::string line;
    while (in.next(line)) {
        if (line == "END PROJECT") return true;
        bool inputLeft = true;
        // A line that opens none of these sections, such as "PROPERTIES", leaves inputLeft true
        // and is passed over.
        if (line == "LIGHTS")
            inputLeft = readLights(in);
        else if (line == "PASSES")
            inputLeft = readPasses(in);
        else if (line == "MATERIAL LIBS")
            inputLeft = readInlineLibraries(in);
        else if (line == "USE LIBS")
            inputLeft = readUsedLibraries(in);
        // There is no rollback: lights, passes and libraries read up to here stay in the project.
        if (!inputLeft) return false;
    }
    in.reportTruncation("PROJECT");
    return false;
}

bool Project::readLights(TextReader& in) {
    std::string line;
    while (in.next(line)) {
        if (line == "END LIGHTS") return true;
        int light = 0;
        if (std::sscanf(line.c_str(), "LIGHT #%d", &light) != 1) continue;
        if (light < 0 || light >= kLights)
            ZV_LOG(LOG_WARN, "Light number %d outside 0..%d skipped in %s", light, kLights - 1,
                   in.getFileName().c_str());
        if (!readLight(in, light)) return false;
    }
    in.reportTruncation("LIGHTS");
    return false;
}

// A light number outside the table still has its lines consumed, but none is stored.
bool Project::readLight(TextReader& in, int light) {
    const bool stored = light >= 0 && light < kLights;
    // Index 0 is a mere placeholder for a refused number; the continue below keeps it from being
    // used. For light 9, lines are read up to "END LIGHT" and light 0 stays untouched.
    const auto index = static_cast<std::size_t>(stored ? light : 0);
    std::string line;
    while (in.next(line)) {
        if (line == "END LIGHT") return true;
        if (!stored) continue;
        const std::string key = lightKey(line);
        float x, y, z, w;
        int where;
        // A value is stored only when every number converts: "\tPOSITION=1,2" converts two of
        // four, so the light keeps its earlier position.
        if (key == "POSITION" &&
            std::sscanf(line.c_str(), "\tPOSITION=%f,%f,%f,%f", &x, &y, &z, &w) == 4)
            lightPositions[index] = math::Vec4(x, y, z, w);
        else if (key == "SPOTDIR" &&
                 std::sscanf(line.c_str(), "\tSPOTDIR=%f,%f,%f", &x, &y, &z) == 3)
            lightSpotDirections[index] = math::Vec3(x, y, z);
        else if (key == "LIGHTWHERE" && std::sscanf(line.c_str(), "\tLIGHTWHERE=%d", &where) == 1)
            lightWheres[index] = where;
    }
    in.reportTruncation("LIGHT");
    return false;
}

// Passes are numbered by their place in this project, not by the file's "PASS #" numbers: a
// file loaded into a project that has passes must not take over their libraries and targets.
bool Project::readPasses(TextReader& in) {
    std::string line;
    while (in.next(line)) {
        if (line == "END PASSES") {
            // With no pass at all the index would be -1, hence the check.
            if (!passes.empty()) setActivePass(getNumPasses() - 1);
            return true;
        }
        int number = 0;
        if (std::sscanf(line.c_str(), "PASS #%d", &number) != 1) continue;
        passes.push_back(std::make_unique<RenderPass>());
        // With two passes already present, the file's "PASS #0" becomes pass 2.
        const int index = getNumPasses() - 1;
        const bool complete = passes.back()->read(in, folder);
        // Runs before the check of complete, so a pass cut short, which stays in the list, is
        // still attached and labelled. The map entries are kept because read() has just stored
        // them.
        attachModel(index, true);
        labelTargets(index);
        if (!complete) return false;
    }
    in.reportTruncation("PASSES");
    return false;
}

bool Project::readInlineLibraries(TextReader& in) {
    std::string line;
    while (in.next(line)) {
        if (line == "END MATERIAL LIBS") return true;
        if (line != "LIB") continue;
        if (!in.next(line)) break;
        if (line.compare(0, 6, "NAME= ") != 0) {
            ZV_LOG(LOG_WARN, "Library without a name skipped in %s", in.getFileName().c_str());
            // The line taken as a name may itself close the section; going on would then search
            // for an end already consumed.
            if (line == "END MATERIAL LIBS") return true;
            continue;
        }
        if (!readInlineLibrary(in, line)) return false;
    }
    in.reportTruncation("MATERIAL LIBS");
    return false;
}

// Materials are read into the library in place, so that what already points at them sees the
// project's settings.
bool Project::readInlineLibrary(TextReader& in, const std::string& nameLine) {
    const std::string name = sectionvalues::withoutTrailingReturns(nameLine.substr(6));
    materials::MaterialLibrary* library = libraries->getLibrary(name);
    if (!library) {
        library = new materials::MaterialLibrary();
        library->setName(name);
        libraries->registerLibrary(library);
    }
    std::string line;
    while (in.next(line)) {
        if (line == "END LIB") return true;
        // A material takes a first line, whose text is not checked beyond "END LIB", then its name
        // line, then its body.
        if (!in.next(line)) break;
        materials::Material* material = materialNamedBy(*library, line);
        if (material) {
            material->readBody(in, folder);
        } else {
            ZV_LOG(LOG_WARN, "Material without a name skipped in %s: %s", in.getFileName().c_str(),
                   line.c_str());
            // A temporary takes the body and is dropped, so that the nameless material's lines are
            // not mistaken for the next one's.
            materials::Material().readBody(in, folder);
        }
        if (in.atEnd()) return false;
    }
    in.reportTruncation("LIB");
    return false;
}

bool Project::readUsedLibraries(TextReader& in) {
    std::string line;
    while (in.next(line)) {
        if (line == "END USE LIBS") return true;
        char name[256] = {0};
        // "LIB= metal" loads "metal.spl" from the project folder; lines of another form are
        // ignored.
        if (std::sscanf(line.c_str(), "LIB= %255s", name) == 1)
            libraries->loadLibrary(folder, std::string(name) + ".spl");
    }
    in.reportTruncation("USE LIBS");
    return false;
}

}  // namespace zelvanor
