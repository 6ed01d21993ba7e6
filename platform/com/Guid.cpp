/*
 * Makes, checks and normalizes class identifiers as text. NormalizeGuid does the parsing, and
 * IsGuid adds that the braces must already be there.
 */
#include "com/Guid.h"

#include <QUuid>

namespace com {

QString NewGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString NormalizeGuid(const QString& text)
{
    QString t = text.trimmed();
    if (!t.startsWith(u'{'))
        t = u'{' + t + u'}';
    // 36 digits and dashes plus two braces; this also keeps t[37] in range below.
    if (t.size() != 38)
        return {};
    for (int i = 1; i < 37; ++i) {
        QChar c = t[i];
        bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? c != u'-' : !(c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f')))
            return {};
    }
    if (t[37] != u'}')
        return {};
    return t.toUpper();
}

bool IsGuid(const QString& text)
{
    return text.size() == 38 && text.startsWith(u'{') && !NormalizeGuid(text).isEmpty();
}

}  // namespace com
