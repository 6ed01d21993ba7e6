#pragma once
// An ordered list of texts, addressed from 1. Texts compare exactly (case-sensitive);
// duplicates are allowed.
#include "core/support/ObjStat.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class StringCollection {
    ObjStatEntry mobjStat{"StringCollection"};

public:
    // The entry at 1-based Index; outside 1..Count raises 9.
    QString Item(int32_t Index) const;
    void Add(const QString& text);
    // Removes every entry equal to the text.
    void Remove(const QString& text);
    void RemoveAll();
    int32_t Count() const;
    bool Exists(const QString& text) const;
    // The first Count entries (all when omitted) separated by splitter.
    QString Join(const QString& splitter, std::optional<int32_t> Count = std::nullopt) const;
    // Appends every non-empty piece of src split at splitter.
    void AddSplit(const QString& src, const QString& splitter);

    // For-each over the entries, first to last.
    using const_iterator = std::vector<QString>::const_iterator;
    const_iterator begin() const { return mcolItems.begin(); }
    const_iterator end() const { return mcolItems.end(); }

    // Clears a list control and adds every entry at its end (anything with Clear() and
    // AddItem(text)).
    template <class List>
    void FillList(List& list) const
    {
        list.Clear();
        for (const QString& s : mcolItems)
            list.AddItem(s);
    }

private:
    std::vector<QString> mcolItems;
};
