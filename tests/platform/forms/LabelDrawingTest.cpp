// When a label draws a new caption: the same caption again draws nothing, and a caption that
// changes again soon after the label drew itself is drawn once the interval is over, or as soon
// as anything else draws the label's area, moves it or shows it again. Caption and widget text
// follow at once either way.
#include "PaintCounter.h"

#include "forms/Form.h"
#include "forms/Label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using vb::forms::Form;
using vb::forms::Label;

namespace {

class StatusForm : public Form {
public:
    StatusForm() : Form(QStringLiteral("frmStatus")) {}
    std::shared_ptr<Label> lblStatus;

protected:
    void CreateControls() override
    {
        SetClientSize(6000, 2000);
        lblStatus = Add<Label>(QStringLiteral("lblStatus"));
        lblStatus->Move(120, 120, 4500, 255);
        lblStatus->SetCaption(QStringLiteral("module:0 match:0"));
    }
};

class LabelDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<StatusForm>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
        QApplication::processEvents();
        label = form->lblStatus.get();
        counter = std::make_unique<PaintCounter>(label->Widget());
    }
    void TearDown() override
    {
        Label::SetRedrawInterval(10);
        counter.reset();
        if (form->IsLoaded())
            form->UnloadForm();
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Lets the message loop handle what is waiting, and what that posted in turn.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // The label drawn now, then its paints counted from zero.
    void Drawn()
    {
        label->Widget()->repaint();
        counter->paints = 0;
    }

    std::unique_ptr<StatusForm> form;
    Label* label = nullptr;
    std::unique_ptr<PaintCounter> counter;
};

}  // namespace

TEST_F(LabelDrawing, TheSameCaptionAgainDrawsNothing)
{
    Label::SetRedrawInterval(0);  // every new caption is drawn at once
    Drawn();
    label->SetCaption(QStringLiteral("module:0 match:0"));
    Settle();
    EXPECT_EQ(counter->paints, 0);
    label->SetCaption(QStringLiteral("module:1 match:1"));
    Settle();
    EXPECT_GT(counter->paints, 0);
}

TEST_F(LabelDrawing, ACaptionChangedSoonAfterADrawingWaitsForWhatEndsTheWait)
{
    QWidget* parent = label->LabelWidget()->parentWidget();
    ASSERT_TRUE(parent);
    const QRect area = label->LabelWidget()->geometry();
    const struct {
        const char* name;
        std::function<void()> act;
        bool drawn;
    } cases[] = {
        {"nothing", [] {}, false},
        {"its window draws elsewhere", [&] { parent->update(QRect(area.left(), area.bottom() + 40, 20, 20)); }, false},
        {"its window draws its area", [&] { parent->update(area.adjusted(10, 2, -10, -2)); }, true},
        {"it moves", [&] { label->Move(150, 120, 4500, 255); }, true},
        {"it is hidden and shown again", [&] { label->SetVisible(false), label->SetVisible(true); }, true},
    };
    Label::SetRedrawInterval(600000);  // no wait ends by itself during the test
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage before = label->Widget()->grab().toImage();
        Drawn();
        const QString caption = QStringLiteral("module:1 match:%1").arg(++n);
        label->SetCaption(caption);
        Settle();
        EXPECT_EQ(counter->paints, 0) << "drawn at once";
        c.act();
        Settle();
        EXPECT_EQ(counter->paints > 0, c.drawn);
        // What the label holds, and what it draws when asked, is the new caption already.
        EXPECT_EQ(label->Caption(), caption);
        EXPECT_EQ(label->LabelWidget()->text(), caption);
        EXPECT_NE(label->Widget()->grab().toImage(), before);
    }
}

TEST_F(LabelDrawing, AHeldCaptionIsDrawnOnceTheIntervalIsOver)
{
    Label::SetRedrawInterval(50);
    Drawn();
    label->SetCaption(QStringLiteral("module:2 match:7"));
    // Drawn at the next turn of the message loop or, when it came within the interval, at its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter->paints > 0; }, 5000));
    EXPECT_TRUE(label->LabelWidget()->updatesEnabled());
    EXPECT_EQ(label->LabelWidget()->text(), QStringLiteral("module:2 match:7"));
}
