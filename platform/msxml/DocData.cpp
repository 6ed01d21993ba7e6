#include "msxml/DocData.h"

#include "vbrt/Error.h"

#include <libxml/parser.h>

#include <algorithm>

namespace msxml {

DocData::DocData()
{
    xmlInitParser();
    doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc)
        vb::RaiseRuntime(vb::rt::OutOfMemory);
    // Element and attribute names are kept once in the document's dictionary, not once per
    // node: a results document repeats the same eighteen names for every match.
    doc->dict = xmlDictCreate();
}

DocData::~DocData()
{
    // Orphans go before the documents, because xmlFreeNode looks into the node's xmlDoc for its
    // string dictionary.
    for (xmlNodePtr n : m_orphans)
        xmlFreeNode(n);
    m_orphans.clear();
    for (xmlDocPtr d : m_retired)
        xmlFreeDoc(d);
    xmlFreeDoc(doc);
}

xmlNodePtr DocData::TopOf(xmlNodePtr n)
{
    while (n->parent)
        n = n->parent;
    return n;
}

void DocData::AddRef(xmlNodePtr n)
{
    ++m_refs[n];
}

// A reference to any descendant counts, since freeing `top` would free that descendant too.
bool DocData::InUse(xmlNodePtr top) const
{
    for (const auto& [n, count] : m_refs)
        if (count > 0 && TopOf(n) == top)
            return true;
    return false;
}

void DocData::Release(xmlNodePtr n)
{
    auto it = m_refs.find(n);
    if (it == m_refs.end())
        return;
    if (--it->second > 0)
        return;
    m_refs.erase(it);
    Collect(TopOf(n));
}

void DocData::Collect(xmlNodePtr top)
{
    if (m_orphans.count(top)) {
        if (InUse(top))
            return;
        // Read before the node is freed; it is needed below.
        xmlDocPtr owner = top->doc;
        m_orphans.erase(top);
        xmlFreeNode(top);
        // A later node may be allocated at the freed address, and the cache, keyed by address,
        // must not take it for the old parent.
        Changed();
        // A retired document goes once its last orphan and reference are gone.
        if (owner && owner != doc)
            Collect(reinterpret_cast<xmlNodePtr>(owner));
        return;
    }
    auto retired = std::find(m_retired.begin(), m_retired.end(), reinterpret_cast<xmlDocPtr>(top));
    if (retired == m_retired.end())
        return;
    if (InUse(top))
        return;
    // Orphans made in this document still point to it, so it has to outlive them.
    for (xmlNodePtr o : m_orphans)
        if (o->doc == *retired)
            return;
    xmlFreeDoc(*retired);
    m_retired.erase(retired);
    Changed();
}

void DocData::Orphan(xmlNodePtr n)
{
    m_orphans.insert(n);
    Collect(n);
}

void DocData::Adopt(xmlNodePtr n)
{
    m_orphans.erase(n);
}

void DocData::Replace(xmlDocPtr fresh)
{
    xmlDocPtr old = doc;
    doc = fresh;
    m_retired.push_back(old);
    Changed();
    Collect(reinterpret_cast<xmlNodePtr>(old));
}

void DocData::FillCache(xmlNodePtr parent)
{
    if (m_cacheParent == parent && m_cacheVersion == m_version)
        return;
    m_cache.clear();
    for (xmlNodePtr c = parent->children; c; c = c->next)
        m_cache.push_back(c);
    m_cacheParent = parent;
    m_cacheVersion = m_version;
}

xmlNodePtr DocData::Child(xmlNodePtr parent, int32_t index)
{
    FillCache(parent);
    if (index < 0 || static_cast<size_t>(index) >= m_cache.size())
        return nullptr;
    return m_cache[static_cast<size_t>(index)];
}

int32_t DocData::ChildCount(xmlNodePtr parent)
{
    FillCache(parent);
    return static_cast<int32_t>(m_cache.size());
}

void DocData::Appended(xmlNodePtr parent, xmlNodePtr child)
{
    // Checked before the version is raised. A cache that was current takes the new child without a
    // rescan; otherwise the next read refills it.
    const bool current = m_cacheParent == parent && m_cacheVersion == m_version;
    ++m_version;
    if (current) {
        m_cache.push_back(child);
        m_cacheVersion = m_version;
    }
}

}  // namespace msxml
