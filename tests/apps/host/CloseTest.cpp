// Closing the IDE offers to save unsaved changes: Yes saves, No drops them, Cancel keeps the
// IDE open; the add-ins are disconnected only when it really closes.
#include "IdeTestSupport.h"

#include <QCloseEvent>
#include <QFile>

using namespace idetest;

namespace {

// Copies the sample project into a fresh folder, opens it there and compares the files on disk
// before and after the IDE is asked to close or save. The bytes of modText.bas are read before the
// IDE starts, so they are the reference for changes that must not reach the disk. Edit changes
// that one module by typing into its window, and the tests queue the message box's answer before
// they ask the IDE to close.
class IdeClose : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        // The counter gives each test in the run its own folder. This matters because QFile::copy
        // does not overwrite: in a reused folder, a modText.bas saved by an earlier test would
        // stay.
        dir = QDir(qEnvironmentVariable("TROVEX_TEST_DIR")).filePath("close-" + QString::number(++s_round));
        QDir().mkpath(dir);
        for (const QString& f : QDir(TROVEX_SAMPLES_DIR).entryList(QDir::Files))
            QFile::copy(QDir(TROVEX_SAMPLES_DIR).filePath(f), QDir(dir).filePath(f));
        original = Read("modText.bas");
        MakeIde();
        project = ide->OpenProject(QDir(dir).filePath("Sample.vbp"));
        ASSERT_NE(project, nullptr);
    }

    QByteArray Read(const QString& name)
    {
        QFile f(QDir(dir).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    void Edit()
    {
        for (const auto& c : project->Components()->List())
            if (c->Name() == "modText") {
                c->Module()->Pane()->Show();
                c->Module()->Pane()->SetSelection(1, 1, 1, 1);
                QTest::keyClicks(ViewOf(c->Module()->Pane())->Editor(), "' edited");
                QTest::keyClick(ViewOf(c->Module()->Pane())->Editor(), Qt::Key_Return);
            }
    }

    static inline int s_round = 0;
    QString dir;
    QByteArray original;
    std::shared_ptr<host::HostVBProject> project;
};

}  // namespace

TEST_F(IdeClose, NothingChangedClosesWithoutAsking)
{
    ide->Frame().show();
    EXPECT_TRUE(ide->Frame().close());
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
    EXPECT_TRUE(ide->Closed());
}

TEST_F(IdeClose, CancelKeepsTheIdeOpen)
{
    ide->Frame().show();
    Edit();
    ASSERT_TRUE(ide->HasUnsavedChanges());
    vb::MsgBoxSeam::QueueAnswer(vb::vbCancel);
    EXPECT_FALSE(ide->Frame().close());
    ASSERT_EQ(vb::MsgBoxSeam::Shown().size(), 1u);
    const auto& box = vb::MsgBoxSeam::Shown()[0];
    // The low four bits of a MsgBox style hold the button set, and the icon lies above them: a
    // question icon with these buttons is 32 + 3 = 35, and 35 & 0xF is 3 again.
    EXPECT_EQ(box.buttons & 0xF, vb::vbYesNoCancel);
    EXPECT_TRUE(box.prompt.contains("modText.bas")) << box.prompt.toStdString();
    EXPECT_FALSE(box.prompt.contains("modMain.bas"));
    EXPECT_TRUE(ide->Frame().isVisible());
    EXPECT_FALSE(ide->Closed());
    EXPECT_EQ(Read("modText.bas"), original);
}

TEST_F(IdeClose, NoDropsTheChanges)
{
    Edit();
    vb::MsgBoxSeam::QueueAnswer(vb::vbNo);
    EXPECT_TRUE(ide->QueryClose());
    EXPECT_TRUE(ide->Closed());
    EXPECT_EQ(Read("modText.bas"), original);
}

TEST_F(IdeClose, YesSavesThem)
{
    Edit();
    vb::MsgBoxSeam::QueueAnswer(vb::vbYes);
    EXPECT_TRUE(ide->QueryClose());
    const QByteArray saved = Read("modText.bas");
    EXPECT_NE(saved, original);
    EXPECT_TRUE(saved.contains("' edited\r\n"));
    EXPECT_TRUE(saved.startsWith("Attribute VB_Name")) << "the header stays";
    EXPECT_TRUE(project->Saved());
}

TEST_F(IdeClose, SaveCommandsWriteTheFiles)
{
    Edit();
    ide->Frame().Command("FileSave")->trigger();
    EXPECT_TRUE(project->Saved());
    EXPECT_TRUE(Read("modText.bas").contains("' edited\r\n"));
    Edit();
    ide->Frame().Command("FileSaveAll")->trigger();
    // The second edit lands above the first, so the two lines are adjacent and one search proves
    // that both were written.
    EXPECT_TRUE(Read("modText.bas").contains("' edited\r\n' edited\r\n"));
    EXPECT_FALSE(ide->HasUnsavedChanges());
}

TEST_F(IdeClose, ExitCommandClosesTheFrame)
{
    ide->Frame().show();
    int closed = 0;
    QObject::connect(&ide->Frame(), &ide::MainFrame::Closed, [&] { ++closed; });
    ide->Frame().Command("FileExit")->trigger();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ide->Frame().isVisible());
    EXPECT_TRUE(ide->Closed());
}
