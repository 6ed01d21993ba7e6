#pragma once
// The font of the search dialog and the code preview: SimSun (宋体) at 9 points, with the
// installed CJK faces after it, so that Chinese and Latin text show where SimSun is missing.
#include <QFont>

namespace searchdialog {

QFont DialogFont();

}  // namespace searchdialog
