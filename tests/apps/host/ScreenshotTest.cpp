// The IDE with the sample project open, grabbed to a PNG in the build tree: the code, the
// project list and Chinese text must be on it.
#include "IdeTestSupport.h"

#include "apps/host/CodeFont.h"
#include "apps/host/ProjectExplorer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTreeWidget>

using namespace idetest;

namespace {

// Distinct colours in a region of the image.
int Colours(const QImage& image, const QRect& region)
{
    QSet<QRgb> seen;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 1)
        for (int x = r.left(); x <= r.right(); x += 1)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

// Pixels of a region that differ from its most common colour (the background).
int InkPixels(const QImage& image, const QRect& region)
{
    QHash<QRgb, int> counts;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    int ink = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.key() != background)
            ink += it.value();
    return ink;
}

}  // namespace

TEST_F(IdeTest, ScreenshotOfTheSampleShowsCodeProjectsAndChinese)
{
    AcpScope acp(936);  // the sample's files are in code page 936
    MakeIde();
    auto& frame = ide->Frame();
    frame.resize(1280, 800);
    ide::IdeOptions options;
    options.paths = {TROVEX_SAMPLES_DIR "/Sample.vbp"};
    ide->Start(options);
    ASSERT_EQ(ide->Vbe()->Projects()->Count(), 1) << "the sample did not open";
    ASSERT_TRUE(vb::MsgBoxSeam::Shown().empty());

    // The module with Chinese in its strings and comments, maximised in the MDI client.
    std::shared_ptr<host::HostCodePane> pane;
    for (const auto& c : ide->Vbe()->Projects()->List().front()->Components()->List())
        if (c->Name() == "modMain")
            pane = c->Module()->Pane();
    ASSERT_NE(pane, nullptr);
    pane->Show();
    pane->Window()->SetWindowState(vbide::vbext_ws_Maximize);
    pane->SetSelection(1, 1, 1, 1);
    ide::CodeWindow* view = ViewOf(pane);
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();

    // The code shown holds the Chinese text of the file, and the code font draws it.
    const QString shown = view->Editor()->toPlainText();
    ASSERT_TRUE(shown.contains(QStringLiteral("商店的名字"))) << shown.left(200).toStdString();
    ASSERT_TRUE(shown.contains(QStringLiteral("北京")));
    const QFontMetrics metrics(view->Editor()->font());
    EXPECT_TRUE(metrics.inFont(QChar(0x5546)))
        << "商 is not in " << QFontInfo(view->Editor()->font()).family().toStdString();
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")));

    const QImage image = frame.grab().toImage();
    const QString path = TROVEX_TEST_SCREENSHOT;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    EXPECT_GE(image.width(), 1000);
    EXPECT_GE(image.height(), 600);

    // Not a blank window: many colours overall; ink in the code area and in the project list.
    EXPECT_GT(Colours(image, image.rect()), 64);
    const QRect editorRect(view->Editor()->viewport()->mapTo(&frame, QPoint(0, 0)), view->Editor()->viewport()->size());
    EXPECT_GT(InkPixels(image, editorRect), editorRect.width() * editorRect.height() / 50) << "the code area is empty";
    ide::ProjectExplorer* list = frame.Explorer();
    const QRect listRect(list->viewport()->mapTo(&frame, QPoint(0, 0)), list->viewport()->size());
    EXPECT_GT(InkPixels(image, listRect), 400) << "the project list is empty";

    // The line with Chinese is drawn with ink where its Chinese characters stand.
    const QTextBlock block = view->Editor()->document()->find(QStringLiteral("全局常量")).block();
    ASSERT_TRUE(block.isValid());
    QTextCursor c(block);
    c.setPosition(block.position() + static_cast<int>(block.text().indexOf(QStringLiteral("全局"))));
    const QRect caret = view->Editor()->cursorRect(c);
    const QRect glyphs(view->Editor()->viewport()->mapTo(&frame, caret.topLeft()),
                       QSize(metrics.horizontalAdvance(QStringLiteral("全局常量")), caret.height()));
    EXPECT_GT(InkPixels(image, glyphs), glyphs.width() * glyphs.height() / 10) << "no Chinese glyphs drawn";
}
