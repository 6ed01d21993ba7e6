#include "winhttp/Charset.h"

#include <QList>
#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace winhttp {

// The first charset parameter wins, even if its value is empty. The loop starts at 1 because part
// 0 is the media type.
QByteArray CharsetOf(const QByteArray& contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QByteArray part = parts[i].trimmed();
        qsizetype eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        // A pair needs two characters, so a lone quote stays in the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2).trimmed();
        return value;
    }
    return {};
}

namespace {

// The iconv name of a charset label, by the names Windows gives its code pages.
QByteArray IconvName(const QByteArray& label)
{
    QByteArray l = label.toLower();
    if (l == "gb2312" || l == "gbk" || l == "x-gbk" || l == "gb_2312-80" || l == "cp936" || l == "windows-936" ||
        l == "chinese" || l == "csgb2312" || l == "iso-ir-58")
        return "CP936";
    if (l == "iso-8859-1" || l == "latin1" || l == "l1" || l == "us-ascii" || l == "ascii" || l == "iso8859-1" ||
        l == "cp819" || l == "ibm819" || l == "windows-1252" || l == "cp1252" || l == "x-cp1252")
        return "CP1252";
    if (l == "big5" || l == "big5-hkscs" || l == "cn-big5" || l == "x-x-big5" || l == "cp950")
        return "CP950";
    if (l == "shift_jis" || l == "shift-jis" || l == "sjis" || l == "x-sjis" || l == "ms_kanji" || l == "cp932" ||
        l == "windows-31j")
        return "CP932";
    if (l == "euc-kr" || l == "ks_c_5601-1987" || l == "cp949" || l == "windows-949")
        return "CP949";
    return label;
}

enum class Bom { None, Utf8, Utf16Le, Utf16Be };

Bom BomOf(const QByteArray& b)
{
    if (b.startsWith("\xEF\xBB\xBF"))
        return Bom::Utf8;
    if (b.startsWith("\xFF\xFE"))
        return Bom::Utf16Le;
    if (b.startsWith("\xFE\xFF"))
        return Bom::Utf16Be;
    return Bom::None;
}

QString DecodeUtf8(const QByteArray& bytes)
{
    QByteArray b = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return QString::fromUtf8(b);
}

QString DecodeUtf16(const QByteArray& bytes, bool bigEndian)
{
    QByteArray b = bytes;
    if (b.startsWith(bigEndian ? "\xFE\xFF" : "\xFF\xFE"))
        b = b.mid(2);
    // Stateless treats the input as complete, so an odd byte at the end counts as an error instead
    // of waiting for a later call.
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::Stateless);
    return decoder.decode(b);
}

QString DecodeByBom(const QByteArray& bytes)
{
    switch (BomOf(bytes)) {
    case Bom::Utf16Le: return DecodeUtf16(bytes, false);
    case Bom::Utf16Be: return DecodeUtf16(bytes, true);
    default: return DecodeUtf8(bytes);
    }
}

// Converts with iconv; false when iconv does not know the charset.
bool DecodeIconv(const QByteArray& bytes, const QByteArray& name, QString& out)
{
    // Naming the byte order keeps iconv from putting a mark of its own in front of the result.
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    QByteArray result;
    result.reserve(bytes.size() * 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    const char replacement[2] = {static_cast<char>(0xFD), static_cast<char>(0xFF)};
    // iconv moves in and inLeft past what it converted, so the next round resumes there. For the
    // CP936 bytes 41 B0, the first gives 41 00; B0 lacks its second byte, so it gives FD FF
    // (U+FFFD in little-endian order) and the loop ends.
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        result.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        if (r != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // An invalid or incomplete sequence: one replacement character for its first byte.
        result.append(replacement, 2);
        ++in;
        --inLeft;
        // Puts the converter back in its initial state, so the failed sequence cannot colour the
        // bytes after it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // Collects output that a stateful converter may still hold after the last input byte.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    result.append(buffer, static_cast<qsizetype>(outPtr - buffer));
    iconv_close(cd);
    QStringDecoder toText(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    out = toText.decode(result);
    return true;
}

}  // namespace

QString DecodeText(const QByteArray& bytes, const QByteArray& charset)
{
    QByteArray l = charset.trimmed().toLower();
    if (l.isEmpty())
        return DecodeByBom(bytes);
    if (l == "utf-8" || l == "utf8" || l == "unicode-1-1-utf-8" || l == "x-unicode20utf8")
        return DecodeUtf8(bytes);
    // A mark of the opposite order beats the label: FE FF under utf-16le is read as big-endian.
    if (l == "utf-16" || l == "unicode" || l == "utf-16le" || l == "ucs-2")
        return BomOf(bytes) == Bom::Utf16Be ? DecodeUtf16(bytes, true) : DecodeUtf16(bytes, false);
    if (l == "utf-16be" || l == "unicodefffe")
        return BomOf(bytes) == Bom::Utf16Le ? DecodeUtf16(bytes, false) : DecodeUtf16(bytes, true);
    QString text;
    if (DecodeIconv(bytes, IconvName(charset.trimmed()), text))
        return text;
    return DecodeByBom(bytes);
}

}  // namespace winhttp
