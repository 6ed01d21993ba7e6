// Opening what the IDE cannot read: a clear message, and what was open stays open.
#include "IdeTestSupport.h"

#include "apps/host/ProjectExplorer.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <unistd.h>

using namespace idetest;

namespace {

// Deletes whatever an earlier run left and creates the folder anew, so a test starts with exactly
// the files it writes. Calling it twice with the same name wipes the first call's files.
QString Dir(const QString& sub)
{
    const QString dir = QDir(qEnvironmentVariable("TROVEX_TEST_DIR")).filePath(sub);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// A failed ASSERT ends only this helper; the test is marked failed but its caller carries on. Text
// passed as a plain literal stops at its first zero byte, so binary content needs a QByteArray
// with an explicit length.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing with expected content fails rather
// than crashes.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names Shop.res, which is never written. The same bytes serve as the expected file after saving.
const char* kShopVbp = "Type=Exe\r\nModule=modShop; modShop.bas\r\nResFile32=\"Shop.res\"\r\nName=\"Shop\"\r\n";

// A project whose resource file is not on disk.
QString WriteShopWithoutResource()
{
    const QString dir = Dir("ide-nores");
    Write(dir + "/Shop.vbp", kShopVbp);
    Write(dir + "/modShop.bas", "Attribute VB_Name = \"modShop\"\r\nPublic Sub Sell()\r\nEnd Sub\r\n");
    return dir;
}

}  // namespace

TEST_F(IdeTest, AMissingMemberIsNamedAndTheRestOpensWhenTheUserGoesOn)
{
    MakeIde();
    auto kept = AddProject("Kept", {{"modKept", vbide::vbext_ct_StdModule, {"Public K"}}});
    const QString dir = WriteShopWithoutResource();
    // Answers are queued before the call that shows the box, since the box takes its answer while
    // OpenProject is running.
    vb::MsgBoxSeam::QueueAnswer(vb::vbYes);
    auto shop = ide->OpenProject(dir + "/Shop.vbp");
    ASSERT_TRUE(shop);
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    const auto& box = vb::MsgBoxSeam::Shown()[0];
    EXPECT_TRUE(box.prompt.contains("Shop.res")) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains("Continue")) << box.prompt.toStdString();
    // The low three bits hold the button set. With an icon added, 4 + 48 = 52, and 52 & 7 is 4
    // again, which is vbYesNo.
    EXPECT_EQ(box.buttons & 7, vb::vbYesNo);
    EXPECT_EQ(shop->VBComponents()->Count(), 1);
    EXPECT_EQ(shop->VBComponents()->Item(1)->CodeModule()->Lines(1, 1), "Public Sub Sell()");
    EXPECT_EQ(ide->Vbe()->VBProjects()->Count(), 2);
    EXPECT_EQ(ide->Frame().Explorer()->topLevelItemCount(), 2);

    // Saving keeps the resource file's line.
    shop->VBComponents()->Item(1)->CodeModule()->InsertLines(1, "Option Explicit");
    ASSERT_TRUE(ide->SaveAll());
    // Compared byte for byte: the ResFile32 line survives although its file could not be loaded.
    EXPECT_EQ(Read(dir + "/Shop.vbp"), QByteArray(kShopVbp));
    EXPECT_TRUE(Read(dir + "/modShop.bas").contains("Option Explicit\r\nPublic Sub Sell()"));
    EXPECT_EQ(kept->VBComponents()->Count(), 1);
}

TEST_F(IdeTest, DecliningAMissingMemberOpensNothingAndShowsNoSecondBox)
{
    MakeIde();
    auto kept = AddProject("Kept", {{"modKept", vbide::vbext_ct_StdModule, {"Public K"}}});
    ide->Vbe()->SetActiveVBProject(kept);
    vb::MsgBoxSeam::QueueAnswer(vb::vbNo);
    EXPECT_EQ(ide->OpenProject(WriteShopWithoutResource() + "/Shop.vbp"), nullptr);
    // The user's No is the end of it; a further "could not open" box would make this 2.
    EXPECT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_EQ(ide->Vbe()->VBProjects()->Count(), 1);
    EXPECT_EQ(ide->Vbe()->ActiveVBProject(), kept);
    EXPECT_EQ(ide->Frame().Explorer()->topLevelItemCount(), 1);
}

TEST_F(IdeTest, WhatCannotBeOpenedIsReportedAndWhatIsOpenStays)
{
    const QString dir = Dir("ide-badinput");
    // The length is given because the data contains zero bytes.
    Write(dir + "/Picture.vbp", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    Write(dir + "/Notes.vbp", "These are my notes,\r\nnot a project.\r\n");
    // The project file itself is readable here; it is its member that holds binary data, so the
    // box names the member and asks.
    Write(dir + "/Code.vbp", "Module=modBin; modBin.bas\r\n");
    Write(dir + "/modBin.bas", QByteArray("\0\x01\x02\x03", 4));
    struct Case {
        const char* file;
        const char* named;  // what the box must name
        bool asks;          // a member: the user is asked whether to go on
    };
    const Case cases[] = {
        {"Picture.vbp", "Picture.vbp", false},
        {"Notes.vbp", "Notes.vbp", false},
        {"Code.vbp", "modBin.bas", true},
        {"Gone.vbp", "Gone.vbp", false},
    };
    MakeIde();
    auto kept = AddProject("Kept", {{"modKept", vbide::vbext_ct_StdModule, {"Public K"}}});
    ide->Vbe()->SetActiveVBProject(kept);
    size_t boxes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.asks)
            vb::MsgBoxSeam::QueueAnswer(vb::vbNo);
        EXPECT_EQ(ide->OpenProject(dir + "/" + c.file), nullptr);
        // The shown boxes add up over the loop, so each case must add exactly one: after the third
        // file the count is 3.
        ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), ++boxes);
        const auto& box = vb::MsgBoxSeam::Shown().back();
        EXPECT_TRUE(box.prompt.contains(c.named)) << box.prompt.toStdString();
        // vbOKOnly is 0, so a plain report must have none of the button bits set.
        EXPECT_EQ(box.buttons & 7, c.asks ? vb::vbYesNo : vb::vbOKOnly);
        EXPECT_EQ(ide->Vbe()->VBProjects()->Count(), 1);
        EXPECT_EQ(ide->Vbe()->ActiveVBProject(), kept);
        EXPECT_EQ(kept->VBComponents()->Item(1)->CodeModule()->Lines(1, 1), "Public K");
    }
    // The one queued No was used up by the case that asks.
    EXPECT_EQ(vb::MsgBoxSeam::PendingAnswers(), 0);
}

TEST_F(IdeTest, AFolderThatCannotBeReadIsReportedNotOpenedEmpty)
{
    // Permission bits do not stop the superuser, so the folder would open and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    const QString dir = Dir("ide-noread");
    Write(dir + "/modA.bas", "Attribute VB_Name = \"modA\"\r\n");
    // Without read permission the folder cannot be listed. The file is written first, while that
    // is still allowed.
    ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::WriteOwner));
    MakeIde();
    EXPECT_EQ(ide->OpenProject(dir), nullptr);
    // Restored before the checks, so that a failing ASSERT cannot leave a folder the next run is
    // unable to empty.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    EXPECT_TRUE(vb::MsgBoxSeam::Shown()[0].prompt.contains("ide-noread"))
        << vb::MsgBoxSeam::Shown()[0].prompt.toStdString();
    EXPECT_EQ(ide->Vbe()->VBProjects()->Count(), 0);
}
