#pragma once
// The VB constants that form and control events carry: mouse buttons, shift bits, key codes,
// unload modes, Show styles, border styles, start-up positions, check-box values, mouse
// pointers, alignments and scroll bars.
#include <cstdint>

namespace vb::forms {

// Mouse buttons (MouseDown, MouseUp, MouseMove).
constexpr int16_t vbLeftButton = 1;
constexpr int16_t vbRightButton = 2;
constexpr int16_t vbMiddleButton = 4;

// Shift state bits (KeyDown, KeyUp, mouse events).
constexpr int16_t vbShiftMask = 1;
constexpr int16_t vbCtrlMask = 2;
constexpr int16_t vbAltMask = 4;

// Key codes (KeyDown, KeyUp). Letters are their upper-case codes 65 to 90, digits 48 to 57.
constexpr int16_t vbKeyBack = 8;
constexpr int16_t vbKeyTab = 9;
constexpr int16_t vbKeyReturn = 13;
constexpr int16_t vbKeyShift = 16;
constexpr int16_t vbKeyControl = 17;
constexpr int16_t vbKeyMenu = 18;
constexpr int16_t vbKeyPause = 19;
constexpr int16_t vbKeyCapital = 20;
constexpr int16_t vbKeyEscape = 27;
constexpr int16_t vbKeySpace = 32;
constexpr int16_t vbKeyPageUp = 33;
constexpr int16_t vbKeyPageDown = 34;
constexpr int16_t vbKeyEnd = 35;
constexpr int16_t vbKeyHome = 36;
constexpr int16_t vbKeyLeft = 37;
constexpr int16_t vbKeyUp = 38;
constexpr int16_t vbKeyRight = 39;
constexpr int16_t vbKeyDown = 40;
constexpr int16_t vbKeyInsert = 45;
constexpr int16_t vbKeyDelete = 46;
constexpr int16_t vbKeyA = 65;
constexpr int16_t vbKeyZ = 90;
constexpr int16_t vbKey0 = 48;
constexpr int16_t vbKey9 = 57;
constexpr int16_t vbKeyNumpad0 = 96;
constexpr int16_t vbKeyMultiply = 106;
constexpr int16_t vbKeyAdd = 107;
constexpr int16_t vbKeySubtract = 109;
constexpr int16_t vbKeyDecimal = 110;
constexpr int16_t vbKeyDivide = 111;
constexpr int16_t vbKeyF1 = 112;  // F2 to F16 follow: 113 to 127
constexpr int16_t vbKeyF12 = 123;

// QueryUnload's UnloadMode.
constexpr int16_t vbFormControlMenu = 0;  // the user's close box, system menu or Alt+F4
constexpr int16_t vbFormCode = 1;         // the Unload statement
constexpr int16_t vbAppWindows = 2;
constexpr int16_t vbAppTaskManager = 3;
constexpr int16_t vbFormMDIForm = 4;
constexpr int16_t vbFormOwner = 5;

// Show's style.
constexpr int16_t vbModeless = 0;
constexpr int16_t vbModal = 1;

// Form.BorderStyle; a control's BorderStyle takes vbBSNone or vbFixedSingle.
constexpr int16_t vbBSNone = 0;
constexpr int16_t vbFixedSingle = 1;
constexpr int16_t vbSizable = 2;
constexpr int16_t vbFixedDialog = 3;
constexpr int16_t vbFixedToolWindow = 4;
constexpr int16_t vbSizableToolWindow = 5;

// Form.StartUpPosition.
constexpr int16_t vbStartUpManual = 0;
constexpr int16_t vbStartUpOwner = 1;
constexpr int16_t vbStartUpScreen = 2;
constexpr int16_t vbStartUpWindowsDefault = 3;

// CheckBox.Value.
constexpr int16_t vbUnchecked = 0;
constexpr int16_t vbChecked = 1;
constexpr int16_t vbGrayed = 2;

// MousePointer.
constexpr int16_t vbDefault = 0;
constexpr int16_t vbArrow = 1;
constexpr int16_t vbCrosshair = 2;
constexpr int16_t vbIbeam = 3;
constexpr int16_t vbSizePointer = 5;
constexpr int16_t vbSizeNESW = 6;
constexpr int16_t vbSizeNS = 7;
constexpr int16_t vbSizeNWSE = 8;
constexpr int16_t vbSizeWE = 9;
constexpr int16_t vbUpArrow = 10;
constexpr int16_t vbHourglass = 11;
constexpr int16_t vbNoDrop = 12;
constexpr int16_t vbArrowHourglass = 13;
constexpr int16_t vbArrowQuestion = 14;
constexpr int16_t vbSizeAll = 15;
constexpr int16_t vbCustom = 99;

// Alignment of labels and text boxes.
constexpr int16_t vbLeftJustify = 0;
constexpr int16_t vbRightJustify = 1;
constexpr int16_t vbCenter = 2;

// TextBox.ScrollBars.
constexpr int16_t vbSBNone = 0;
constexpr int16_t vbHorizontal = 1;
constexpr int16_t vbVertical = 2;
constexpr int16_t vbBoth = 3;

// OLEDropMode.
constexpr int16_t vbOLEDropNone = 0;
constexpr int16_t vbOLEDropManual = 1;
constexpr int16_t vbOLEDropAutomatic = 2;

// PopupMenu's flags.
constexpr int16_t vbPopupMenuLeftAlign = 0;
constexpr int16_t vbPopupMenuCenterAlign = 4;
constexpr int16_t vbPopupMenuRightAlign = 8;
constexpr int16_t vbPopupMenuLeftButton = 0;
constexpr int16_t vbPopupMenuRightButton = 2;

// Clipboard formats a DataObject reports.
constexpr int16_t vbCFText = 1;
constexpr int16_t vbCFFiles = 15;

// OLEDragDrop's Effect.
constexpr int32_t vbDropEffectNone = 0;
constexpr int32_t vbDropEffectCopy = 1;
constexpr int32_t vbDropEffectMove = 2;

}  // namespace vb::forms
