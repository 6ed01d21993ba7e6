/*
 * Keeps the texts in a vector in the order they were added; callers count from 1, the vector from
 * 0. Nothing is sorted or indexed, so finding a text is a linear scan.
 */
#include "core/settings/StringCollection.h"

#include "vbrt/Error.h"

#include <QStringList>

QString StringCollection::Item(int32_t Index) const
{
    // With three entries, 1 to 3 read slots 0 to 2; an empty list refuses every index.
    if (Index < 1 || Index > Count())
        vb::RaiseRuntime(vb::rt::SubscriptOutOfRange);
    return mcolItems[static_cast<std::size_t>(Index - 1)];
}

void StringCollection::Add(const QString& text)
{
    mcolItems.push_back(text);
}

void StringCollection::Remove(const QString& text)
{
    // Runs from the end because erase moves later entries down, and the indexes still to be
    // visited stay valid.
    for (int32_t i = Count(); i >= 1; --i)
        if (mcolItems[static_cast<std::size_t>(i - 1)] == text)
            mcolItems.erase(mcolItems.begin() + (i - 1));
}

void StringCollection::RemoveAll()
{
    mcolItems.clear();
}

int32_t StringCollection::Count() const
{
    return static_cast<int32_t>(mcolItems.size());
}

bool StringCollection::Exists(const QString& text) const
{
    for (const QString& s : mcolItems)
        if (s == text)
            return true;
    return false;
}

QString StringCollection::Join(const QString& splitter, std::optional<int32_t> Count) const
{
    // The parameter hides the method of the same name, hence this->. A limit of 0 or less gives an
    // empty text.
    const int32_t limit = Count.value_or(this->Count());
    QString result;
    bool appended = false;
    int32_t i = 0;
    for (const QString& s : mcolItems) {
        ++i;
        if (i > limit)
            break;
        result += s;
        result += splitter;
        appended = true;
    }
    // Every entry was followed by the splitter, so the last one is cut: "a;b;" becomes "a;b".
    if (appended)
        result.chop(splitter.size());
    return result;
}

void StringCollection::AddSplit(const QString& src, const QString& splitter)
{
    // An empty separator leaves the text whole, as Split does.
    const QStringList pieces =
        splitter.isEmpty() ? QStringList{src} : src.split(splitter, Qt::KeepEmptyParts, Qt::CaseSensitive);
    // Splitting "a;;b" at ";" yields an empty middle piece, which is dropped here.
    for (const QString& piece : pieces)
        if (!piece.isEmpty())
            Add(piece);
}
