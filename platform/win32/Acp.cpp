#include "win32/Acp.h"

#include <QLocale>

#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <string>
#include <unordered_map>

namespace win32 {
namespace {

std::atomic<unsigned> g_override{0};

unsigned FromEnvironment()
{
    bool ok = false;
    unsigned cp = qEnvironmentVariable("TROVEX_ACP").toUInt(&ok);
    if (ok && cp != 0)
        return cp;
    // Follow the user's locale the way Windows picks the ANSI code page of a language.
    switch (QLocale().language()) {
    case QLocale::Chinese: return QLocale().script() == QLocale::TraditionalChineseScript ? 950 : 936;
    case QLocale::Japanese: return 932;
    case QLocale::Korean: return 949;
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian: return 1251;
    case QLocale::Greek: return 1253;
    case QLocale::Turkish: return 1254;
    default: return 1252;
    }
}

const char* IconvName(unsigned cp)
{
    switch (cp) {
    case 936: return "GBK";
    case 950: return "BIG5";
    case 932: return "CP932";
    case 949: return "CP949";
    case 65001: return "UTF-8";
    default: return nullptr;
    }
}

bool IsDbcs(unsigned cp)
{
    return cp == 936 || cp == 950 || cp == 932 || cp == 949;
}

// The bytes of code page 1252 that have no character; Windows passes them through as the C1
// controls U+0081, U+008D, U+008F, U+0090 and U+009D, in both directions.
bool IsUnassigned1252(char16_t c)
{
    return c == 0x81 || c == 0x8d || c == 0x8f || c == 0x90 || c == 0x9d;
}

// One converter pair per code page; iconv descriptors are not shared between threads.
struct Converter {
    iconv_t toAnsi = reinterpret_cast<iconv_t>(-1);
    iconv_t fromAnsi = reinterpret_cast<iconv_t>(-1);
    std::unordered_map<char16_t, unsigned char> widths;
    ~Converter()
    {
        if (toAnsi != reinterpret_cast<iconv_t>(-1))
            iconv_close(toAnsi);
        if (fromAnsi != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromAnsi);
    }
};

Converter& ConverterFor(unsigned cp)
{
    // Never destroyed: the destructors of objects with static storage (a library's globals
    // writing an INI file at process exit) still convert after the thread's own objects are
    // gone.
    thread_local auto* converters = new std::unordered_map<unsigned, Converter>;
    auto [it, fresh] = converters->try_emplace(cp);
    if (fresh) {
        std::string name;
        if (const char* n = IconvName(cp))
            name = n;
        else
            name = "CP" + std::to_string(cp);
        it->second.toAnsi = iconv_open(name.c_str(), "UTF-16LE");
        it->second.fromAnsi = iconv_open("UTF-16LE", name.c_str());
        if (it->second.toAnsi == reinterpret_cast<iconv_t>(-1)) {
            it->second.toAnsi = iconv_open("CP1252", "UTF-16LE");
            it->second.fromAnsi = iconv_open("UTF-16LE", "CP1252");
        }
    }
    return it->second;
}

// Converts one character of UTF-16 (a character or a surrogate pair); empty when unmappable.
QByteArray ConvertCharacter(iconv_t cd, const char16_t* units, size_t count)
{
    char out[16];
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t inLeft = count * 2;
    char* o = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1))
        return {};
    return QByteArray(out, static_cast<int>(o - out));
}

}  // namespace

unsigned GetACP()
{
    unsigned cp = g_override.load();
    if (cp)
        return cp;
    static const unsigned fromEnv = FromEnvironment();
    return fromEnv;
}

void SetACPForTesting(unsigned codePage)
{
    g_override.store(codePage);
}

QByteArray ToAnsi(const QString& text)
{
    const unsigned cp = GetACP();
    Converter& c = ConverterFor(cp);
    QByteArray result;
    result.reserve(text.size() * (IsDbcs(cp) ? 2 : 1));
    const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ch = u[i];
        if (ch < 0x80) {
            result.append(static_cast<char>(ch));
            continue;
        }
        if (cp == 1252 && IsUnassigned1252(ch)) {
            result.append(static_cast<char>(ch));
            continue;
        }
        size_t len = 1;
        if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(u[i + 1]))
            len = 2;
        QByteArray bytes = ConvertCharacter(c.toAnsi, u + i, len);
        // An unmappable pair gives one '?' per unit, as its byte widths count it.
        result.append(bytes.isEmpty() ? QByteArray(static_cast<qsizetype>(len), '?') : bytes);
        i += static_cast<qsizetype>(len) - 1;
    }
    return result;
}

QString FromAnsi(const QByteArray& bytes)
{
    const unsigned cp = GetACP();
    Converter& c = ConverterFor(cp);
    QString result;
    result.reserve(bytes.size());
    // Converts `len` bytes at `at`; false when they are no character of the code page.
    auto convert = [&](qsizetype at, size_t len) {
        char in[2] = {bytes[at], len == 2 ? bytes[at + 1] : '\0'};
        char16_t out[4];
        char* ip = in;
        size_t inLeft = len;
        char* op = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        iconv(c.fromAnsi, nullptr, nullptr, nullptr, nullptr);
        if (iconv(c.fromAnsi, &ip, &inLeft, &op, &outLeft) == static_cast<size_t>(-1))
            return false;
        result.append(QString::fromUtf16(out, reinterpret_cast<char16_t*>(op) - out));
        return true;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            result.append(QChar(b));
            continue;
        }
        // A lead byte of a DBCS code page takes the next byte with it.
        if (IsDbcs(cp) && i + 1 < bytes.size() && convert(i, 2)) {
            ++i;
            continue;
        }
        if (convert(i, 1))
            continue;
        // Not a character: the five bytes Windows leaves unassigned in 1252 map to the C1
        // controls of the same number; anything else (a lead byte without its second byte
        // included) becomes '?'.
        result.append(cp == 1252 && IsUnassigned1252(b) ? QChar(b) : QChar(u'?'));
    }
    return result;
}

int AnsiByteWidth(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return 1;
    const unsigned cp = GetACP();
    if (!IsDbcs(cp))
        return 1;
    if (ch.isSurrogate())
        return 1;  // a pair maps to '?' or to a 4-byte GB18030 form; each half counts one
    Converter& c = ConverterFor(cp);
    auto it = c.widths.find(u);
    if (it != c.widths.end())
        return it->second;
    QByteArray bytes = ConvertCharacter(c.toAnsi, &u, 1);
    const unsigned char w = bytes.size() == 2 ? 2 : 1;
    c.widths.emplace(u, w);
    return w;
}

int AnsiLength(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += AnsiByteWidth(c);
    return n;
}

}  // namespace win32
