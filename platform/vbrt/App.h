#pragma once
// VB's App object, one per library: App.Title, App.Path, App.EXEName and the version
// numbers App.Major, App.Minor, App.Revision.
//
// `vb::App()` answers for the library (or program) whose code calls it, found through the
// anchor of Module.h and dladdr():
//   - Path: the folder of that library's file, without a trailing separator.
//   - EXEName: the file's base name without "lib" prefix and extension ("TrovexForVB6").
//   - Title: settable; each library has its own. Until a library sets it, it is the
//     library's EXEName, as VB's title defaults to the project name.
//   - Major, Minor, Revision: 1, 0, 0 unless the library declares its version in one of its
//     .cpp files at namespace scope with
//         VB_APP_VERSION(4, 13, 129)
//     which registers the numbers for that library when it is loaded.
#include "vbrt/Module.h"

#include <QString>

#include <cstdint>

namespace vb {

class AppObject {
public:
    explicit AppObject(const void* anchor) : m_anchor(anchor) {}

    QString Title() const;
    void SetTitle(const QString& title) const;
    QString Path() const;
    QString EXEName() const;
    int16_t Major() const;
    int16_t Minor() const;
    int16_t Revision() const;

private:
    const void* m_anchor;
};

namespace detail {
// Registers the version of the library that holds `anchor`.
void RegisterAppVersion(const void* anchor, int16_t major, int16_t minor, int16_t revision);

struct AppVersionRegistrar {
    AppVersionRegistrar(const void* anchor, int16_t major, int16_t minor, int16_t revision)
    {
        RegisterAppVersion(anchor, major, minor, revision);
    }
};
}  // namespace detail

namespace {
// The App object of the library this is compiled into.
inline AppObject App()
{
    return AppObject(&ModuleAnchor);
}
}  // namespace

}  // namespace vb

#define VB_APP_VERSION(major, minor, revision)                                                                         \
    namespace {                                                                                                        \
    const ::vb::detail::AppVersionRegistrar vbAppVersionRegistrar_{&::vb::ModuleAnchor, (major), (minor), (revision)}; \
    }
