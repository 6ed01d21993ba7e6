/*
 * Shows VB's message box through QMessageBox and returns VB's answer number. The bit groups of
 * `buttons` are decoded into the possible answers, the default one, the one Escape gives and the
 * icon. ShowMsgBox checks the style, hands over to MsgBoxSeam when that is active, and otherwise
 * sets up a modal box, runs it and maps the clicked button back.
 */
#include "vbrt/MsgBox.h"

#include "vbrt/Error.h"
#include "vbrt/MsgBoxSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace vb {
namespace detail {

std::vector<int> MsgBoxAnswers(int buttons)
{
    // The order of each list matters: MsgBoxDefaultAnswer indexes into it. A button style outside
    // these six raises 5.
    switch (buttons & 0xF) {
    case vbOKOnly: return {vbOK};
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: RaiseRuntime(rt::InvalidProcedureCall);
    }
}

int MsgBoxDefaultAnswer(int buttons)
{
    const auto answers = MsgBoxAnswers(buttons);
    // The default button's index, counted from 0, sits in bits 8 to 11. vbYesNo + vbDefaultButton2
    // is 260, giving index 1 and vbNo; index 2 would be past the two answers and falls back to
    // vbYes.
    std::size_t index = static_cast<std::size_t>((buttons >> 8) & 0xF);
    return index < answers.size() ? answers[index] : answers.front();
}

int MsgBoxEscapeAnswer(int buttons)
{
    const auto answers = MsgBoxAnswers(buttons);
    // A box with OK alone lets Escape answer OK.
    if (answers.size() == 1)
        return answers.front();
    for (int a : answers)
        if (a == vbCancel)
            return a;
    // Zero is no VB answer and tells ShowMsgBox to block Escape, as for vbYesNo and
    // vbAbortRetryIgnore.
    return 0;
}

namespace {

QMessageBox::StandardButton StandardButtonOf(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// The inverse of StandardButtonOf; an answer added to one must be added to the other, or its click
// comes back as 0.
int AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return 0;
    }
}

// A message box that, like Windows', cannot be dismissed by Escape or its close box when
// it has no Cancel button (Qt would take No or Ignore instead).
class VbMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool escapable = true;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!escapable && event->key() == Qt::Key_Escape) {
            // Accepted so that the key does not travel on to a parent widget.
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!escapable) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

QMessageBox::Icon IconOf(int buttons)
{
    // The icon is one value in bits 4 to 6, not separate flags: vbExclamation (48) contains the
    // bits of vbCritical (16) and vbQuestion (32), so the masked value must be compared whole.
    switch (buttons & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int ShowMsgBox(const QString& prompt, int buttons, const QString& title)
{
    const auto answers = MsgBoxAnswers(buttons);  // validates the style first
    // Asked before the QApplication check, so an active seam can answer without a user interface;
    // a bad style has raised 5 by then all the same.
    if (MsgBoxSeam::Active())
        return MsgBoxSeam::Answer(prompt, buttons, title);
    // A plain QCoreApplication, or none at all, fails this cast, since widgets need a
    // QApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        RaiseRuntime(rt::InternalError, QStringLiteral("MsgBox needs the application's user interface"));

    VbMessageBox box(QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons & vbSystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setWindowTitle(title);
    QString shown = prompt;
    // The pairs must be replaced first; otherwise "\r\n" would become two line ends.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    // Keeps Qt from reading a prompt such as "<b>" as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
    box.setIcon(IconOf(buttons));
    QMessageBox::StandardButtons standard;
    for (int a : answers)
        standard |= StandardButtonOf(a);
    // Must come before the default and escape buttons are set, because both refer to buttons that
    // this call creates.
    box.setStandardButtons(standard);
    box.setDefaultButton(StandardButtonOf(MsgBoxDefaultAnswer(buttons)));
    if (int escape = MsgBoxEscapeAnswer(buttons)) {
        box.setEscapeButton(box.button(StandardButtonOf(escape)));
    } else {
        box.escapable = false;
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    // The label is found by the object name Qt gives it internally; if it is not found, the text
    // keeps its normal alignment.
    if (buttons & vbMsgBoxRight)
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (buttons & vbMsgBoxSetForeground)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Zero stands for no clicked button or one AnswerOf does not know.
    int answer = clicked ? AnswerOf(box.standardButton(clicked)) : 0;
    // A box closed without an answer (the application quitting under it) gives its escape
    // answer, or its default one.
    if (answer == 0)
        answer = MsgBoxEscapeAnswer(buttons) ? MsgBoxEscapeAnswer(buttons) : MsgBoxDefaultAnswer(buttons);
    return answer;
}

}  // namespace detail
}  // namespace vb
