#include "forms/StdFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>

#include <cmath>

namespace vb::forms {

namespace {

int16_t CharsetOfFamily(const QString& family)
{
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    if (systems.contains(QFontDatabase::SimplifiedChinese))
        return 134;  // GB2312_CHARSET
    if (systems.contains(QFontDatabase::TraditionalChinese))
        return 136;  // CHINESEBIG5_CHARSET
    if (systems.contains(QFontDatabase::Japanese))
        return 128;  // SHIFTJIS_CHARSET
    if (systems.contains(QFontDatabase::Korean))
        return 129;  // HANGUL_CHARSET
    return 0;        // ANSI_CHARSET
}

}  // namespace

StdFont StdFont::FromFont(const QFont& font)
{
    StdFont f;
    f.Bold = font.bold();
    f.Charset = CharsetOfFamily(QFontInfo(font).family());
    f.Italic = font.italic();
    f.Name = font.family();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    f.Size = std::round(points * 10000.0) / 10000.0;
    f.Strikethrough = font.strikeOut();
    f.Underline = font.underline();
    f.Weight = static_cast<int16_t>(font.weight());
    return f;
}

}  // namespace vb::forms
