/*
 * Keeps one map of counts, changed in CountObject alone; ObjStatEntry pairs a registration in its
 * constructor with an unregistration in its destructor.
 */
#include "core/support/ObjStat.h"

namespace {

std::map<QString, int32_t>& StatTable()
{
    // Built on first use, so a counted object created during static initialisation finds the table
    // ready.
    static std::map<QString, int32_t> table;
    return table;
}

}  // namespace

namespace ObjStat {

void CountObject(const QString& className, int16_t delta)
{
    auto& table = StatTable();
    auto it = table.find(className);
    if (it != table.end())
        it->second = delta + it->second;
    else
        it = table.emplace(className, delta).first;
    // Two objects of a class take its count through 1, 2, 1 and 0, and the last step drops the
    // entry.
    if (it->second == 0)
        table.erase(it);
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
    return StatTable();
}

}  // namespace ObjStat

ObjStatEntry::ObjStatEntry(const char* className) : ObjStatEntry(QString::fromUtf8(className)) {}

ObjStatEntry::ObjStatEntry(QString className) : m_className(std::move(className))
{
    // Uses the member, because the parameter has been moved from by now.
    ObjStat::RegisterObject(m_className);
}

ObjStatEntry::ObjStatEntry(const ObjStatEntry& other) : ObjStatEntry(other.m_className) {}

ObjStatEntry::~ObjStatEntry()
{
    try {
        ObjStat::UnregisterObject(m_className);
    } catch (...) {
    }
}
