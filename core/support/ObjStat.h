#pragma once
// Live-instance counts per class name, one table per library. Each counted class registers
// itself when it is created and unregisters itself when it is destroyed; the easiest way is a
// member of type ObjStatEntry, declared first so that it lives as long as the object:
//
//     class GlobalSetting {
//         ObjStatEntry mobjStat{"GlobalSetting"};
//         ...
//
// Count and Table show a class name only while its count is not 0.
//
// A class made in great numbers (a match of a search) keeps its ObjStatKey in a static and
// counts through it, so that making an instance costs no look-up of its name.
#include <QString>

#include <cstdint>
#include <map>

namespace ObjStat {

// Adds delta to the count of the class; removes the entry when the count reaches 0.
void CountObject(const QString& className, int16_t delta);
void RegisterObject(const QString& className);
void UnregisterObject(const QString& className);

// The live count of a class (0 when it has no entry) and the whole table, for looking at.
int32_t Count(const QString& className);
std::map<QString, int32_t> Table();

// The entry of a class: its name and its count, kept (at count 0 too, though Count and Table
// then show none) for the library's lifetime.
using Slot = std::pair<const QString, int32_t>;
Slot& SlotOf(const QString& className);

}  // namespace ObjStat

// A class's entry, looked up once.
class ObjStatKey {
public:
    explicit ObjStatKey(const char* className) : m_slot(&ObjStat::SlotOf(QString::fromUtf8(className))) {}
    ObjStat::Slot& Slot() const { return *m_slot; }

private:
    ObjStat::Slot* m_slot;
};

// Counts one instance for its lifetime: one up in its constructor, one down in its destructor.
// Copying an owner counts the copy as a new instance.
class ObjStatEntry {
public:
    explicit ObjStatEntry(const char* className);
    explicit ObjStatEntry(QString className);
    explicit ObjStatEntry(const ObjStatKey& key);
    ObjStatEntry(const ObjStatEntry& other);
    ObjStatEntry& operator=(const ObjStatEntry&) { return *this; }
    ~ObjStatEntry();

    const QString& ClassName() const { return m_slot->first; }

private:
    ObjStat::Slot* m_slot;
};
