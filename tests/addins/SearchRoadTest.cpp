// The road of one search in the stand-in IDE, as a user takes it with the VB6 deliverable
// loaded: a word selected in a code window, the search dialog opened from the Add-Ins button,
// Enter, the result page filled, the code preview over the hovered line, and a double-click
// that lands on the match. Seen only through the host's objects and the windows on screen.
#include "support/Screenshots.h"
#include "apps/host/Ide.h"
#include "apps/host/IdeOptions.h"
#include "apps/host/MainFrame.h"
#include "com/Activation.h"
#include "forms/Menu.h"
#include "forms/OwnerDrawListView.h"
#include "host/HostCodeModule.h"
#include "host/HostCodePane.h"
#include "host/HostCommandBar.h"
#include "host/HostCommandBarControl.h"
#include "host/HostCommandBarControls.h"
#include "host/HostCommandBars.h"
#include "host/HostFlavour.h"
#include "host/HostVBComponent.h"
#include "host/HostVBE.h"
#include "host/HostVBProject.h"
#include "host/HostWindow.h"
#include "host/HostWindows.h"
#include "vbrt/MsgBoxSeam.h"
#include "win32/WindowFunctions.h"
#include "win32/WindowTable.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

struct Language {
    int id;
    const char* name;
    const char* dialogTitle;
    const char* previewItem;  // the result menu's code preview item
};

const Language kLanguages[] = {
    {0, "zh", "Trovex", "代码预览(&P)"},
    {1, "en", "Trovex", "Code &preview"},
};

std::string ShownBoxes()
{
    std::string text;
    for (const auto& box : vb::MsgBoxSeam::Shown())
        text += box.prompt.toStdString() + "\n";
    return text;
}

QWidget* ShownWindow(const QString& title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title)
            return w;
    return nullptr;
}

class SearchRoadTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        vb::MsgBoxSeam::Activate();
        // The deliverable in a folder of this test, with a "config.ini" of its own.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = qEnvironmentVariable("TROVEX_TEST_DIR") + QStringLiteral("/") +
                 QString::fromLatin1(test->name()).replace(u'/', u'_');
        QDir().mkpath(folder);
        library = folder + QStringLiteral("/") + QFileInfo(QStringLiteral(TROVEX_VB6_ADDIN)).fileName();
        QFile::remove(library);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TROVEX_VB6_ADDIN), library));
        QFile config(folder + QStringLiteral("/config.ini"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write(QByteArray("[Language Setting]\r\nLanguage=") + QByteArray::number(GetParam().id) + "\r\n");
        config.close();
        QString why;
        ASSERT_EQ(com::RegisterServer(library, &why), com::S_OK) << why.toStdString();
    }

    void TearDown() override
    {
        win32::SetCursorPosForTesting(std::nullopt);
        win32::SetForegroundWindowForTesting(std::nullopt);
        vb::forms::SetPopupMenuHook({});
        ide.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QString why;
        com::UnregisterServer(library, &why);
        vb::MsgBoxSeam::Reset();
    }

    QString folder;
    QString library;
    std::unique_ptr<ide::Ide> ide;
};

}  // namespace

