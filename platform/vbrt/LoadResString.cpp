/*
 * Keeps the registered string tables grouped by the load address of their library and looks up
 * texts in them. Registering, unregistering and lookup all turn the anchor into that address with
 * ModuleBase before taking the shared mutex. Entries are pointed to, not copied.
 */
#include "vbrt/LoadResString.h"

#include "vbrt/Error.h"

#include <QMutex>

#include <algorithm>
#include <map>
#include <vector>

namespace vb::detail {
namespace {

struct Table {
    const StringTableEntry* entries;
    std::size_t count;
};

struct Tables {
    QMutex mutex;
    std::map<const void*, std::vector<Table>> byLibrary;
};

Tables& AllTables()
{
    // Built on first use, so a registrar running during static initialisation finds it ready
    // whatever the order of the units.
    static Tables tables;
    return tables;
}

const StringTableEntry* Find(const void* anchor, int32_t id)
{
    const void* base = ModuleBase(anchor);
    auto& all = AllTables();
    QMutexLocker lock(&all.mutex);
    auto it = all.byLibrary.find(base);
    if (it == all.byLibrary.end())
        return nullptr;
    // Tables are searched in registration order, so the first one holding the id wins.
    for (const Table& t : it->second) {
        const StringTableEntry* end = t.entries + t.count;
        const StringTableEntry* e =
            std::lower_bound(t.entries, end, id, [](const StringTableEntry& x, int32_t v) { return x.id < v; });
        // lower_bound stops at the first id not below the one sought: with 10, 20 and 30, asking
        // for 25 lands on 30, which this test rejects.
        if (e != end && e->id == id)
            return e;
    }
    return nullptr;
}

}  // namespace

void RegisterStringTable(const void* anchor, const StringTableEntry* entries, std::size_t count)
{
    const void* base = ModuleBase(anchor);
    auto& all = AllTables();
    QMutexLocker lock(&all.mutex);
    all.byLibrary[base].push_back(Table{entries, count});
}

void UnregisterStringTable(const void* anchor, const StringTableEntry* entries)
{
    const void* base = ModuleBase(anchor);
    auto& all = AllTables();
    QMutexLocker lock(&all.mutex);
    auto it = all.byLibrary.find(base);
    if (it == all.byLibrary.end())
        return;
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [entries](const Table& t) { return t.entries == entries; }), v.end());
    if (v.empty())
        all.byLibrary.erase(it);
}

QString LoadResString(const void* anchor, int32_t id)
{
    const StringTableEntry* e = Find(anchor, id);
    if (!e)
        RaiseRuntime(rt::ResourceNotFound, QString::number(id));
    // The lock is already released here, so the table must stay registered until the bytes are
    // converted.
    return QString::fromUtf8(e->utf8, e->length);
}

bool HasResString(const void* anchor, int32_t id)
{
    return Find(anchor, id) != nullptr;
}

}  // namespace vb::detail
