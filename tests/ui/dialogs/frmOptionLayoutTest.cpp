// The options dialog's looks in both languages: every caption fits its control, no two
// controls of one tab overlap, and each tab is written to a PNG in the build's screenshot
// folder (frmOption-<language>-<tab>.png) to be looked at.
#include "CoreTest.h"
#include "DialogScreenshot.h"

#include "core/addin/Globals.h"
#include "core/settings/GlobalSetting.h"
#include "core/settings/LanguageManager.h"
#include "core/support/ErrorManager.h"
#include "core/support/HotkeyProxy.h"
#include "core/support/Utilities.h"
#include "ui/dialogs/Updater.h"
#include "ui/dialogs/frmOption.h"

#include "forms/Constants.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/SSTab.h"
#include "vbrt/MsgBoxSeam.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Where a caption does not fit its control, a text saying so.
QString CutOff(const vb::forms::Control& c)
{
    QWidget* w = c.Widget();
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        // A push button's own hint has a minimum width; what counts is its text and margins.
        QString text = push->text();
        text.remove(QLatin1Char('&'));
        const int need = push->fontMetrics().horizontalAdvance(text) + 12;
        if (need > w->width() || push->fontMetrics().height() + 4 > w->height())
            return QStringLiteral("%1 \"%2\" needs %3, has %4x%5")
                .arg(c.Name(), text)
                .arg(need)
                .arg(w->width())
                .arg(w->height());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->sizeHint().width() > w->width() || button->sizeHint().height() > w->height())
            return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                .arg(c.Name(), button->text())
                .arg(button->sizeHint().width())
                .arg(button->sizeHint().height())
                .arg(w->width())
                .arg(w->height());
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        const int title = box->fontMetrics().horizontalAdvance(box->title()) + 16;
        if (title > w->width())
            return QStringLiteral("%1 title needs %2, has %3").arg(c.Name()).arg(title).arg(w->width());
    }
    return QString();
}

// A label's text fits in its box (wrapped, when it wraps).
QString LabelCutOff(const vb::forms::Control& c)
{
    auto* label = qobject_cast<QLabel*>(c.Widget());
    if (!label)
        return QString();
    const QRect need = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                         (label->wordWrap() ? Qt::TextWordWrap : 0), label->text());
    if (need.width() > label->width() || need.height() > label->height())
        return QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
            .arg(c.Name(), label->text())
            .arg(need.width())
            .arg(need.height())
            .arg(label->width())
            .arg(label->height());
    return QString();
}

// Checks the controls shown on one tab and grabs the dialog.
void LookAtTab(frmOption& d, int16_t tab, const char* languageName, const char* tabName)
{
    SCOPED_TRACE(tabName);
    d.SSTab设定->SetTab(tab);
    QCoreApplication::processEvents();
    // The controls shown on this tab (and the buttons below the tabs).
    std::vector<vb::forms::Control*> shown;
    for (const auto& c : d.Controls)
        if (c->Widget() && c->Widget()->isVisible())
            shown.push_back(c.get());
    EXPECT_GE(shown.size(), 4u);
    for (vb::forms::Control* c : shown) {
        EXPECT_EQ(CutOff(*c), QString());
        EXPECT_EQ(LabelCutOff(*c), QString());
        // Inside its container's window.
        QWidget* w = c->Widget();
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << c->Name().toStdString();
    }
    // Siblings in one container do not overlap.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i]->Widget();
            QWidget* b = shown[j]->Widget();
            if (a->parentWidget() == b->parentWidget()) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << shown[i]->Name().toStdString() << " and " << shown[j]->Name().toStdString();
            }
        }
    dialogtest::SaveScreenshot(
        d.Widget(), QStringLiteral("frmOption-%1-%2").arg(QLatin1String(languageName), QLatin1String(tabName)));
}

class OptionsDialogLooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        vb::MsgBoxSeam::Activate();
        gobjUtilities = std::make_shared<Utilities>();
        gobjErrorManager = std::make_shared<ErrorManager>();
        gobjSetting = std::make_shared<GlobalSetting>();
        gobjSetting->mintRelativeLineCount = 12;
        gobjSetting->SetXSL(gobjSetting->DefaultXSL());
        gobjUpdater = std::make_shared<Updater>();
        gobjUpdater->menumSensibility = sensMinor;
    }
    void TearDown() override
    {
        vb::forms::SetModalHook({});
        gobjHotkeyProxy.reset();
        gobjUpdater.reset();
        gobjSetting.reset();
        gobjErrorManager.reset();
        gobjUtilities.reset();
        coretest::UseLanguage(0);
        vb::MsgBoxSeam::Reset();
    }
};

}  // namespace

TEST_F(OptionsDialogLooks, EveryTabInBothLanguagesFitsAndIsGrabbed)
{
    const char* languages[] = {"zh", "en"};
    const char* tabNames[] = {"general", "filter", "hotkey", "language"};
    for (int32_t language = 0; language < 2; ++language) {
        SCOPED_TRACE(languages[language]);
        coretest::UseLanguage(language);
        // The commands are described in the language of their making.
        gobjHotkeyProxy = std::make_shared<HotkeyProxy>();
        vb::forms::SetModalHook([&](vb::forms::Form&) {
            frmOption& d = frmOption::Instance();
            for (int16_t tab = 0; tab < 4; ++tab) {
                LookAtTab(d, tab, languages[language], tabNames[tab]);
            }
            d.UnloadForm(vb::forms::vbFormCode);
        });
        frmOption::Instance().Show(vb::forms::vbModal);
        EXPECT_FALSE(frmOption::Instance().IsLoaded());
    }
    EXPECT_TRUE(vb::MsgBoxSeam::Shown().empty());
}
