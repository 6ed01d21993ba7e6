/*
 * Applies the shared frame settings to a form its caller owns, leaving caption, size and content
 * alone.
 */
#include "ui/dialogs/DialogFrame.h"

#include "core/addin/Globals.h"

void SetDialogFrame(vb::forms::Form& form, int16_t borderStyle)
{
    form.SetLibrary(Globals::FormLibrary());
    form.SetBorderStyle(borderStyle);
    form.SetMinButton(false);
    form.SetMaxButton(false);
    form.SetShowInTaskbar(false);
}
