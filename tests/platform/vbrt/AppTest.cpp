// App answers for the library that asks: the test program and the peer library in its own
// folder each see their own path, title and version.
#include "vbrt/App.h"

#include "platform/vbrt/peer/Peer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

VB_APP_VERSION(4, 13, 129)

namespace {

TEST(App, PathIsTheFolderOfTheAskingLibrary)
{
    const QString exeFolder = QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath();
    EXPECT_EQ(vb::App().Path(), exeFolder);
    EXPECT_EQ(peer::Path(), QDir(exeFolder).filePath(QStringLiteral("vbrt_peer")));
    EXPECT_FALSE(vb::App().Path().endsWith(u'/'));
    EXPECT_EQ(vb::App().EXEName(), QStringLiteral("test_vbrt"));
    EXPECT_EQ(peer::EXEName(), QStringLiteral("test_vbrt_peer"));
}

TEST(App, TitleIsSettablePerLibraryAndDefaultsToTheLibraryName)
{
    EXPECT_EQ(peer::Title(), QStringLiteral("test_vbrt_peer"));
    const QString before = vb::App().Title();
    vb::App().SetTitle(QStringLiteral("Trovex插件"));
    EXPECT_EQ(vb::App().Title(), QStringLiteral("Trovex插件"));
    EXPECT_EQ(peer::Title(), QStringLiteral("test_vbrt_peer"));
    peer::SetTitle(QStringLiteral("Peer title"));
    EXPECT_EQ(peer::Title(), QStringLiteral("Peer title"));
    EXPECT_EQ(vb::App().Title(), QStringLiteral("Trovex插件"));
    vb::App().SetTitle(QString());
    EXPECT_EQ(vb::App().Title(), QString());  // an empty title is a title
    vb::App().SetTitle(before);
    peer::SetTitle(QStringLiteral("test_vbrt_peer"));
}

TEST(App, VersionIsDeclaredPerLibrary)
{
    EXPECT_EQ(vb::App().Major(), 4);
    EXPECT_EQ(vb::App().Minor(), 13);
    EXPECT_EQ(vb::App().Revision(), 129);
    EXPECT_EQ(peer::Major(), 1);
    EXPECT_EQ(peer::Minor(), 0);
    EXPECT_EQ(peer::Revision(), 0);
}

}  // namespace
