/*
 * Paints the project list's pictures in code on small transparent pixmaps, so no image files are
 * needed. A component type is mapped to one of two drawings, a lettered sheet or a little window,
 * and colour or letter tells apart most types that share a shape. The folder picture comes from
 * the application's style instead. Nothing is cached, and a running QApplication is needed, since
 * pixmaps, fonts and the style depend on it.
 */
#include "apps/host/ComponentIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace ide {
namespace {

QPixmap Canvas()
{
    QPixmap pm(16, 16);
    // A new pixmap starts with undefined pixels, so it must be cleared before anything is painted
    // over part of it.
    pm.fill(Qt::transparent);
    return pm;
}

// A sheet of paper with a folded corner and a few lines of text, in the type's colour.
QIcon Sheet(const QColor& accent, const QString& letter)
{
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    const QPolygon page({QPoint(2, 0), QPoint(10, 0), QPoint(13, 3), QPoint(13, 15), QPoint(2, 15)});
    p.drawPolygon(page);
    p.drawLine(10, 0, 10, 3);
    p.drawLine(10, 3, 13, 3);
    // Covers x 3 to 12 and y 5 to 14, just inside the outline at x 2 and 13 and y 15, so the
    // border stays whole.
    p.fillRect(QRect(3, 5, 10, 10), accent.lighter(170));
    QFont f = QApplication::font();
    // A size in pixels keeps the letter inside its 10-pixel box whatever the screen's resolution.
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(accent.darker(130));
    p.drawText(QRect(3, 5, 10, 10), Qt::AlignCenter, letter);
    return QIcon(pm);
}

// A small window with a title bar, for forms and other designers.
QIcon Window(const QColor& title)
{
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(236, 233, 216));
    // With a one-pixel pen this outlines 16 by 14 pixels, one more each way than the numbers
    // given.
    p.drawRect(0, 1, 15, 13);
    p.fillRect(QRect(1, 2, 14, 3), title);
    p.fillRect(QRect(3, 7, 5, 2), QColor(255, 255, 255));
    p.fillRect(QRect(3, 10, 9, 2), QColor(255, 255, 255));
    return QIcon(pm);
}

}  // namespace

QIcon ComponentIcons::ForType(vbide::vbext_ComponentType type)
{
    switch (type) {
    case vbide::vbext_ct_StdModule: return Sheet(QColor(30, 90, 200), QStringLiteral("M"));
    case vbide::vbext_ct_ClassModule: return Sheet(QColor(200, 120, 20), QStringLiteral("C"));
    case vbide::vbext_ct_VBForm:
    case vbide::vbext_ct_MSForm: return Window(QColor(10, 36, 106));
    case vbide::vbext_ct_VBMDIForm: return Window(QColor(110, 20, 120));
    case vbide::vbext_ct_UserControl: return Window(QColor(20, 120, 60));
    case vbide::vbext_ct_PropPage: return Window(QColor(120, 120, 20));
    case vbide::vbext_ct_DocObject:
    case vbide::vbext_ct_Document: return Sheet(QColor(20, 130, 130), QStringLiteral("D"));
    case vbide::vbext_ct_ActiveXDesigner: return Window(QColor(130, 30, 30));
    case vbide::vbext_ct_ResFile: return Sheet(QColor(120, 120, 120), QStringLiteral("R"));
    case vbide::vbext_ct_RelatedDocument: return Sheet(QColor(120, 120, 120), QStringLiteral("?"));
    }
    // Reached for a value outside the cases above: a grey sheet without a letter.
    return Sheet(QColor(120, 120, 120), QString());
}

QIcon ComponentIcons::Project()
{
    QPixmap pm = Canvas();
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(250, 220, 120));
    p.drawRect(1, 4, 13, 10);
    p.setBrush(QColor(10, 36, 106));
    p.drawRect(4, 1, 8, 5);
    return QIcon(pm);
}

QIcon ComponentIcons::Folder()
{
    return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

}  // namespace ide
