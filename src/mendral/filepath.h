#pragma once

#include <string>
#include <vector>

namespace zelvanor {

// One file location split into drive, directories, name and extension. It reads Windows paths
// (drive letters, backslashes), POSIX paths and "file://" URIs, and composes the location again
// as a Windows path, a native path for this system or a URI.
class FilePath {
public:
    // File kinds returned by getType, chosen by the extension in any letter case.
    enum Type { TYPE_COLLADA = 0, TYPE_3DS = 1, TYPE_SCENE = 2, TYPE_OTHER = 3, TYPE_GLTF = 4 };

    explicit FilePath(const std::string& text, bool verbatim = false);

    std::string toUri() const;
    // Windows form with backslashes.
    std::string toPath() const;
    std::string getDirectory() const;
    // Form this system opens files with: "/" separators, a rooted path keeps its leading "/".
    std::string toNativePath() const;
    std::string getNativeDirectory() const;

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }
    const std::string& getExtension() const { return extension; }
    const std::string& getDrive() const { return drive; }
    const std::vector<std::string>& getDirectories() const { return directories; }
    bool isRelative() const { return relative; }
    bool hasName() const { return nameFound; }
    bool hasExtension() const { return extensionFound; }
    int getType() const;

private:
    void parse(std::string text);
    void splitDirectories(const std::string& text);
    void splitTail(const std::string& text);
    std::string compose(const std::string& prefix, const std::string& separator,
                        bool withName) const;

    std::vector<std::string> directories;
    std::string name;
    std::string extension;
    std::string drive;
    bool relative = true;
    bool nameFound = false;
    bool extensionFound = false;
    bool verbatim;
};

}  // namespace zelvanor
