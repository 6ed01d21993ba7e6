/*
 * Builds the small world a host test works in: an IDE object with one project and one module, and
 * a fresh folder for tests that use files. Tests fill that folder with WriteBytes and compare what
 * the host saved through ReadBytes.
 */
#pragma once
// Small helpers of the host tests: a module made from lines, the code page for one test,
// expected errors and files in the test's folder.
#include "vbide/CodePane.h"
#include "vbide/VBComponents.h"
#include "vbide/VBProjects.h"
#include "vbide/Window.h"
#include "vbide/Windows.h"
#include "host/HostCodeModule.h"
#include "host/HostCommandBar.h"
#include "host/HostCommandBarControls.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "support/AcpScope.h"
#include "support/ErrorOf.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace hosttest {

using testsupport::AcpScope;
using testsupport::ErrorOf;

// Holds every level from the IDE down to the code, so all of them live as long as the test's
// fixture.
struct ModuleFixture {
    std::shared_ptr<host::HostVBE> vbe;
    std::shared_ptr<host::HostVBProject> project;
    std::shared_ptr<host::HostVBComponent> component;
    std::shared_ptr<host::HostCodeModule> module;
};

inline ModuleFixture MakeModule(const QStringList& lines, host::HostFlavour flavour = host::HostFlavour::VB6)
{
    ModuleFixture f;
    f.vbe = host::HostVBE::Create(flavour);
    f.project = f.vbe->AddProject(QStringLiteral("Proj"));
    f.component = f.project->AddComponent(QStringLiteral("Module1"), vbide::vbext_ct_StdModule);
    f.module = f.component->Module();
    f.module->SetLines(lines);
    return f;
}

// Deletes whatever the folder held, so tests that share a name would wipe each other's files.
inline QString TestDir(const QString& sub)
{
    const QString dir = qEnvironmentVariable("TROVEX_TEST_DIR") + QStringLiteral("/") + sub;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// A failed ASSERT leaves only this helper; the calling test runs on.
inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened reads as empty, just like an empty file.
inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace hosttest
