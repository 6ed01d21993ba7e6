/*
 * Keeps the link between handles and widgets in one table with two maps, handle to entry and
 * widget address to handle, which have to change together. RegisterWindow fills both and connects
 * to the widget's destroyed signal; Forget clears both, whether called by that signal or by
 * UnregisterWindow. Lookups by handle go through Find, which treats an entry whose widget is gone
 * as absent, so getters answer null or empty and setters do nothing.
 */
#include "win32/WindowTable.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <map>

namespace win32 {
namespace {

struct Entry {
    // Turns null by itself when the widget dies, which is how Find recognises a dead entry.
    QPointer<QWidget> widget;
    const QWidget* key = nullptr;  // the widget's address, valid as a key after it died
    QString className;
    MessageHandler handler;
    ListBoxWindow* listBox = nullptr;
    QMetaObject::Connection destroyed;
};

struct Table {
    std::map<HWND, Entry> byHandle;  // handles grow, so this is registration order
    QHash<const QWidget*, HWND> byWidget;
    QHash<QString, MessageHandler> classHandlers;
    HWND next = 0x10010;
};

Table& table()
{
    // Built on first use, so registration works even during the start-up of other static objects.
    static Table t;
    return t;
}

void Forget(HWND h)
{
    Table& t = table();
    // Searches the map directly instead of through Find, since entries whose widget is already
    // gone must be removable too.
    auto it = t.byHandle.find(h);
    if (it == t.byHandle.end())
        return;
    // Without this, a widget that outlives its registration would still call back for the old
    // handle.
    QObject::disconnect(it->second.destroyed);
    auto w = t.byWidget.find(it->second.key);
    // The address is removed only while it leads to this handle, so another registration of the
    // same address stays.
    if (w != t.byWidget.end() && w.value() == h)
        t.byWidget.erase(w);
    t.byHandle.erase(it);
}

Entry* Find(HWND h)
{
    Table& t = table();
    auto it = t.byHandle.find(h);
    if (it == t.byHandle.end() || it->second.widget.isNull())
        return nullptr;
    return &it->second;
}

}  // namespace

HWND RegisterWindow(QWidget* w, const QString& className)
{
    if (!w)
        return 0;
    Table& t = table();
    auto known = t.byWidget.find(w);
    if (known != t.byWidget.end()) {
        if (Entry* e = Find(known.value())) {
            // Only the class changes; the handler and list box set earlier stay with the handle.
            e->className = className;
            return known.value();
        }
        Forget(known.value());  // a dead widget's address came back with a new widget
    }
    // Window handles are even, as on Windows, and never come back after a window dies.
    const HWND h = t.next;
    // The first handles are 0x10010, 0x10012 and so on.
    t.next += 2;
    Entry e;
    e.widget = w;
    e.key = w;
    e.className = className;
    // The lambda holds the handle alone, so it does not touch the dying widget.
    e.destroyed = QObject::connect(w, &QObject::destroyed, [h] { Forget(h); });
    t.byHandle.emplace(h, std::move(e));
    t.byWidget.insert(w, h);
    return h;
}

void UnregisterWindow(HWND h)
{
    Forget(h);
}

QWidget* WidgetFromHandle(HWND h)
{
    Entry* e = Find(h);
    return e ? e->widget.data() : nullptr;
}

HWND HandleFromWidget(const QWidget* w)
{
    if (!w)
        return 0;
    HWND h = table().byWidget.value(w, 0);
    return Find(h) ? h : 0;
}

QString WindowClassName(HWND h)
{
    Entry* e = Find(h);
    return e ? e->className : QString();
}

HWND EnsureWindowHandle(QWidget* w)
{
    if (!w)
        return 0;
    if (HWND h = HandleFromWidget(w))
        return h;
    return RegisterWindow(w, QString::fromLatin1(w->metaObject()->className()));
}

std::vector<HWND> LiveWindows()
{
    std::vector<HWND> result;
    for (const auto& [h, e] : table().byHandle)
        if (!e.widget.isNull())
            result.push_back(h);
    return result;
}

void SetMessageHandler(HWND h, MessageHandler handler)
{
    if (Entry* e = Find(h))
        e->handler = std::move(handler);
}

MessageHandler GetMessageHandler(HWND h)
{
    Entry* e = Find(h);
    return e ? e->handler : MessageHandler();
}

void SetClassMessageHandler(const QString& className, MessageHandler handler)
{
    // An empty handler removes the entry instead of being stored.
    if (handler)
        table().classHandlers.insert(className, std::move(handler));
    else
        table().classHandlers.remove(className);
}

MessageHandler GetClassMessageHandler(const QString& className)
{
    return table().classHandlers.value(className);
}

void SetListBox(HWND h, ListBoxWindow* list)
{
    if (Entry* e = Find(h))
        e->listBox = list;
}

ListBoxWindow* GetListBox(HWND h)
{
    Entry* e = Find(h);
    return e ? e->listBox : nullptr;
}

}  // namespace win32
