#pragma once
// The font of the search dialog, the code preview and the options dialog: SimSun (宋体) at 9
// points (the forms toolkit stands in an installed CJK face where SimSun is missing).
#include <QFont>

namespace searchdialog {

QFont DialogFont();

}  // namespace searchdialog
