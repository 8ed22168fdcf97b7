#pragma once

#include <modules/daeSTLDatabase.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvanor {

// The DOM's element database with its lookup tables built once, on the first lookup after the
// documents changed, instead of element by element as the documents are built and torn down:
// for a document of a million elements the standard tables cost more than the conversion that
// reads them. Documents stay the standard database's; lookups answer in document order, as its
// own tables do.
class ColladaDatabase : public daeSTLDatabase {
public:
    explicit ColladaDatabase(DAE& dae) : daeSTLDatabase(dae) {}

    daeInt insertElement(daeDocument* document, daeElement* element) override;
    daeInt removeElement(daeDocument* document, daeElement* element) override;
    daeInt changeElementID(daeElement* element, daeString newID) override;
    daeInt changeElementSID(daeElement* element, daeString newSID) override;
    daeInt clear() override;

    std::vector<daeElement*> idLookup(const std::string& id) override;
    void typeLookup(daeInt typeID, std::vector<daeElement*>& matchingElements,
                    daeDocument* document = nullptr) override;
    void sidLookup(const std::string& sid, std::vector<daeElement*>& matchingElements,
                   daeDocument* document = nullptr) override;
    daeUInt getElementCount(daeString id = nullptr, daeString type = nullptr,
                            daeString file = nullptr) override;
    daeInt getElement(daeElement** element, daeInt index, daeString id = nullptr,
                      daeString type = nullptr, daeString file = nullptr) override;

private:
    void index();
    void indexTree(daeElement& element);
    void indexSids();
    // Every element of the documents, the ones of a file only, or none when file names none.
    std::vector<daeElement*> matching(daeString id, daeString type, daeString file);
    std::vector<daeElement*> withId(std::string_view id);
    const std::vector<daeElement*>* onlyTypeNamed(daeString type) const;

    bool indexed = false;
    bool sidsIndexed = false;
    std::vector<daeElement*> all;
    std::vector<std::vector<daeElement*>> byType;
    // The DOM's own copies of the ids, which live as long as the document's elements and are
    // not changed without the tables being marked stale. Sorted on the first lookup: a hash map
    // made a node per id.
    struct Named {
        std::string_view id;
        daeElement* element;
    };
    std::vector<Named> byId;
    bool idsSorted = true;
    std::unordered_map<std::string, std::vector<daeElement*>> bySid;
};

}  // namespace zelvanor
