#pragma once
// The libxml2 side of one DOMDocument, shared by the document object and every node object
// taken from it (a node keeps its document alive, as a COM reference would).
//
// Ownership: the tree of the current xmlDoc is freed with the document. A node that is not in
// the tree (just created, removed, or a replaced root) is an orphan; it is freed as soon as no
// node object refers into it, or with the document. loadXML retires the previous xmlDoc the
// same way. So nothing of libxml2 outlives the last reference, and nothing is freed early.
#include "msxml/IXMLDOMParseError.h"

#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace msxml {

class DOMDocument;

struct DocData {
    DocData();
    ~DocData();
    DocData(const DocData&) = delete;
    DocData& operator=(const DocData&) = delete;

    xmlDocPtr doc = nullptr;           // the current document (never null)
    bool hasDeclaration = false;       // the loaded text began with an XML declaration
    std::weak_ptr<DOMDocument> owner;  // the document object, while one exists
    IXMLDOMParseError parseError;      // of the last load or loadXML
    bool preserveWhiteSpace = false;

    // Node objects alive per libxml2 node.
    void AddRef(xmlNodePtr n);
    void Release(xmlNodePtr n);

    // `n` has just been unlinked from its tree (the caller reports that change with
    // Changed()) or created unlinked: keep it until unused.
    void Orphan(xmlNodePtr n);
    // `n`, an orphan, has been linked into a tree again.
    void Adopt(xmlNodePtr n);
    // Makes `fresh` the current document; the old one is freed once unused.
    void Replace(xmlDocPtr fresh);

    // Children of `parent` by position, kept in step with appends so that reading the i-th
    // child of a long list is cheap. Every structural change goes through Changed() or
    // Appended().
    xmlNodePtr Child(xmlNodePtr parent, int32_t index);
    int32_t ChildCount(xmlNodePtr parent);
    void Changed() { ++m_version; }
    void Appended(xmlNodePtr parent, xmlNodePtr child);

private:
    static xmlNodePtr TopOf(xmlNodePtr n);
    bool InUse(xmlNodePtr top) const;
    void Collect(xmlNodePtr top);
    void FillCache(xmlNodePtr parent);

    std::unordered_map<xmlNodePtr, int> m_refs;
    std::unordered_set<xmlNodePtr> m_orphans;
    std::vector<xmlDocPtr> m_retired;
    uint64_t m_version = 1;
    xmlNodePtr m_cacheParent = nullptr;
    uint64_t m_cacheVersion = 0;
    std::vector<xmlNodePtr> m_cache;
};

}  // namespace msxml
