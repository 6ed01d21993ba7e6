/*
 * Save copies the shared current error field by field, so Raise depends on nothing that clean-up
 * code does to it in between.
 */
#include "core/support/ErrBuffer.h"

#include "vbrt/Error.h"

void ErrBuffer::Save()
{
    const vb::ErrObject& err = vb::Err();
    mstrDescription = err.Description;
    mlngHelpContext = err.HelpContext;
    mstrHelpFile = err.HelpFile;
    mlngNumber = err.Number;
    mstrSource = err.Source;
    mlngLastDllError = err.LastDllError;
}

void ErrBuffer::Raise()
{
    vb::Err().Raise(mlngNumber, mstrSource, mstrDescription, mstrHelpFile, mlngHelpContext);
}
