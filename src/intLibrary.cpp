/*
 * Makes an object for each element of the registered types in a loaded COLLADA document and
 * converts it on demand. Names are registered first, bindTypes turns them into DOM type ids, and
 * createObjects looks elements up by those ids, so without binding it creates nothing. get then
 * hands out pointers that the library keeps owning.
 */
#include "intLibrary.h"

#include <dae.h>
#include <dae/daeDatabase.h>
#include <dae/daeMetaElement.h>

#include "loader/colladadocument.h"

namespace zelvanor {

intLibrary::intLibrary(ColladaDocument& document) : document(document) {}

intLibrary::~intLibrary() = default;

void intLibrary::registerClass(const std::string& elementName, Factory factory) {
    registrations.push_back({elementName, std::move(factory), {}});
}

bool intLibrary::bindTypes(std::string& unknown) {
    daeMetaElementRefArray& metas = document.getDae().getAllMetas();
    for (Registration& registration : registrations) {
        // Starting afresh lets bindTypes run again without doubling the ids.
        registration.typeIds.clear();
        // Several DOM types may share an element name; the object goes with each of them.
        for (size_t typeId = 0; typeId < metas.getCount(); ++typeId) {
            daeMetaElement* meta = metas[typeId];
            if (meta != nullptr &&
                registration.elementName == static_cast<const char*>(meta->getName())) {
                registration.typeIds.push_back(static_cast<int>(typeId));
            }
        }
        if (registration.typeIds.empty()) {
            // The search stops here, leaving the registrations after this one unbound.
            unknown = registration.elementName;
            return false;
        }
    }
    return true;
}

void intLibrary::createObjects() {
    daeDatabase* database = document.getDae().getDatabase();
    std::vector<daeElement*> elements;
    for (Registration& registration : registrations) {
        for (int typeId : registration.typeIds) {
            elements.clear();
            database->typeLookup(typeId, elements);
            for (daeElement* element : elements) {
                std::unique_ptr<intObject> object = registration.factory();
                object->element = element;
                object->library = this;
                object->createFrom(*element);
                objects[element] = std::move(object);
            }
        }
    }
}

intObject* intLibrary::get(daeElement* element, intLevel level) {
    auto found = objects.find(element);
    if (found == objects.end()) return nullptr;
    intObject* object = found->second.get();
    if (level == intLevel::converted && object->state == intObject::State::created) {
        // The state changes before the conversion starts: an object that asks for itself again,
        // directly or through others, gets back its half-converted self instead of recursing
        // without end.
        object->state = intObject::State::converting;
        object->fromCOLLADA();
        object->state = intObject::State::converted;
    }
    return object;
}

}  // namespace zelvanor
