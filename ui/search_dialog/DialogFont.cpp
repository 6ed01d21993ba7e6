/*
 * Builds a new SimSun font, 9 points, upright and of normal weight, on each call.
 */
#include "ui/search_dialog/DialogFont.h"

namespace searchdialog {

QFont DialogFont()
{
    QFont font(QStringLiteral("SimSun"));
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

}  // namespace searchdialog
