/*
 * Keeps entries in a linked list in insertion order and finds them through a hash from a
 * normalized key text to the list position. Normalize turns each key into that text, so the
 * compare mode and the rules for equal keys live in one place. List positions survive adding and
 * removing other entries, which lets the index hold them. Methods that add, remove or rename an
 * entry must change list and index together.
 */
#include "scripting/Dictionary.h"

#include <QDateTime>

#include <cmath>

namespace scripting {
namespace {

constexpr int32_t kElementNotFound = 32811;

[[noreturn]] void RaiseElementNotFound()
{
    throw vb::Error(kElementNotFound, QStringLiteral("Scripting.Dictionary"), QStringLiteral("Element not found"));
}

// Bool is left out on purpose: True gets the text "b:1" and the number 1 gets "n:1", so they are
// two keys.
bool IsNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

}  // namespace

// The index key of a Variant key: its kind and a text that is equal exactly when the keys
// are the same key under the compare mode.
QString Dictionary::Normalize(const QVariant& key) const
{
    // The prefix keeps kinds apart: Empty gives "e:" while an empty text gives "s:".
    if (!key.isValid())
        return QStringLiteral("e:");
    // The entry's key holds the object alive, so its address cannot pass to another object while
    // the entry exists. Nothing gives "o:0".
    if (IsObject(key))
        return QStringLiteral("o:") + QString::number(reinterpret_cast<quintptr>(key.value<ObjectRef>().Address()), 16);
    if (IsNumber(key)) {
        double d = key.toDouble();
        if (d == 0)
            d = 0;  // -0 and 0 are one key
        // Seventeen digits tell any two different doubles apart; an Int 1 and a Double 1.0 both
        // give "n:1".
        return QStringLiteral("n:") + QString::number(d, 'g', 17);
    }
    switch (key.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar: {
        QString s = key.toString();
        // Folding touches the index text only. In text mode "Key" and "KEY" both give "s:key",
        // while the entry keeps the spelling it was added with.
        return QStringLiteral("s:") + (m_compareMode == BinaryCompare ? s : s.toCaseFolded());
    }
    case QMetaType::Bool: return key.toBool() ? QStringLiteral("b:1") : QStringLiteral("b:0");
    case QMetaType::QDateTime: return QStringLiteral("d:") + key.toDateTime().toString(Qt::ISODateWithMs);
    // A plain date takes the start of its day, so it matches a date-time key at that same moment.
    case QMetaType::QDate: return QStringLiteral("d:") + key.toDate().startOfDay().toString(Qt::ISODateWithMs);
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        // An array is no key.
        vb::RaiseRuntime(vb::rt::TypeMismatch);
    default: return QStringLiteral("x:") + QString::fromLatin1(key.metaType().name()) + u':' + key.toString();
    }
}

std::list<Dictionary::Entry>::iterator Dictionary::FindOrRaise(const QVariant& key)
{
    auto it = m_index.find(Normalize(key));
    if (it == m_index.end())
        RaiseElementNotFound();
    return it.value();
}

void Dictionary::Add(const QVariant& key, const QVariant& item)
{
    // Normalizing comes first, so an array key raises before anything has changed.
    QString k = Normalize(key);
    if (m_index.contains(k))
        vb::RaiseRuntime(vb::rt::DuplicateKey, {}, QStringLiteral("Scripting.Dictionary"));
    m_entries.push_back(Entry{key, item});
    m_index.insert(k, std::prev(m_entries.end()));
}

bool Dictionary::Exists(const QVariant& key) const
{
    return m_index.contains(Normalize(key));
}

// Not const, because reading a missing key adds it and raises Count; Exists tests without adding.
QVariant Dictionary::Item(const QVariant& key)
{
    QString k = Normalize(key);
    auto it = m_index.find(k);
    if (it != m_index.end())
        return it.value()->Item;
    m_entries.push_back(Entry{key, QVariant()});
    m_index.insert(k, std::prev(m_entries.end()));
    return QVariant();
}

void Dictionary::SetItem(const QVariant& key, const QVariant& item)
{
    QString k = Normalize(key);
    auto it = m_index.find(k);
    if (it != m_index.end()) {
        // Only the item changes: the entry keeps its place and its first key spelling.
        it.value()->Item = item;
        return;
    }
    m_entries.push_back(Entry{key, item});
    m_index.insert(k, std::prev(m_entries.end()));
}

void Dictionary::SetKey(const QVariant& key, const QVariant& newKey)
{
    QString oldNorm = Normalize(key);
    QString newNorm = Normalize(newKey);
    auto it = m_index.find(oldNorm);
    if (it == m_index.end())
        RaiseElementNotFound();
    // Equal texts are let through, so in text mode "abc" can be renamed to "ABC" without clashing
    // with itself.
    if (newNorm != oldNorm && m_index.contains(newNorm))
        vb::RaiseRuntime(vb::rt::DuplicateKey, {}, QStringLiteral("Scripting.Dictionary"));
    // The list position is copied out first, since erasing from the hash invalidates `it`. The
    // entry itself never moves, so the order stays.
    auto entry = it.value();
    m_index.erase(it);
    entry->Key = newKey;
    m_index.insert(newNorm, entry);
}

void Dictionary::Remove(const QVariant& key)
{
    QString k = Normalize(key);
    auto it = m_index.find(k);
    if (it == m_index.end())
        RaiseElementNotFound();
    auto entry = it.value();
    m_index.erase(it);
    m_entries.erase(entry);
}

void Dictionary::RemoveAll()
{
    m_index.clear();
    m_entries.clear();
}

QVariantList Dictionary::Keys() const
{
    QVariantList out;
    out.reserve(Count());
    for (const auto& e : m_entries)
        out.push_back(e.Key);
    return out;
}

QVariantList Dictionary::Items() const
{
    QVariantList out;
    out.reserve(Count());
    for (const auto& e : m_entries)
        out.push_back(e.Item);
    return out;
}

void Dictionary::SetCompareMode(int32_t mode)
{
    // Index texts were built under the current mode and would no longer match after a change, so
    // even setting the same mode again raises while entries exist.
    if (mode < BinaryCompare || !m_entries.empty())
        vb::RaiseRuntime(vb::rt::InvalidProcedureCall, {}, QStringLiteral("Scripting.Dictionary"));
    m_compareMode = mode;
}

}  // namespace scripting
