/*
 * Gives the IDE tests a common fixture that owns at most one IDE and clears up shared state around
 * each test. A test calls MakeIde, then usually AddProject, and goes from the project to a pane
 * with PaneOf and from the pane to its widget with ViewOf. The add-in log and the add-in's key
 * live in the process-wide win32::RegistryStore, so they outlast a single IDE.
 */
#pragma once
// Helpers of the IDE tests: an IDE of either flavour with projects made from inline text, the
// code page for one test, the message-box seam, the tests' own add-in and its log.
#include "addin/TestAddin.h"
#include "apps/host/AddinLoader.h"
#include "apps/host/CodeWindow.h"
#include "apps/host/Ide.h"
#include "apps/host/MainFrame.h"
#include "com/Activation.h"
#include "vbide/Window.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostVBComponent.h"
#include "host/HostVBComponents.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/HostVBProjects.h"
#include "host/HostWindow.h"
#include "support/AcpScope.h"
#include "vbrt/MsgBox.h"
#include "vbrt/MsgBoxSeam.h"
#include "win32/Acp.h"
#include "win32/RegistryStore.h"
#include "win32/WindowFunctions.h"
#include "win32/WindowTable.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace idetest {

using testsupport::AcpScope;

// One module for AddProject, as lines without line ends. They are joined with CR LF and get none
// at the end: {"a", "b"} becomes a, CR LF, b.
struct ModuleText {
    QString name;
    vbide::vbext_ComponentType type;
    QStringList lines;
};

// Returns by value, so a constData() pointer taken from the result in a call is valid only until
// that full expression ends.
inline QByteArray Ansi(const QString& s)
{
    return win32::ToAnsi(s);
}

// What the tests' add-in wrote down since the log was last cleared, one entry per event.
inline QStringList AddinLog()
{
    const QString log =
        win32::RegistryStore::Instance()
            .GetString(win32::HKEY_CURRENT_USER, QStringLiteral(TEST_ADDIN_LOG_KEY), QStringLiteral("Log"))
            .value_or(QString());
    // A missing log reads as an empty string, and skipping empty parts turns that into an empty
    // list instead of one blank entry.
    return log.split(u'\n', Qt::SkipEmptyParts);
}

inline void ClearAddinLog()
{
    win32::RegistryStore::Instance().DeleteKeyTree(win32::HKEY_CURRENT_USER, QStringLiteral(TEST_ADDIN_LOG_KEY));
}

inline QString AddinKey()
{
    return QStringLiteral("Software\\Microsoft\\Visual Basic\\6.0\\Addins\\" TEST_ADDIN_PROGID);
}

class IdeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::MsgBoxSeam::Activate();
        ClearAddinLog();
    }

    void TearDown() override
    {
        // The IDE goes while the message-box seam is still active and before the log is cleared,
        // so a box or log entry made during shutdown does not reach the next test.
        ide.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::MsgBoxSeam::Reset();
        ClearAddinLog();
    }

    ide::Ide& MakeIde(host::HostFlavour flavour = host::HostFlavour::VB6)
    {
        // The new IDE is built before the assignment destroys the old one. A test that wants them
        // strictly one after the other resets `ide` first.
        ide = std::make_unique<ide::Ide>(flavour);
        return *ide;
    }

    std::shared_ptr<host::HostVBProject> AddProject(const QString& name, const std::vector<ModuleText>& modules)
    {
        auto project = ide->Vbe()->AddProject(name);
        for (const auto& m : modules)
            project->AddComponent(m.name, m.type, m.lines.join(QStringLiteral("\r\n")));
        return project;
    }

    std::shared_ptr<host::HostCodePane> PaneOf(const std::shared_ptr<host::HostVBProject>& project, int index)
    {
        // `index` counts from 0 in the order of the component list; its range is not checked here.
        return project->Components()->List()[static_cast<size_t>(index)]->Module()->Pane();
    }

    ide::CodeWindow* ViewOf(const std::shared_ptr<host::HostCodePane>& pane) { return ide->Frame().CodeWindowOf(pane); }

    // Registers the tests' add-in library; `loadBehavior` goes into its add-in key.
    static void RegisterTestAddin(uint32_t loadBehavior)
    {
        QString why;
        // A failed ASSERT leaves only this function: LoadBehavior is then not written, and the
        // calling test carries on.
        ASSERT_EQ(com::RegisterServer(QStringLiteral(TROVEX_TEST_IDE_ADDIN), &why), com::S_OK) << why.toStdString();
        win32::RegistryStore::Instance().SetDword(win32::HKEY_CURRENT_USER, AddinKey(), QStringLiteral("LoadBehavior"),
                                                  loadBehavior);
    }

    static void UnregisterTestAddin() { com::UnregisterServer(QStringLiteral(TROVEX_TEST_IDE_ADDIN)); }

    // Null until MakeIde; the helpers that use it do not check.
    std::unique_ptr<ide::Ide> ide;
};

}  // namespace idetest
