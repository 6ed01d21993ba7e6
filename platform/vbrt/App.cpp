/*
 * Answers the App object's properties from the library file that holds the caller's anchor. Each
 * call resolves the anchor to a file path, and that path is the key into one process-wide registry
 * of titles and version numbers, guarded by a mutex. A file without an entry reads as defaults, so
 * a title can be set before or after a version is registered.
 */
#include "vbrt/App.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <optional>

namespace vb {
namespace {

struct AppState {
    std::optional<QString> title;
    int16_t major = 1;
    int16_t minor = 0;
    int16_t revision = 0;
};

// Per-library state, keyed by the library's file (a library loaded again after being
// unloaded keeps its title, as a process that loads it again would expect of the same file).
struct AppRegistry {
    QMutex mutex;
    QHash<QString, AppState> states;
};

// A function-local static is built on first use, so RegisterAppVersion can run from a library's
// namespace-scope initialiser, whatever the order in which globals are set up.
AppRegistry& Registry()
{
    static AppRegistry registry;
    return registry;
}

QString BaseName(const QString& filePath)
{
    QString name = QFileInfo(filePath).fileName();
    if (name.startsWith(QLatin1String("lib")) && name.contains(QLatin1String(".so")))
        name = name.mid(3);
    // The first dot ends the name, so "libabc.so.1.2" gives "abc". A leading dot does not count,
    // since cutting there would leave nothing.
    int dot = name.indexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return name;
}

}  // namespace

QString AppObject::Title() const
{
    auto id = detail::ModuleOf(m_anchor);
    auto& reg = Registry();
    QMutexLocker lock(&reg.mutex);
    auto it = reg.states.constFind(id.filePath);
    if (it != reg.states.constEnd() && it->title)
        return *it->title;
    return BaseName(id.filePath);
}

void AppObject::SetTitle(const QString& title) const
{
    auto id = detail::ModuleOf(m_anchor);
    auto& reg = Registry();
    QMutexLocker lock(&reg.mutex);
    reg.states[id.filePath].title = title;
}

QString AppObject::Path() const
{
    return QFileInfo(detail::ModuleOf(m_anchor).filePath).absolutePath();
}

QString AppObject::EXEName() const
{
    return BaseName(detail::ModuleOf(m_anchor).filePath);
}

int16_t AppObject::Major() const
{
    auto& reg = Registry();
    QMutexLocker lock(&reg.mutex);
    // value() returns a default AppState for an unknown file and adds no entry.
    return reg.states.value(detail::ModuleOf(m_anchor).filePath).major;
}

int16_t AppObject::Minor() const
{
    auto& reg = Registry();
    QMutexLocker lock(&reg.mutex);
    return reg.states.value(detail::ModuleOf(m_anchor).filePath).minor;
}

int16_t AppObject::Revision() const
{
    auto& reg = Registry();
    QMutexLocker lock(&reg.mutex);
    return reg.states.value(detail::ModuleOf(m_anchor).filePath).revision;
}

namespace detail {

void RegisterAppVersion(const void* anchor, int16_t major, int16_t minor, int16_t revision)
{
    auto id = ModuleOf(anchor);
    auto& reg = Registry();
    QMutexLocker lock(&reg.mutex);
    auto& state = reg.states[id.filePath];
    state.major = major;
    state.minor = minor;
    state.revision = revision;
}

}  // namespace detail
}  // namespace vb
