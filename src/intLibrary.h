#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "intObject.h"

class daeElement;

namespace zelvanor {

class ColladaDocument;

enum class intLevel { created, converted };

// The registry of integration classes per COLLADA element type, and the objects made for one
// loaded document. Objects live until the library goes away.
class intLibrary {
public:
    using Factory = std::function<std::unique_ptr<intObject>()>;

    explicit intLibrary(ColladaDocument& document);
    ~intLibrary();
    intLibrary(const intLibrary&) = delete;
    intLibrary& operator=(const intLibrary&) = delete;

    void registerClass(const std::string& elementName, Factory factory);
    // Finds the DOM types of every registered element name; false, naming the first unknown
    // name in unknown, when one is not a COLLADA element.
    bool bindTypes(std::string& unknown);
    // Creates an object for every element of a registered type in the loaded document.
    void createObjects();

    // The element's object, converted first when level is converted; null when the element has
    // no object.
    intObject* get(daeElement* element, intLevel level);
    template <class T>
    T* get(daeElement* element, intLevel level) {
        return dynamic_cast<T*>(get(element, level));
    }

    ColladaDocument& getDocument() const { return document; }

private:
    struct Registration {
        std::string elementName;
        Factory factory;
        std::vector<int> typeIds;
    };

    ColladaDocument& document;
    std::vector<Registration> registrations;
    std::unordered_map<daeElement*, std::unique_ptr<intObject>> objects;
};

}  // namespace zelvanor
