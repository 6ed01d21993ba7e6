/*
 * Chooses the code font by keeping, in order of preference, the listed faces that are installed
 * and setting them on the system's fixed-pitch font.
 */
#include "apps/host/CodeFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace ide {

QFont CodeFont::Font()
{
    // The first installed face wins; the others stay as fallbacks for missing characters.
    static const QStringList preferred = {
        QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC"),
        QStringLiteral("Sarasa Mono SC"),           QStringLiteral("DejaVu Sans Mono"),
        QStringLiteral("Liberation Mono"),
    };
    QStringList families;
    const QStringList installed = QFontDatabase::families();
    for (const QString& f : preferred)
        if (installed.contains(f, Qt::CaseInsensitive))
            families.push_back(f);
    // If none of the listed faces is installed, this font keeps its own family and only the hint,
    // pitch and size are set.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(11);
    return font;
}

}  // namespace ide