TEST_P(SearchRoadTest, SelectSearchHoverAndLand)
{
    ide = std::make_unique<ide::Ide>(host::HostFlavour::VB6);
    ide->Frame().resize(1000, 700);
    ide::IdeOptions options;
    options.flavour = host::HostFlavour::VB6;
    ide->Start(options);
    ASSERT_TRUE(vb::MsgBoxSeam::Shown().empty()) << ShownBoxes();
    auto project = ide->Vbe()->AddProject(QStringLiteral("Fruit"));
    auto component =
        project->AddComponent(QStringLiteral("Module1"), vbide::vbext_ct_StdModule,
                              QStringLiteral("Option Explicit\r\nSub Main()\r\n    Debug.Print basket\r\nEnd Sub"));
    auto pane = component->Module()->Pane();
    pane->Show();
    ide->Frame().show();
    QCoreApplication::processEvents();

    // The word selected in the code window, the dialog opened from the Add-Ins button.
    pane->SetSelection(3, 17, 3, 23);
    auto bar = ide->Vbe()->Bars()->Find(QStringLiteral("Add-Ins"));
    ASSERT_TRUE(bar);
    bar->ControlList()->List().back()->Execute();
    QCoreApplication::processEvents();  // the window system makes the shown dialog the active one
    QWidget* dialog = ShownWindow(QString::fromUtf8(GetParam().dialogTitle));
    ASSERT_NE(dialog, nullptr);
    // Over the IDE's main window, in front of it.
    EXPECT_EQ(dialog->parentWidget(), &ide->Frame());
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QComboBox* search = dialog->findChildren<QComboBox*>().value(0);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->lineEdit()->text(), QStringLiteral("basket"));
    EXPECT_EQ(dialog->focusWidget(), search);
    EXPECT_TRUE(dialog->grab().toImage().save(ScreenshotPath(QStringLiteral("ide-search-dialog-") + GetParam().name)));

    // Enter runs the search; the result window shows its page.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(vb::MsgBoxSeam::Shown().empty()) << ShownBoxes();
    std::shared_ptr<host::HostWindow> results;
    for (const auto& w : ide->Vbe()->WindowList()->List())
        if (w->Type() == vbide::vbext_wt_ToolWindow &&
            w->GuidPosition() == QStringLiteral("{CCE2FDE8-B0EC-4528-9A82-23AE56A913CB}"))
            results = w;
    ASSERT_TRUE(results);
    results->SetVisible(true);
    QCoreApplication::processEvents();
    QAbstractScrollArea* list = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* view = dynamic_cast<vb::forms::OwnerDrawListView*>(w); view && view->isVisible())
            list = view;
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->viewport()->height(), 20);  // the docked window opens with room for lines

    // The code preview on, from the result menu.
    vb::forms::SetPopupMenuHook([&](vb::forms::Menu& menu, QMenu&) -> vb::forms::Menu* {
        for (vb::forms::Menu* item : menu.Items())
            if (item->Caption() == QString::fromUtf8(GetParam().previewItem))
                return item;
        ADD_FAILURE() << "no code preview item";
        return nullptr;
    });
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 5));
    vb::forms::SetPopupMenuHook({});

    // Hovering the first line, with the IDE in front, shows the preview beside the mouse.
    pane->SetSelection(1, 1, 1, 1);
    const QPoint onLine = list->viewport()->mapToGlobal(QPoint(10, 5));
    win32::SetCursorPosForTesting(win32::POINT{onLine.x(), onLine.y()});
    win32::SetForegroundWindowForTesting(win32::HandleFromWidget(&ide->Frame()));
    QTest::mouseMove(list->viewport(), QPoint(10, 5));
    QTest::mouseMove(list->viewport(), QPoint(11, 5));
    QWidget* preview = ShownWindow(QStringLiteral("代码预览"));
    ASSERT_NE(preview, nullptr) << ShownBoxes();
    QTextEdit* text = preview->findChild<QTextEdit*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Debug.Print basket")));
    EXPECT_EQ(preview->geometry().left(), onLine.x() + 40);
    EXPECT_TRUE(preview->grab().toImage().save(ScreenshotPath(QStringLiteral("ide-code-preview-") + GetParam().name)));

    // A double-click lands on the match.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));
    int32_t y1 = 0, x1 = 0, y2 = 0, x2 = 0;
    pane->GetSelection(y1, x1, y2, x2);
    EXPECT_EQ(QStringLiteral("%1:%2-%3:%4").arg(y1).arg(x1).arg(y2).arg(x2), QStringLiteral("3:17-3:23"));
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty()) << ShownBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, SearchRoadTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });
