#pragma once
// The frame of the add-in's dialogs: loaded from the add-in's library, a fixed border of the
// given style, no minimize or maximize button and no button on the taskbar.
#include "forms/Form.h"

#include <cstdint>

void SetDialogFrame(vb::forms::Form& form, int16_t borderStyle);
