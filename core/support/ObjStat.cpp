/*
 * Keeps one map from class name to live count and hands out references to its entries, so that an
 * ObjStatEntry can count up and down without another look-up. The stored pointers rely on std::map
 * leaving its elements in place when others are inserted, and on nothing here erasing one.
 */
#include "core/support/ObjStat.h"

namespace {

std::map<QString, int32_t>& StatTable()
{
    // Built on first use, so a counted object that is itself static can register whatever the
    // initialization order of the source files.
    static std::map<QString, int32_t> table;
    return table;
}

}  // namespace

namespace ObjStat {

Slot& SlotOf(const QString& className)
{
    return *StatTable().try_emplace(className, 0).first;
}

void CountObject(const QString& className, int16_t delta)
{
    Slot& slot = SlotOf(className);
    slot.second = delta + slot.second;
}

void RegisterObject(const QString& className)
{
    CountObject(className, +1);
}

void UnregisterObject(const QString& className)
{
    CountObject(className, -1);
}

int32_t Count(const QString& className)
{
    const auto& table = StatTable();
    auto it = table.find(className);
    return it == table.end() ? 0 : it->second;
}

std::map<QString, int32_t> Table()
{
    std::map<QString, int32_t> live;
    for (const auto& [name, count] : StatTable())
        if (count != 0)
            live.emplace(name, count);
    return live;
}

}  // namespace ObjStat

ObjStatEntry::ObjStatEntry(const char* className) : ObjStatEntry(QString::fromUtf8(className))
{
}

ObjStatEntry::ObjStatEntry(QString className) : m_slot(&ObjStat::SlotOf(className))
{
    ++m_slot->second;
}

ObjStatEntry::ObjStatEntry(const ObjStatKey& key) : m_slot(&key.Slot())
{
    ++m_slot->second;
}

ObjStatEntry::ObjStatEntry(const ObjStatEntry& other) : m_slot(other.m_slot)
{
    ++m_slot->second;
}

ObjStatEntry::~ObjStatEntry()
{
    --m_slot->second;
}
