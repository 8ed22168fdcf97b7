/*
 * Answers element queries by id, type, sid and file from tables filled by one walk over the
 * documents. Changes reported by the DOM mostly just mark the tables stale, and lookups call
 * index() first, which rebuilds them if needed. Ids are sorted and sids collected later still,
 * when a lookup first asks for them. The tables hold bare pointers and views of ids, so they must
 * not be read while stale.
 */
#include "loader/colladadatabase.h"

#include <dae.h>
#include <dae/daeDocument.h>
#include <dae/daeErrorHandler.h>

#include <algorithm>
#include <cstring>

#include "loader/colladachildren.h"

namespace zelvanor {

namespace {

// A null document means no filter. Filtering keeps the order of the input.
std::vector<daeElement*> inDocument(const std::vector<daeElement*>& elements,
                                    daeDocument* document) {
    if (document == nullptr) return elements;
    std::vector<daeElement*> found;
    for (daeElement* element : elements) {
        if (element->getDocument() == document) found.push_back(element);
    }
    return found;
}

}  // namespace

daeInt ColladaDatabase::insertElement(daeDocument*, daeElement* element) {
    // A tree added to tables already built joins them; otherwise the next lookup builds them.
    if (indexed && element != nullptr) indexTree(*element);
    // indexTree does not fill the sid table, so it must be rebuilt even when the other tables have
    // just been extended.
    sidsIndexed = false;
    return DAE_OK;
}

// The tables may still point at the removed element. Nothing reads them until index() has emptied
// and refilled them.
daeInt ColladaDatabase::removeElement(daeDocument*, daeElement*) {
    indexed = false;
    return DAE_OK;
}

daeInt ColladaDatabase::changeElementID(daeElement*, daeString) {
    indexed = false;
    return DAE_OK;
}

// Dropping the main flag is enough for sids too, because index() resets sidsIndexed when it
// rebuilds.
daeInt ColladaDatabase::changeElementSID(daeElement*, daeString) {
    indexed = false;
    return DAE_OK;
}

daeInt ColladaDatabase::clear() {
    indexed = false;
    sidsIndexed = false;
    all.clear();
    byType.clear();
    byId.clear();
    bySid.clear();
    return daeSTLDatabase::clear();
}

void ColladaDatabase::index() {
    if (indexed) return;
    all.clear();
    byType.clear();
    byId.clear();
    bySid.clear();
    // The sid table is derived from the element list, so it goes stale with it.
    sidsIndexed = false;
    indexed = true;
    for (daeUInt i = 0; i < getDocumentCount(); ++i) {
        daeDocument* document = getDocument(i);
        if (document != nullptr && document->getDomRoot() != nullptr) {
            indexTree(*document->getDomRoot());
        }
    }
}

// Parents before their children, children in document order.
void ColladaDatabase::indexTree(daeElement& root) {
    std::vector<daeElement*> pending{&root};
    std::vector<daeElement*> children;
    while (!pending.empty()) {
        daeElement* element = pending.back();
        pending.pop_back();
        all.push_back(element);
        const auto type = static_cast<std::size_t>(element->typeID());
        // Type ids index the table directly. With five slots, an element of type 7 grows it to
        // eight, leaving slots 5 and 6 empty.
        if (type >= byType.size()) byType.resize(type + 1);
        byType[type].push_back(element);
        if (const char* id = element->getID(); id != nullptr && *id != '\0') {
            byId.push_back({id, element});
            idsSorted = false;
        }
        children.clear();
        appendChildren(*element, children);
        // Pushed in reverse because the stack pops from the back: for children A and B, B goes in
        // first, so A and its whole subtree are visited before B. An explicit stack also keeps
        // deep documents from exhausting the call stack.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// Apart from the rest: asking every element for its sid would cost as much as the walk itself.
void ColladaDatabase::indexSids() {
    index();
    if (sidsIndexed) return;
    bySid.clear();
    // Walking the finished list gives elements that share a sid the same order as in that list.
    for (daeElement* element : all) {
        const std::string sid = element->getAttribute("sid");
        if (!sid.empty()) bySid[sid].push_back(element);
    }
    sidsIndexed = true;
}

std::vector<daeElement*> ColladaDatabase::idLookup(const std::string& id) {
    index();
    return withId(id);
}

void ColladaDatabase::typeLookup(daeInt typeID, std::vector<daeElement*>& matchingElements,
                                 daeDocument* document) {
    index();
    matchingElements.clear();
    const auto type = static_cast<std::size_t>(typeID);
    // Ids past the end of the table belong to types no indexed element has, so the result stays
    // empty.
    if (typeID < 0 || type >= byType.size()) return;
    matchingElements = inDocument(byType[type], document);
}

void ColladaDatabase::sidLookup(const std::string& sid, std::vector<daeElement*>& matchingElements,
                                daeDocument* document) {
    indexSids();
    matchingElements.clear();
    auto found = bySid.find(sid);
    // Uses find rather than the subscript operator, so a miss does not add an empty entry.
    if (found != bySid.end()) matchingElements = inDocument(found->second, document);
}

// Null arguments leave that criterion open; all three null return every element. The id is tried
// first as it narrows the candidates most cheaply, then the type table, then a scan by type name.
std::vector<daeElement*> ColladaDatabase::matching(daeString id, daeString type, daeString file) {
    index();
    daeDocument* document = nullptr;
    if (file != nullptr) {
        document = getDocument(daeURI(*getDAE(), file, true).str().c_str());
        if (document == nullptr) return {};
    }
    const std::vector<daeElement*>* candidates = &all;
    std::vector<daeElement*> named;
    if (id != nullptr) {
        named = withId(id);
        if (named.empty()) return {};
        candidates = &named;
    } else if (type != nullptr) {
        // A null result means the name is ambiguous, and control falls through to the scan over
        // all elements below.
        if (const std::vector<daeElement*>* typed = onlyTypeNamed(type)) {
            return inDocument(*typed, document);
        }
    }
    if (type == nullptr) return inDocument(*candidates, document);
    std::vector<daeElement*> typed;
    for (daeElement* element : *candidates) {
        if (std::strcmp(element->getTypeName(), type) == 0 &&
            (document == nullptr || element->getDocument() == document)) {
            typed.push_back(element);
        }
    }
    return typed;
}

std::vector<daeElement*> ColladaDatabase::withId(std::string_view id) {
    auto byName = [](const Named& a, const Named& b) { return a.id < b.id; };
    if (!idsSorted) {
        // Stable: elements sharing an id stay in the order they were indexed.
        std::stable_sort(byId.begin(), byId.end(), byName);
        idsSorted = true;
    }
    // The probe's element is null because the comparison looks at ids only. An unknown id gives an
    // empty range and so an empty list.
    auto [first, last] = std::equal_range(byId.begin(), byId.end(), Named{id, nullptr}, byName);
    std::vector<daeElement*> elements;
    for (auto named = first; named != last; ++named) elements.push_back(named->element);
    return elements;
}

// The elements of the one type of that name; null when several types share it, as local types
// of different parents can, so that only a walk in document order merges them.
const std::vector<daeElement*>* ColladaDatabase::onlyTypeNamed(daeString type) const {
    const std::vector<daeElement*>* found = nullptr;
    static const std::vector<daeElement*> none;
    for (const std::vector<daeElement*>& elements : byType) {
        // Elements in one slot share a type, so the first one's name stands for all. Empty slots
        // have no element to ask and are skipped.
        if (elements.empty() || std::strcmp(elements.front()->getTypeName(), type) != 0) continue;
        if (found != nullptr) return nullptr;
        found = &elements;
    }
    // An unknown name yields the shared empty list, not null, so the caller returns no matches
    // without scanning.
    return found != nullptr ? found : &none;
}

daeUInt ColladaDatabase::getElementCount(daeString id, daeString type, daeString file) {
    return static_cast<daeUInt>(matching(id, type, file).size());
}

// The index counts within the matches, not the whole database: with two matches, 0 and 1 succeed
// and 2 reports no match. The list is built anew on each call. A null element pointer is accepted
// and only the status is returned.
daeInt ColladaDatabase::getElement(daeElement** element, daeInt index, daeString id, daeString type,
                                   daeString file) {
    const std::vector<daeElement*> found = matching(id, type, file);
    if (index < 0 || static_cast<std::size_t>(index) >= found.size()) {
        if (element != nullptr) *element = nullptr;
        return DAE_ERR_QUERY_NO_MATCH;
    }
    if (element != nullptr) *element = found[static_cast<std::size_t>(index)];
    return DAE_OK;
}

}  // namespace zelvanor
