#pragma once
// VB's MsgBox: a modal message box with VB's style values and answers.
//
// `buttons` adds up one value of each group, as in VB:
//   buttons  vbOKOnly 0, vbOKCancel 1, vbAbortRetryIgnore 2, vbYesNoCancel 3, vbYesNo 4,
//            vbRetryCancel 5
//   icon     vbCritical 16, vbQuestion 32, vbExclamation 48, vbInformation 64
//   default  vbDefaultButton1 0, vbDefaultButton2 256, vbDefaultButton3 512
//   modality vbApplicationModal 0, vbSystemModal 4096 (the box also stays on top)
//   other    vbMsgBoxRight 524288 (text aligned right), vbMsgBoxSetForeground 65536
// The answer is vbOK 1, vbCancel 2, vbAbort 3, vbRetry 4, vbIgnore 5, vbYes 6 or vbNo 7.
// Escape and the close box behave as on Windows: they answer Cancel where the box has a
// Cancel button and OK in an OK-only box; a Yes/No or Abort/Retry/Ignore box can only be
// answered with one of its buttons. A default button beyond the box's buttons is the first.
// A button group above 5 raises 5 (Invalid procedure call or argument).
//
// An omitted title (a null QString) is the App.Title of the library that calls MsgBox; an
// explicitly empty title stays empty. The box is modal to the active window.
//
// Test seam: see MsgBoxSeam.h; while it is active no box is shown.
#include "vbrt/App.h"

#include <QString>

#include <vector>

namespace vb {

constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;
constexpr int vbMsgBoxSetForeground = 65536;
constexpr int vbMsgBoxRight = 524288;

constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

namespace detail {
// Shows the box with the title already decided.
int ShowMsgBox(const QString& prompt, int buttons, const QString& title);
// The answers of a style's buttons, left to right (raises 5 for an unknown button group).
std::vector<int> MsgBoxAnswers(int buttons);
// The answer of the style's default button.
int MsgBoxDefaultAnswer(int buttons);
// The answer that Escape and the close box give, or 0 when the box has none.
int MsgBoxEscapeAnswer(int buttons);
}  // namespace detail

namespace {
inline int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString())
{
    return detail::ShowMsgBox(prompt, buttons, title.isNull() ? App().Title() : title);
}
}  // namespace

}  // namespace vb
